#pragma once
// The career's calls into the sound manager; each does nothing when there is no sound manager.
namespace career {
/// The door sound once on the effects channel.
void playDoorSound();
/// Stops the effects channel and leaves it without a clip.
void silenceEffects();
void clickSound();
} // namespace career

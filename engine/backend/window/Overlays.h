#pragma once
// The window's own overlays, drawn over the game with Dear ImGui: frame times (F3), the key help
// (F2), the banner shown while the game is paused because the window lost focus, and the mark
// of the button selected with the keyboard or a pad.
#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/Bindings.h"

namespace engine {

class World;

/// The frames of the last second: when each ended and how long it took.
class FrameTimes {
public:
    void add(double now, double seconds);
    int framesPerSecond() const { return int(frames_.size()); }
    double medianSeconds() const;
    double worstSeconds() const;

private:
    std::deque<std::pair<double, double>> frames_; ///< (end time, duration), oldest first
};

struct FrameCounts {
    std::size_t sceneDrawCalls = 0, uiDrawCalls = 0, objects = 0, components = 0;
};
/// Live objects and their components.
FrameCounts countObjects(const World& world);

void drawFrameOverlay(const FrameTimes& times, const FrameCounts& counts);
/// What the player asked of the bindings screen in a frame: an action to bind a new key to, or
/// one whose added keys go back to the defaults ("" for none).
struct KeyHelpRequest {
    std::string change, reset;
};
/// The key help and bindings screen: a title, the actions with their keys and what they do, each
/// with a button to add a key (and one to reset an action the player changed), then `extra` rows
/// that cannot be changed. `waitingFor` is the action whose new key is awaited.
KeyHelpRequest drawKeyHelp(const std::string& title, const std::vector<KeyHelpEntry>& entries,
                           const std::vector<std::pair<std::string, std::string>>& extra, const std::string& waitingFor,
                           const std::string& message);
void drawPausedBanner(int width, int height);
/// The mark around the button the keyboard or a pad selected (nothing when none is), so the
/// player sees where Enter or A goes.
void drawSelectionMark(World& world, int screenHeight);

} // namespace engine

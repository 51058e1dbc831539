#pragma once
// Sound out of the window: an SDL audio device mixing the engine's voices. When no device can be
// opened the dummy driver is used, so the game goes on silently.
#include <memory>

namespace engine {

class World;

class WindowSound {
public:
    WindowSound();
    ~WindowSound();
    void open();
    /// Connects the world's audio service to this device (once per world).
    void sync(World& world);
    /// Pauses or resumes the whole device (the window's focus pause); no voice changes.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    struct Mixer;  ///< the device's voices, shared with the audio callback

private:
    std::shared_ptr<Mixer> mixer_;
    World* connected_ = nullptr;
    bool paused_ = false;
};

} // namespace engine

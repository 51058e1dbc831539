#pragma once
// The screen: its size in pixels (the window's drawable size; `screen W H` headless) and the
// capture hook the window backend implements. Headless there is nothing to capture.
#include <string>

#include "engine/Resource.h"
#include "engine/World.h"

namespace engine {

/// Reads the frame on screen. Implemented by the window backend.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    /// Fills `out` (width, height, RGBA rows from the top) with the last rendered frame.
    virtual bool capture(Texture& out, std::string& err) = 0;
};

class Screen : public Service {
public:
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

    int width() const { return width_; }
    int height() const { return height_; }
    /// False (size kept) unless both are positive.
    bool setSize(int w, int h);
    /// Bumped on every change, so readers can tell a new size from the old one cheaply.
    unsigned sizeVersion() const { return version_; }

    /// Full screen or windowed. The window backend applies a change at the next frame and
    /// reports its own changes (F11) here; headless it is state only.
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on) { fullScreen_ = on; }

    /// Not owned; the window backend installs it and removes it before it goes.
    ScreenCapture* capturer = nullptr;
    bool canCapture() const { return capturer != nullptr; }
    /// The current frame; headless false with "screen capture is not available in headless mode".
    bool capture(Texture& out, std::string& err);

private:
    int width_ = kDefaultWidth, height_ = kDefaultHeight;
    unsigned version_ = 0;
    bool fullScreen_ = false;
};

} // namespace engine

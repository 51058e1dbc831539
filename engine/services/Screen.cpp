/*
 * Keeps the screen size with a version that moves only when a valid size differs, and hands
 * captures to the installed hook, failing without one.
 */
#include "engine/services/Screen.h"

namespace engine {

bool Screen::setSize(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (w != width_ || h != height_) ++version_;
    width_ = w;
    height_ = h;
    return true;
}

bool Screen::capture(Texture& out, std::string& err) {
    if (!capturer) {
        err = "screen capture is not available in headless mode";
        return false;
    }
    return capturer->capture(out, err);
}

RR_REGISTER_SERVICE(Screen, 50)

} // namespace engine

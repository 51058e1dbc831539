/*
 * Turns SDL key codes, text, mouse coordinates and window sizes into calls on the world's Input
 * service, and reads the game's quit request back from its Device service. A key first becomes an
 * engine name, may then pass through the player's bindings, and is pushed as down or up. Functions
 * that need a service look it up on every call; without it they do nothing or answer false.
 */
#include "engine/backend/window/WindowInput.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/Bindings.h"
#include "engine/Navigation.h"
#include "engine/World.h"
#include "engine/services/Device.h"
#include "engine/ui/Input.h"

namespace engine {

namespace {
// Engine key names for SDL keys: letters, digits, space, escape, arrows, function keys.
std::string keyName(int k) {
    // SDL's codes for letters and digits are their ASCII values, so an offset is enough: SDLK_a +
    // 2 gives "c".
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char('a' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char('0' + (k - SDLK_0)));
    switch (k) {
    case SDLK_SPACE: return "space";
    case SDLK_ESCAPE: return "escape";
    case SDLK_RETURN: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_TAB:
        return "tab";
    case SDLK_F1: return "f1";
    case SDLK_F11: return "f11";
    case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
    case SDLK_LCTRL: case SDLK_RCTRL: return "ctrl";
    // The empty name marks a key the engine does not know; windowKey drops it before any binding
    // is looked up.
    default: return {};
    }
}
} // namespace

std::string windowKeyName(int sdlKey) { return keyName(sdlKey); }

void windowKey(World& world, int sdlKey, bool down, const ControlsConfig* controls) {
    std::string name = keyName(sdlKey);
    auto* in = world.service<Input>();
    if (!in || name.empty()) return;
    if (controls) name = boundKey(world, *controls, name);
    if (down) in->pushKeyDown(name);
    else in->pushKeyUp(name);
}

bool windowKeyNavigates(World& world, int sdlKey) {
    if (sdlKey != SDLK_UP && sdlKey != SDLK_DOWN && sdlKey != SDLK_LEFT && sdlKey != SDLK_RIGHT && sdlKey != SDLK_TAB &&
        sdlKey != SDLK_RETURN)
        return false;
    return keyFreeForNavigation(world, keyName(sdlKey));
}

void windowText(World& world, const char* utf8) {
    if (auto* in = world.service<Input>()) in->pushText(utf8);
}

// SDL counts y from the top; the engine's screen points count it from the bottom.
void windowPointerMove(World& world, float x, float y) {
    // With a screen height of 720, a y of 100 from the top becomes 620 from the bottom.
    if (auto* in = world.service<Input>()) in->pushPointerMove({x, float(in->screenHeight()) - y});
}

void windowPointerButton(World& world, float x, float y, bool down) {
    auto* in = world.service<Input>();
    if (!in) return;
    Vec2 p{x, float(in->screenHeight()) - y};
    if (down) in->pushPointerDown(p);
    else in->pushPointerUp(p);
}

void windowScreenSize(World& world, int w, int h) {
    // Passes on real changes only, so this can be called repeatedly with the same size.
    if (auto* in = world.service<Input>(); in && (in->screenWidth() != w || in->screenHeight() != h))
        in->setScreenSize(w, h);
}

bool windowQuitRequested(World& world) {
    auto* d = world.service<Device>();
    return d && d->quitRequested();
}

} // namespace engine

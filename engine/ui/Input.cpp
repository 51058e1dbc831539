#include "engine/ui/Input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/services/Screen.h"

namespace engine {

RR_REGISTER_SERVICE(Input, 0)

namespace {
const std::set<std::string, std::less<>>& keyNames() {
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> n = {
            "escape",    "space",       "return",       "backspace", "tab",       "delete",    "left",
            "right",     "up",          "down",         "home",      "end",       "pageup",    "pagedown",
            "insert",    "leftshift",   "rightshift",   "leftctrl",  "rightctrl", "leftalt",   "rightalt",
            "minus",     "equals",      "comma",        "period",    "slash",     "semicolon", "quote",
            "backquote", "leftbracket", "rightbracket", "backslash"};
        for (const char* m : {"shift", "ctrl", "alt"}) n.insert(m); // either side
        for (char c = 'a'; c <= 'z'; ++c) n.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) n.insert(std::string(1, c));
        for (int i = 1; i <= 12; ++i) n.insert("f" + std::to_string(i));
        return n;
    }();
    return names;
}
} // namespace

std::string Input::keyName(std::string_view name) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (s == "esc" || s == "back")
        s = "escape";
    else if (s == "enter")
        s = "return";
    return keyNames().count(s) ? s : std::string();
}

bool Input::known(std::string_view name, std::string& canonical) const {
    canonical = keyName(name);
    if (!canonical.empty()) return true;
    std::string n(name);
    if (warned_.insert(n).second) logError("Input: there is no key named '" + n + "'");
    return false;
}

namespace {
// A screen coordinate as the shortest text that reads back as the same float.
std::string coord(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}
} // namespace

void Input::pushKeyDown(std::string_view name) {
    std::string k;
    if (!known(name, k)) return;
    pending_.push_back({Kind::KeyDown, k, {}});
    record("key down " + k);
}

void Input::pushKeyUp(std::string_view name) {
    std::string k;
    if (!known(name, k)) return;
    pending_.push_back({Kind::KeyUp, k, {}});
    record("key up " + k);
}

void Input::pushPointerMove(Vec2 p) {
    pending_.push_back({Kind::Move, {}, p});
    record("mouse move " + coord(p.x) + " " + coord(p.y));
}
void Input::pushPointerDown(Vec2 p) {
    pending_.push_back({Kind::Down, {}, p});
    record("mouse down " + coord(p.x) + " " + coord(p.y));
}
void Input::pushPointerUp(Vec2 p) {
    pending_.push_back({Kind::Up, {}, p});
    record("mouse up " + coord(p.x) + " " + coord(p.y));
}
void Input::pushText(std::string_view utf8) {
    pending_.push_back({Kind::Text, std::string(utf8), {}});
    if (recorder)
        record("text " +
               nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
void Input::pushScroll(Vec2 d) {
    pending_.push_back({Kind::Scroll, {}, d});
    record("mouse scroll " + coord(d.x) + " " + coord(d.y));
}
void Input::releaseAll() {
    pending_.push_back({Kind::ReleaseAll, {}, {}});
    record("key release-all");
}

bool Input::has(const std::set<std::string, std::less<>>& keys, std::string_view name) const {
    // A name already in canonical form (the usual case, asked every step) needs no copy.
    if (keyNames().count(name)) return keys.count(name) != 0;
    std::string k;
    return known(name, k) && keys.count(k);
}
bool Input::getKey(std::string_view name) const { return has(held_, name); }
bool Input::getKeyDown(std::string_view name) const { return has(down_, name); }
bool Input::getKeyUp(std::string_view name) const { return has(up_, name); }

int Input::screenWidth() const {
    const Screen* s = world ? world->service<Screen>() : nullptr;
    return s ? s->width() : Screen::kDefaultWidth;
}
int Input::screenHeight() const {
    const Screen* s = world ? world->service<Screen>() : nullptr;
    return s ? s->height() : Screen::kDefaultHeight;
}
void Input::setScreenSize(int w, int h) {
    if (Screen* s = world ? world->service<Screen>() : nullptr) {
        if (s->setSize(w, h))
            record("screen " + std::to_string(w) + " " + std::to_string(h));
        else
            logError("Input: a screen of " + std::to_string(w) + "x" + std::to_string(h) +
                     " is not a size; the screen stays as it was");
    }
}

void Input::onFrameBegin() {
    if (recorder) recorder->frameBegins();
    down_.clear();
    up_.clear();
    text_.clear();
    scroll_ = {};
    pointerDown_ = pointerUp_ = false;
    const Vec2 before = pointer_;

    // Events in arrival order. A release of something that went down in this same latch waits
    // for the next frame, and so does every later event of that key (or of the pointer), so
    // each keeps its order; other keys and the pointer go on.
    std::vector<Event> later;
    std::set<std::string> waiting; // keys with an event put off; "" is the pointer
    auto channel = [](const Event& e) { return e.kind == Kind::KeyDown || e.kind == Kind::KeyUp ? e.key : ""; };
    for (auto& e : pending_) {
        const bool pointerKind = e.kind == Kind::Move || e.kind == Kind::Down || e.kind == Kind::Up;
        const bool keyKind = e.kind == Kind::KeyDown || e.kind == Kind::KeyUp;
        if ((pointerKind || keyKind) && waiting.count(channel(e))) {
            later.push_back(std::move(e));
            continue;
        }
        if (e.kind == Kind::ReleaseAll && !waiting.empty()) {
            later.push_back(std::move(e));
            continue;
        }
        switch (e.kind) {
        case Kind::KeyDown:
            if (held_.insert(e.key).second) down_.insert(e.key);
            break;
        case Kind::KeyUp:
            if (down_.count(e.key)) {
                waiting.insert(e.key);
                later.push_back(std::move(e));
            } else if (held_.erase(e.key)) {
                up_.insert(e.key);
            }
            break;
        case Kind::Move:
            pointer_ = e.pos;
            pointerPresent_ = true;
            break;
        case Kind::Down:
            pointer_ = e.pos;
            pointerPresent_ = true;
            if (!pointerHeld_) pointerHeld_ = pointerDown_ = true;
            break;
        case Kind::Up:
            if (pointerDown_) {
                waiting.insert("");
                later.push_back(std::move(e));
                break;
            }
            pointer_ = e.pos;
            if (pointerHeld_) {
                pointerHeld_ = false;
                pointerUp_ = true;
            }
            break;
        case Kind::Text:
            text_ += e.key;
            break;
        case Kind::Scroll:
            scroll_ = scroll_ + e.pos;
            break;
        case Kind::ReleaseAll:
            // Whatever went down in this latch is let go of in the next one.
            if (!down_.empty() || pointerDown_) {
                later.push_back(std::move(e));
                break;
            }
            for (auto& k : held_) up_.insert(k);
            held_.clear();
            if (pointerHeld_) {
                pointerHeld_ = false;
                pointerUp_ = true;
            }
            break;
        }
    }
    pending_ = std::move(later);
    pointerDelta_ = pointer_ - before;
}

} // namespace engine

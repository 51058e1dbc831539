/*
 * Turns raw key, pointer, text and scroll events into input state that stays the same between two
 * latches. The push methods only queue events, in call order, and record a matching line;
 * onFrameBegin then applies the queue to the held, down and up state, the pointer, the text and
 * the scroll. A release that arrives in the same latch as its press stays queued for the next
 * frame, so both can be seen. Key names become small codes through a table built once; unknown
 * names are logged and ignored.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/services/Screen.h"

namespace engine {

RR_REGISTER_SERVICE(Input, 0)

namespace {
// Every key name. A key's code is its place in this list plus one.
struct KeyTable {
    // Code 0 stays free to mean no key, so "escape" gets 1 and "space" gets 2. Inserting a name
    // shifts the codes of those after it.
    std::vector<std::string> names;
    uint8_t single[128] = {}; // one-character names by character
    // The keys are views of the strings in names, so names must be complete before this map is
    // filled and must not change afterwards.
    std::unordered_map<std::string_view, uint8_t> longer;

    KeyTable() {
        names = {"escape",    "space",       "return",       "backspace", "tab",       "delete",    "left",
                 "right",     "up",          "down",         "home",      "end",       "pageup",    "pagedown",
                 "insert",    "leftshift",   "rightshift",   "leftctrl",  "rightctrl", "leftalt",   "rightalt",
                 "minus",     "equals",      "comma",        "period",    "slash",     "semicolon", "quote",
                 "backquote", "leftbracket", "rightbracket", "backslash"};
        for (const char* m : {"shift", "ctrl", "alt"}) names.push_back(m); // either side
        for (char c = 'a'; c <= 'z'; ++c) names.push_back(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) names.push_back(std::string(1, c));
        for (int i = 1; i <= 12; ++i) names.push_back("f" + std::to_string(i));
        for (std::size_t i = 0; i < names.size(); ++i) {
            const auto code = uint8_t(i + 1);
            if (names[i].size() == 1)
                single[uint8_t(names[i][0])] = code;
            else
                longer.emplace(names[i], code);
        }
    }
    /// The code of a name already in canonical form; 0 when it is not one.
    uint8_t code(std::string_view name) const {
        // The bound keeps a byte of a non-ASCII character from indexing past the array; an ASCII
        // character that names no key finds 0.
        if (name.size() == 1) return uint8_t(name[0]) < 128 ? single[uint8_t(name[0])] : 0;
        auto it = longer.find(name);
        return it == longer.end() ? 0 : it->second;
    }
};
const KeyTable& keyTable() {
    static const KeyTable t;
    return t;
}
} // namespace

// Lower-cases the name and then resolves the aliases, so "Enter" gives "return"; a name that is
// not in the table gives an empty string.
std::string Input::keyName(std::string_view name) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (s == "esc" || s == "back")
        s = "escape";
    else if (s == "enter")
        s = "return";
    return keyTable().code(s) ? s : std::string();
}

KeyCode Input::keyCode(std::string_view name) {
    // A name already in canonical form (the usual case, asked every step) needs no copy.
    if (uint8_t c = keyTable().code(name)) return {c};
    const std::string canonical = keyName(name);
    return {canonical.empty() ? uint8_t(0) : keyTable().code(canonical)};
}

// Logs an unknown name once per spelling, so a query repeated each frame does not flood the log.
KeyCode Input::known(std::string_view name) const {
    const KeyCode k = keyCode(name);
    if (k) return k;
    std::string n(name);
    if (warned_.insert(n).second) logError("Input: there is no key named '" + n + "'");
    return {};
}

namespace {
// A screen coordinate as the shortest text that reads back as the same float.
std::string coord(float v) {
    char buf[32];
    // Nine significant digits tell any two float values apart; the six that %g uses by default
    // would merge close ones.
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}
} // namespace

void Input::pushKeyDown(std::string_view name) {
    const KeyCode k = known(name);
    if (!k) return;
    pending_.push_back({Kind::KeyDown, {}, {}, k});
    // The name is looked up from the code, so an alias such as "Esc" is recorded as "escape".
    if (recorder) record("key down " + keyTable().names[k.id - 1]);
}

void Input::pushKeyUp(std::string_view name) {
    const KeyCode k = known(name);
    if (!k) return;
    pending_.push_back({Kind::KeyUp, {}, {}, k});
    if (recorder) record("key up " + keyTable().names[k.id - 1]);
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
    // JSON quoting keeps line breaks in the text from splitting the recorded line, and the replace
    // handler substitutes invalid UTF-8 where dump would otherwise throw. The queued event keeps
    // the original bytes.
    if (recorder)
        record("text " +
               nlohmann::json(std::string(utf8)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
void Input::pushScroll(Vec2 d) {
    pending_.push_back({Kind::Scroll, {}, d});
    record("mouse scroll " + coord(d.x) + " " + coord(d.y));
}
// Queued like the other events, so it also releases what was pressed earlier in the queue.
void Input::releaseAll() {
    pending_.push_back({Kind::ReleaseAll, {}, {}});
    record("key release-all");
}

bool Input::has(const KeySet& keys, std::string_view name) const {
    const KeyCode k = known(name);
    return k && keys.test(k.id);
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
        // Only a size the screen accepted is recorded; without a Screen service the call does
        // nothing.
        if (s->setSize(w, h))
            record("screen " + std::to_string(w) + " " + std::to_string(h));
        else
            logError("Input: a screen of " + std::to_string(w) + "x" + std::to_string(h) +
                     " is not a size; the screen stays as it was");
    }
}

void Input::onFrameBegin() {
    if (recorder) recorder->frameBegins();
    // Down, up, text and scroll last one frame; the held state and the pointer position carry
    // over.
    down_.reset();
    up_.reset();
    text_.clear();
    scroll_ = {};
    pointerDown_ = pointerUp_ = false;
    const Vec2 before = pointer_;

    // Events in arrival order. A release of something that went down in this same latch waits
    // for the next frame, and so does every later event of that key (or of the pointer), so
    // each keeps its order; other keys and the pointer go on.
    std::vector<Event> later;
    KeySet waitingKeys; // keys with an event put off
    bool waitingPointer = false;
    for (auto& e : pending_) {
        const bool pointerKind = e.kind == Kind::Move || e.kind == Kind::Down || e.kind == Kind::Up;
        const bool keyKind = e.kind == Kind::KeyDown || e.kind == Kind::KeyUp;
        // For down, up, down of one key in a single latch, the first down applies now and the
        // other two wait. The next frame applies both, so the key reads as up, down and held at
        // once.
        if ((pointerKind && waitingPointer) || (keyKind && waitingKeys.test(e.key.id))) {
            later.push_back(std::move(e));
            continue;
        }
        // Waits behind any event already put off, or it would overtake a release or a press that
        // came before it.
        if (e.kind == Kind::ReleaseAll && (waitingPointer || waitingKeys.any())) {
            later.push_back(std::move(e));
            continue;
        }
        switch (e.kind) {
        case Kind::KeyDown:
            // A repeated down of a held key is dropped, so getKeyDown does not fire again until
            // the key has been released.
            if (!held_.test(e.key.id)) {
                held_.set(e.key.id);
                down_.set(e.key.id);
            }
            break;
        case Kind::KeyUp:
            if (down_.test(e.key.id)) {
                waitingKeys.set(e.key.id);
                later.push_back(std::move(e));
            } else if (held_.test(e.key.id)) {
                held_.reset(e.key.id);
                up_.set(e.key.id);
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
            // The position of a put-off release is not applied yet either, so this frame keeps the
            // place of the press or of a later move that came before the release.
            if (pointerDown_) {
                waitingPointer = true;
                later.push_back(std::move(e));
                break;
            }
            pointer_ = e.pos;
            // A release without a press still moves the pointer but reports no up.
            if (pointerHeld_) {
                pointerHeld_ = false;
                pointerUp_ = true;
            }
            break;
        case Kind::Text:
            text_ += e.text;
            break;
        case Kind::Scroll:
            scroll_ = scroll_ + e.pos;
            break;
        case Kind::ReleaseAll:
            // Whatever went down in this latch is let go of in the next one.
            if (down_.any() || pointerDown_) {
                later.push_back(std::move(e));
                break;
            }
            // Nothing went down in this latch, so no key ends up both pressed and released by this
            // event.
            up_ |= held_;
            held_.reset();
            if (pointerHeld_) {
                pointerHeld_ = false;
                pointerUp_ = true;
            }
            break;
        }
    }
    // What was put off goes to the front of the queue, ahead of events pushed from now on.
    pending_ = std::move(later);
    // Spans all the moves applied in this latch: from (10, 10) through (14, 10) to (20, 10) the
    // delta is (10, 0).
    pointerDelta_ = pointer_ - before;
}

} // namespace engine

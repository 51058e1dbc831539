#pragma once
// Keyboard and pointer input. Backends (the window, scripts) push events at any time; they are
// latched at the start of the next frame, so every component sees the same state for a whole
// frame and "went down" holds for exactly one frame. A press and release that arrive in the same
// frame are spread over two frames, so no tap is lost.
//
// Keys go by name: letters "a".."z", digits "0".."9", "escape" (the back key), "space",
// "return", "backspace", "tab", "delete", arrows "left" "right" "up" "down", "f1".."f12",
// modifiers ("shift" for either, "leftshift", "rightctrl", ...), "home", "end", "pageup", "pagedown", "insert".
// Names are case-insensitive; "esc" and "back" mean escape, "enter" means return.
//
// Screen points are pixels with (0, 0) at the bottom-left corner and y growing upward.
#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"

namespace engine {

/// Receives every input event a backend hands the engine, as the script command that repeats it
/// ("key down up", "mouse down 10 20"), between the frames it arrives in: a session recorder.
class InputRecorder {
public:
    virtual ~InputRecorder() = default;
    /// One event, before the frame that latches it.
    virtual void inputEvent(const std::string& command) = 0;
    /// A frame starts (every frame of the world, whether or not anything was pressed).
    virtual void frameBegins() = 0;
};

/// A key name looked up once (`Input::keyCode`), for components that ask for a key every step.
struct KeyCode {
    uint8_t id = 0; ///< 0: no such key
    explicit operator bool() const { return id != 0; }
};

class Input : public Service {
public:
    // ---- backends
    void pushKeyDown(std::string_view name);
    void pushKeyUp(std::string_view name);
    void pushPointerMove(Vec2 screenPos);
    void pushPointerDown(Vec2 screenPos);
    void pushPointerUp(Vec2 screenPos);
    /// Typed text (UTF-8), read by a focused input field.
    void pushText(std::string_view utf8);
    /// Wheel movement: +y away from the user.
    void pushScroll(Vec2 delta);
    /// Lets go of every key and the pointer at the next latch (the window lost focus).
    void releaseAll();

    // ---- game code: this frame's state
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const; ///< went down this frame
    bool getKeyUp(std::string_view name) const;   ///< went up this frame
    bool getKey(KeyCode k) const { return held_.test(k.id); }
    bool getKeyDown(KeyCode k) const { return down_.test(k.id); }
    bool getKeyUp(KeyCode k) const { return up_.test(k.id); }
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }

    Vec2 pointerPosition() const { return pointer_; }
    Vec2 pointerDelta() const { return pointerDelta_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerWentDown() const { return pointerDown_; }
    bool pointerWentUp() const { return pointerUp_; }
    /// True once a backend has reported a pointer (headless runs have none).
    bool pointerPresent() const { return pointerPresent_; }
    /// Mouse-button style access; the pointer is button 0 (other buttons are never down).
    bool getMouseButton(int button) const { return button == 0 && pointerHeld_; }
    bool getMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
    bool getMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
    int touchCount() const { return pointerHeld_ ? 1 : 0; }
    const std::string& inputString() const { return text_; }
    Vec2 scrollDelta() const { return scroll_; }

    // ---- the screen (kept by the Screen service)
    int screenWidth() const;
    int screenHeight() const;
    Vec2 screenSize() const { return {float(screenWidth()), float(screenHeight())}; }
    void setScreenSize(int w, int h);

    /// The canonical name of a key ("Esc" → "escape"), or "" when there is no such key.
    static std::string keyName(std::string_view name);
    /// The code of a key name (any spelling keyName takes), or no key (false) when there is none.
    static KeyCode keyCode(std::string_view name);

    void onFrameBegin() override;

    /// Set while a session is recorded; not owned.
    InputRecorder* recorder = nullptr;
    /// Hands `command` to the recorder, when one listens (events that bypass the latch, such as
    /// moving the button selection, report themselves this way).
    void record(const std::string& command) const {
        if (recorder) recorder->inputEvent(command);
    }

private:
    enum class Kind { KeyDown, KeyUp, Move, Down, Up, Text, Scroll, ReleaseAll };
    struct Event {
        Kind kind;
        std::string text; ///< typed text
        Vec2 pos;
        KeyCode key{}; ///< the key of KeyDown and KeyUp
    };
    /// One bit per key code (bit 0, no key, is never set).
    using KeySet = std::bitset<128>;
    KeyCode known(std::string_view name) const;
    bool has(const KeySet& keys, std::string_view name) const;

    std::vector<Event> pending_;
    KeySet held_, down_, up_;
    Vec2 pointer_, pointerDelta_, scroll_;
    bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false, pointerPresent_ = false;
    std::string text_;
    mutable std::set<std::string> warned_; // unknown key names already reported
};

} // namespace engine

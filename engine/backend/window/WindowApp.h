#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context. It feeds input to the
// engine, runs the world's frames (on the real clock when interactive, on fixed 1/60 s frames
// for scripts), draws the scene, the user interface and the inspector, and plays sound.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Controls.h"

namespace engine {

class World;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool vsync = true;
    bool hidden = false;  ///< scripted runs: no window shown
    std::string title = "railrun";
    ControlsConfig controls; ///< the player's controls file, read at start
    /// Where a binding the player changes is written at once (empty: kept for the session only).
    std::filesystem::path controlsFile;
    /// A session is being recorded: play runs fixed frames of 1/60 s (as many as the real time
    /// that passed calls for) and keeps the virtual clock the recording started.
    bool recording = false;
};

class WindowApp {
public:
    WindowApp();
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    bool open(const WindowOptions& opts, std::string& err);
    /// The interactive loop on the real clock, until the window closes or the game quits.
    int run(World& world);
    /// One frame of exactly `dt` seconds with input and rendering (scripted runs).
    void step(World& world, double dt);
    /// The window was closed or the process was asked to end (SIGINT, SIGTERM) since it opened.
    bool quitRequested() const;
    /// The last rendered frame as a PNG.
    bool screenshot(const std::filesystem::path& file, std::string& err);
    int width() const;
    int height() const;
    /// Paused because the window lost focus (with the controls' option on). The interactive loop
    /// runs no game time and pauses the sound then; scripted frames run regardless.
    bool paused() const;
    /// The F3 frame-time overlay and the F2 key help, as the keys toggle them.
    enum class Overlay { FrameTimes, KeyHelp };
    void setOverlay(Overlay which, bool shown);
    bool overlayShown(Overlay which) const;

    /// The bindings screen (the key help): the next key pressed is added to `action` and the
    /// controls file written; Escape cancels.
    void beginRebinding(const std::string& action);
    const std::string& rebinding() const;
    const ControlsConfig& controls() const;

    struct Impl;  ///< SDL, GL and ImGui state (WindowApp.cpp)

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

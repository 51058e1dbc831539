// The window backend as the executable sees it: an App that opens the SDL window, runs the game
// on the real clock, and renders every scripted frame.
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/backend/desktop/Desktop.h"
#include "engine/backend/window/WindowApp.h"
#include "engine/services/Device.h"

namespace engine {

namespace {

class WindowBackend final : public App {
public:
    const char* name() const override { return "window"; }

    bool open(World& world, const AppOptions& opts, std::string& err) override {
        WindowOptions o;
        // A scripted run shows no window and does not wait for vertical sync.
        o.hidden = opts.script.has_value();
        o.vsync = !opts.script.has_value();
        o.controlsFile = controlsFilePath();
        o.controls = loadControls(o.controlsFile);
        o.recording = opts.record.has_value() && !opts.script;
        if (o.recording)
            if (auto* d = world.service<Device>()) useDesktopForRecording(*d);
        return window_.open(o, err);
    }

    void stepFrames(World& world, int n) override {
        // A request to end (a signal reaches SDL as a quit event) stops the frames at once.
        for (int i = 0; i < n && !window_.quitRequested(); ++i) window_.step(world, World::kHeadlessFrame);
    }

    bool stopRequested() const override { return window_.quitRequested(); }

    bool screenshot(World& /*world*/, const std::filesystem::path& file, std::string& err) override {
        return window_.screenshot(file, err);
    }

    int play(World& world, const AppOptions& /*opts*/) override { return window_.run(world); }
    bool rendersFrames() const override { return true; }

    bool setOverlay(const std::string& which, bool on) override {
        if (which != "frames" && which != "keys") return false;
        window_.setOverlay(which == "frames" ? WindowApp::Overlay::FrameTimes : WindowApp::Overlay::KeyHelp, on);
        return true;
    }

private:
    WindowApp window_;
};

std::unique_ptr<App> makeBackend() { return std::make_unique<WindowBackend>(); }

} // namespace
} // namespace engine

#ifndef RAILRUN_BUILD_ID
#define RAILRUN_BUILD_ID "unknown"
#endif

// The module's entry: the executable looks it up by name after loading the module.
extern "C" __attribute__((visibility("default")))
const engine::WindowModule railrun_window_module{RAILRUN_BUILD_ID, &engine::makeBackend};

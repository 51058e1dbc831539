// The window backend as the executable sees it: an App that opens the SDL window, runs the game
// on the real clock, and renders every scripted frame.
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/backend/window/WindowApp.h"
#include "engine/script/Commands.h"

namespace engine {

namespace {

WindowApp* openWindow = nullptr; ///< the backend's window, for the `overlay` command

class WindowBackend final : public App {
public:
    const char* name() const override { return "window"; }

    bool open(World& /*world*/, const AppOptions& opts, std::string& err) override {
        WindowOptions o;
        // A scripted run shows no window and does not wait for vertical sync.
        o.hidden = opts.script.has_value();
        o.vsync = !opts.script.has_value();
        o.controls = loadControls(controlsFilePath());
        openWindow = &window_;
        return window_.open(o, err);
    }

    void stepFrames(World& world, int n) override {
        for (int i = 0; i < n; ++i) window_.step(world, World::kHeadlessFrame);
    }

    bool screenshot(World& /*world*/, const std::filesystem::path& file, std::string& err) override {
        return window_.screenshot(file, err);
    }

    int play(World& world, const AppOptions& /*opts*/) override { return window_.run(world); }
    bool rendersFrames() const override { return true; }

    ~WindowBackend() override {
        if (openWindow == &window_) openWindow = nullptr;
    }

private:
    WindowApp window_;
};

// `overlay frames|keys on|off`: shows or hides the F3 frame-time overlay or the F2 key help (for
// screenshots of them).
RR_SCRIPT_COMMAND("overlay", [](script::Context& ctx) {
    if (ctx.args.size() != 2 || (ctx.args[0].text != "frames" && ctx.args[0].text != "keys") ||
        (ctx.args[1].text != "on" && ctx.args[1].text != "off"))
        return script::Result::error("usage: overlay frames|keys on|off");
    if (!openWindow) return script::Result::error("overlay: only in the window mode");
    openWindow->setOverlay(ctx.args[0].text == "frames" ? WindowApp::Overlay::FrameTimes : WindowApp::Overlay::KeyHelp,
                           ctx.args[1].text == "on");
    return script::Result::ok();
});

const bool registered = (registerWindowApp([] {
                             auto app = std::make_unique<WindowBackend>();
                             return std::unique_ptr<App>(std::move(app));
                         }),
                         true);

} // namespace
} // namespace engine

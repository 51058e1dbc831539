#pragma once
// How the executable runs the game: the parsed command line, the backend interface and the
// start-up shared by every backend.
//
// A backend implements `App`:
//   - `open` prepares it (the window backend creates its window and GL context; headless: nothing);
//     it runs after the world has its store and content, before the start scene is built;
//   - `stepFrames` advances the world by n frames of exactly 1/60 s (scripts and tests; the window
//     backend also polls input and renders each frame);
//   - `screenshot` writes the frame last rendered as a PNG (headless has none and says so);
//   - `play` runs the game until it ends (the window: the interactive loop on the real clock;
//     headless: a fixed number of seconds) and returns the exit code.
// The window backend registers a factory with `registerWindowApp` from a static initialiser in
// its own files, so the engine and `app/main.cpp` link without it when it is not built.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class World;

/// The command line, parsed.
struct AppOptions {
    bool headless = false;
    bool demo = false;
    std::optional<std::string> script;
    std::optional<std::string> scene; ///< a scene name (or build index) to start at instead of 0
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshotDir;
    double seconds = 10; ///< headless run without a script: how long to run
};

class App {
public:
    virtual ~App() = default;
    virtual const char* name() const = 0;
    /// `opts` tells a scripted run (fixed frames, possibly no visible window) from play.
    virtual bool open(World& world, const AppOptions& opts, std::string& err) = 0;
    virtual void stepFrames(World& world, int n) = 0;
    virtual bool screenshot(World& world, const std::filesystem::path& file, std::string& err) = 0;
    virtual int play(World& world, const AppOptions& opts) = 0;
    /// True when frames are rendered (the script command `screenshot` works).
    virtual bool rendersFrames() const = 0;
};

/// The backend without a window: frames on a virtual clock, nothing rendered.
std::unique_ptr<App> makeHeadlessApp();

using AppFactory = std::function<std::unique_ptr<App>()>;
void registerWindowApp(AppFactory f);
/// The window backend, or nullptr when none was built into this executable.
std::unique_ptr<App> makeWindowApp();

/// Builds the world (data folder, store, project content, start scene) and runs it on `app`:
/// the script when one is given (exit code of the script), else `app.play`.
int runApp(App& app, const AppOptions& opts);

/// The content folder: $RAILRUN_CONTENT_DIR, else an install's share/railrun/content beside the
/// binary's bin/, else the source tree's content/.
std::filesystem::path contentFolder();

} // namespace engine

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
// The window backend is a module of its own (railrun-window.so, see engine/Modules.h) that
// `makeWindowApp` loads on first use, so a headless run never loads SDL, GL, the audio device or
// the movie libraries, and the engine and `app/main.cpp` link without any of them.
#include <cstdint>
#include <filesystem>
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
    /// The random generator's seed; without one the window's play picks a fresh seed and every
    /// other run starts from kDefaultSeed (engine/Random.h).
    std::optional<uint32_t> seed;
    /// Window play: record the session into this script file (engine/Replay.h).
    std::optional<std::string> record;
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
    /// Shows or hides an overlay ("frames": the frame times, "keys": the key help); false when
    /// this backend has none.
    virtual bool setOverlay(const std::string& /*which*/, bool /*on*/) { return false; }
    /// True once the run was asked to end (the window backend: a closed window or SIGINT/SIGTERM,
    /// which SDL turns into a quit event); a script stops at the next command.
    virtual bool stopRequested() const { return false; }
};

/// The backend without a window: frames on a virtual clock, nothing rendered.
std::unique_ptr<App> makeHeadlessApp();

/// What the window module exports under `kWindowModuleEntry`.
struct WindowModule {
    const char* buildId; ///< `moduleBuildId()` of the build it belongs to
    std::unique_ptr<App> (*make)();
};
inline constexpr const char* kWindowModuleFile = "railrun-window.so";
inline constexpr const char* kWindowModuleEntry = "railrun_window_module";

/// The window backend, loaded from its module on first use; nullptr, with the reason in `err`,
/// when the module is missing, does not load or belongs to another build.
std::unique_ptr<App> makeWindowApp(std::string& err);

/// Builds the world (data folder, store, project content, start scene) and runs it on `app`:
/// the script when one is given (exit code of the script), else `app.play`.
int runApp(App& app, const AppOptions& opts);

/// The content folder: $RAILRUN_CONTENT_DIR, else an install's share/railrun/content beside the
/// binary's bin/, else the source tree's content/.
std::filesystem::path contentFolder();

} // namespace engine

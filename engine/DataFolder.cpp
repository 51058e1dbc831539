/*
 * Works out the folders for saved data and for screenshots by trying sources in a fixed order, the
 * command line first, and taking the first usable one. Small helpers turn unset, empty or
 * unsuitable values into "no value", so each step simply falls through to the next. Both results
 * pass through absoluteOf.
 */
#include "engine/DataFolder.h"

#include "engine/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// XDG base directories must be absolute; relative values are to be ignored.
std::optional<fs::path> xdgEnv(const char* name) {
    auto v = env(name);
    if (!v || !fs::path(*v).is_absolute()) return std::nullopt;
    return fs::path(*v);
}

// Without HOME the user's password entry is asked, and the working directory is the last resort.
fs::path home() {
    if (auto h = env("HOME")) return *h;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    std::error_code ec;
    return fs::current_path(ec);
}

fs::path absoluteOf(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    // Normalising works on the text alone: "a/../b" becomes "b" without the path having to exist
    // and without following links.
    return (ec ? p : a).lexically_normal();
}

// XDG_PICTURES_DIR as the desktop's user-dirs.dirs sets it: a line XDG_PICTURES_DIR="$HOME/..."
// or XDG_PICTURES_DIR="/...".
std::optional<fs::path> picturesFromUserDirs() {
    fs::path config = xdgEnv("XDG_CONFIG_HOME").value_or(home() / ".config");
    std::ifstream in(config / "user-dirs.dirs");
    const std::string prefix = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0) continue;
        auto end = line.find('"', prefix.size());
        // The first matching line decides. If it is malformed or relative, the search ends and the
        // caller uses its own default.
        if (end == std::string::npos) return std::nullopt;
        std::string value = line.substr(prefix.size(), end - prefix.size());
        // The leading slash must go, since joining an absolute path would discard the home folder:
        // "$HOME/Images" leaves "/Images", then "Images".
        if (value.rfind("$HOME", 0) == 0) return home() / fs::path(value.substr(5)).relative_path();
        if (fs::path(value).is_absolute()) return fs::path(value);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

fs::path resolveDataFolder(const std::optional<std::string>& cliDataDir) {
    fs::path dir;
    if (cliDataDir && !cliDataDir->empty())
        dir = *cliDataDir;
    else if (auto e = env("RAILRUN_DATA_DIR"))
        dir = *e;
    else if (auto x = xdgEnv("XDG_DATA_HOME"))
        dir = *x / "railrun";
    else
        dir = home() / ".local" / "share" / "railrun";
    dir = absoluteOf(dir);

    std::error_code ec;
    fs::create_directories(dir, ec);
    // Failure is only logged; the path is still returned and the game goes on.
    if (ec || !fs::is_directory(dir, ec))
        logError("data folder: cannot create " + dir.string() + " (" +
                 (ec ? ec.message() : std::string("not a directory")) + "); nothing will be saved");
    return dir;
}

fs::path resolveScreenshotFolder(const std::optional<std::string>& cliShotDir,
                                 const std::optional<std::string>& cliDataDir) {
    if (cliShotDir && !cliShotDir->empty()) return absoluteOf(*cliShotDir);
    if (cliDataDir && !cliDataDir->empty()) return absoluteOf(*cliDataDir);
    // The environment comes first, so user-dirs.dirs is read only when the variable is unset,
    // empty or relative.
    if (auto p = xdgEnv("XDG_PICTURES_DIR")) return absoluteOf(*p / "railrun");
    if (auto p = picturesFromUserDirs()) return absoluteOf(*p / "railrun");
    return absoluteOf(home() / "Pictures" / "railrun");
}

} // namespace engine

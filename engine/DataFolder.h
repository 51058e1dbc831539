#pragma once
// Where the game keeps its files: the persistent data folder and the screenshot folder.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The data folder: `--data-dir` when given, else $RAILRUN_DATA_DIR, else
/// $XDG_DATA_HOME/railrun, else $HOME/.local/share/railrun. The folder is created; the path
/// returned is absolute.
std::filesystem::path resolveDataFolder(const std::optional<std::string>& cliDataDir);

/// Where screenshots go: `--screenshot-dir` when given; the data folder itself when
/// `--data-dir` is given (scripts and tests keep everything in one place); else the desktop's
/// pictures folder ($XDG_PICTURES_DIR, or its entry in user-dirs.dirs) with "railrun"
/// appended, falling back to $HOME/Pictures/railrun. Absolute; not created here, so nothing
/// appears in the pictures folder until a screenshot is written.
std::filesystem::path resolveScreenshotFolder(const std::optional<std::string>& cliShotDir,
                                              const std::optional<std::string>& cliDataDir);

} // namespace engine

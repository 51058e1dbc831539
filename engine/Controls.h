#pragma once
// The player's controls file, $XDG_CONFIG_HOME/railrun/controls.json (else
// $HOME/.config/railrun/controls.json):
//
//   { "pauseOnFocusLoss": true, "keys": { "horn": ["h", "f"] } }
//
// "keys" holds only the bindings the player changed (an action name and its keys); every other
// action keeps its default. The file is read at start and written only when the player changes
// something. A damaged file (not JSON, or a value of the wrong kind) is moved aside with a log
// line and the defaults are used.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct ControlsConfig {
    bool pauseOnFocusLoss = true;                         ///< the window pauses the game while it is not focused
    std::map<std::string, std::vector<std::string>> keys; ///< changed bindings: action -> keys
};

/// Where the controls file is (not created).
std::filesystem::path controlsFilePath();

/// Reads the file; a missing file gives the defaults. A damaged one is renamed to
/// "controls.json.damaged" (".damaged-2" and on when that exists), logged, and gives the defaults.
ControlsConfig loadControls(const std::filesystem::path& file);

/// Writes the file (its folder created), replacing it only once the new text is complete.
bool saveControls(const std::filesystem::path& file, const ControlsConfig& config, std::string& err);

} // namespace engine

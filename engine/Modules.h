#pragma once
// Parts of the game built as shared modules (the window backend, the movie decoder) so that a run
// which never opens a window or plays a movie never maps their libraries. A module is looked for
// beside the executable (the build folder), then in the install's lib folder; never on the
// library search path.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Identifies the build a module belongs to; a module of another build is refused, since it
/// reaches the executable's own classes.
const char* moduleBuildId();

/// The places `file` (e.g. "railrun-window.so") is looked for, in order.
std::vector<std::filesystem::path> modulePlaces(std::string_view file);

/// Loads module `file` (once; later calls return the same) and returns the address of its
/// exported `entry`. Null, with the reason in `err` (each place tried), when none loads.
void* loadModuleEntry(std::string_view file, const char* entry, std::string& err);

} // namespace engine

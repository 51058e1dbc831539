#pragma once
// The include check: which folder may include which headers. The build's include paths keep a
// library from seeing folders it does not use; this check covers the rest: system headers of the
// engine's backends, the backends' own headers, and wrong includes in tests.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace includecheck {

struct Rules {
    /// Each game folder and the game folders it uses directly (what it uses is used too).
    std::map<std::string, std::set<std::string>> uses;
};

struct Problem {
    std::string file; ///< relative to the root, with '/'
    int line = 0;
    std::string header;
    std::string reason;
};

/// What `file` (relative to the root) may not include among `header` (as written between the
/// quotes or brackets); empty when the include is fine.
std::string judge(const Rules& rules, const std::string& file, const std::string& header);

/// Checks every C++ source and header under the root's engine/, game folders, app/, tests/ and
/// bench/ (tests/fixtures/ holds data and is left out). `checked` counts the files read.
std::vector<Problem> check(const Rules& rules, const std::filesystem::path& root, int* checked = nullptr);

} // namespace includecheck

/*
 * Finds includes that cross folder boundaries. check() walks the source folders, sorts the C++
 * files it finds, takes the header name out of each include line and passes it with the file's
 * relative path to judge(). judge() works on the path text alone: it settles which folder's rules
 * apply, then tries the rules in turn, and the first one broken supplies the reason. The keys of
 * the rules' map serve both functions, as the game folders to scan and as the names that mark a
 * header as a game header.
 */
#include "IncludeCheck.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace includecheck {

namespace fs = std::filesystem;

namespace {

// Searching backwards from position 0 can only match at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Without a slash the whole string comes back: "core/Prefs.cpp" gives "core", "vector" gives
// "vector".
std::string firstSegment(const std::string& path) { return path.substr(0, path.find('/')); }

// Headers of the libraries only the engine's backends talk to: SDL, OpenGL/EGL, SQLite, stb,
// Dear ImGui and the movie libraries.
bool isBackendLibrary(const std::string& h) {
    // Entries ending in a slash match a folder, the others the beginning of a name, so "GLES"
    // covers GLES2/ and GLES3/ alike. "engine/backend/stb/Png.h" does not match "stb/", as only
    // the start is compared.
    static const char* prefixes[] = {"SDL2/",       "SDL_",           "GL/",         "GLES",         "EGL/",
                                     "KHR/",        "glad/",          "sqlite3",     "stb/",         "stb_",
                                     "imgui",       "backends/imgui", "libavcodec/", "libavformat/", "libavutil/",
                                     "libswscale/", "libswresample/"};
    // Needs its own test because neither "SDL2/" nor "SDL_" fits it.
    if (h == "SDL.h") return true;
    for (const char* p : prefixes)
        if (startsWith(h, p)) return true;
    return false;
}

// Every game folder `folder` may include: itself and what it uses, directly or not.
std::set<std::string> visibleFrom(const Rules& rules, const std::string& folder) {
    std::set<std::string> seen{folder};
    std::vector<std::string> todo{folder};
    while (!todo.empty()) {
        std::string f = todo.back();
        todo.pop_back();
        auto it = rules.uses.find(f);
        if (it == rules.uses.end()) continue;
        // Only a folder not seen before is queued, so folders that use each other cannot loop
        // forever. From cargo the walk adds career, then rail and core.
        for (const std::string& d : it->second)
            if (seen.insert(d).second) todo.push_back(d);
    }
    return seen;
}

} // namespace

std::string judge(const Rules& rules, const std::string& file, const std::string& header) {
    const bool inBackend = startsWith(file, "engine/backend/");
    const bool inEngine = !inBackend && startsWith(file, "engine/");
    // The folder whose rules apply: a source folder, or the one a test folder mirrors.
    std::string owner = firstSegment(file);
    const bool isTest = owner == "tests";
    // 6 is the length of "tests/", so tests/rail/SplineWalker_test.cpp is judged as rail.
    if (isTest) owner = firstSegment(file.substr(6));
    const bool ownerIsGame = rules.uses.count(owner) > 0;

    // Tests and benchmarks of a backend reach its library too (to damage a store, read a picture).
    const bool backendTest = startsWith(file, "tests/engine/backend/") || startsWith(file, "bench/");
    if (isBackendLibrary(header) && !inBackend && !backendTest)
        return "only engine/backend/ includes SDL, GL, SQLite, stb, Dear ImGui or the movie libraries";

    const std::string target = firstSegment(header);
    // The slash is required so that a bare header name equal to a folder's name is not taken for
    // that folder.
    const bool headerIsGame = header.find('/') != std::string::npos && rules.uses.count(target) > 0;
    if ((inEngine || inBackend || (isTest && owner == "engine")) && headerIsGame)
        return "the engine includes no game header";
    // The app passes because it is neither engine nor, unless the rules list it, a game folder.
    if (startsWith(header, "engine/backend/") && !isTest && (inEngine || ownerIsGame))
        return "engine/backend/ headers are for the backends, the app, tests and benchmarks";
    if (ownerIsGame && headerIsGame && !visibleFrom(rules, owner).count(target))
        return owner + "/ may not include " + target + "/ headers";
    return {};
}

std::vector<Problem> check(const Rules& rules, const fs::path& root, int* checked) {
    std::vector<std::string> tops{"engine", "app", "tests", "bench"};
    for (const auto& [folder, deps] : rules.uses) tops.push_back(folder);
    // Group 1 is the name between the delimiters. Only white space may stand before the #, so an
    // include behind // is not matched.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<fs::path> files;
    for (const std::string& top : tops) {
        // With the error code a folder that does not exist is skipped instead of throwing.
        std::error_code ec;
        if (!fs::is_directory(root / top, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root / top, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const std::string rel = fs::relative(it->path(), root).generic_string();
            if (startsWith(rel, "tests/fixtures/")) {
                // The prefix ends in a slash, so it first matches the entries inside
                // tests/fixtures, not the folder itself. Each of those is skipped, and this call
                // keeps the walk from entering the ones that are folders.
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc"))
                files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    std::vector<Problem> out;
    for (const fs::path& f : files) {
        const std::string rel = fs::relative(f, root).generic_string();
        std::ifstream in(f);
        std::string text;
        int n = 0;
        while (std::getline(in, text)) {
            ++n;
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            if (std::string why = judge(rules, rel, m[1].str()); !why.empty()) out.push_back({rel, n, m[1].str(), why});
        }
    }
    if (checked) *checked = int(files.size());
    return out;
}

} // namespace includecheck

/*
 * Loads and saves the player's control settings as JSON. Parsing reports a problem as a reason in
 * words, which loadControls uses to set the file aside and fall back to defaults. Saving builds
 * the whole text in a neighbouring temporary file and then renames it over the real one, so a
 * failed write leaves the previous settings in place.
 */
#include "engine/Controls.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path controlsFilePath() {
    // An empty or relative XDG_CONFIG_HOME is passed over. Without HOME either, the path starts at
    // the working directory.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x && fs::path(x).is_absolute())
        return fs::path(x) / "railrun" / "controls.json";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".config" / "railrun" / "controls.json";
}

namespace {
// The reason the text is not a controls file, or "" when `out` holds it.
std::string parseControls(const std::string& text, ControlsConfig& out) {
    // The false turns exceptions off: bad text yields a discarded value, tested next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return "not valid JSON";
    if (!j.is_object()) return "not a JSON object";
    // A missing member is no error and leaves the default in `out`.
    if (auto it = j.find("pauseOnFocusLoss"); it != j.end()) {
        if (!it->is_boolean()) return "\"pauseOnFocusLoss\" is not true or false";
        out.pauseOnFocusLoss = it->get<bool>();
    }
    if (auto it = j.find("keys"); it != j.end()) {
        if (!it->is_object()) return "\"keys\" is not an object";
        for (const auto& [action, keys] : it->items()) {
            if (!keys.is_array()) return "\"keys\"." + action + " is not a list of keys";
            std::vector<std::string> names;
            for (const auto& k : keys) {
                if (!k.is_string() || k.get<std::string>().empty())
                    return "\"keys\"." + action + " holds something that is not a key name";
                names.push_back(k.get<std::string>());
            }
            out.keys[action] = std::move(names);
        }
    }
    return {};
}

void moveAside(const fs::path& file, const std::string& why) {
    fs::path aside = file;
    aside += ".damaged";
    std::error_code ec;
    // A rename would replace an existing file, so a free name is sought first to keep earlier
    // damaged copies. If the check itself fails, it counts as free and the rename reports the
    // trouble.
    for (int n = 2; fs::exists(aside, ec); ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec)
        logError("The controls file " + file.string() + " is damaged (" + why + ") and could not be moved aside (" +
                 ec.message() + "); using the default controls.");
    else
        logError("The controls file " + file.string() + " is damaged (" + why + "); moved it to " + aside.string() +
                 " and using the default controls.");
}
} // namespace

ControlsConfig loadControls(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logError("The controls file " + file.string() + " cannot be read; using the default controls.");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    ControlsConfig config;
    if (std::string why = parseControls(text.str(), config); !why.empty()) {
        moveAside(file, why);
        // Returns fresh defaults, not `config`, which may already hold the values read before the
        // bad one.
        return {};
    }
    return config;
}

bool saveControls(const fs::path& file, const ControlsConfig& config, std::string& err) {
    json j = json::object();
    j["pauseOnFocusLoss"] = config.pauseOnFocusLoss;
    j["keys"] = json::object();
    for (const auto& [action, keys] : config.keys) j["keys"][action] = keys;
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the temporary file cannot be
    // written.
    fs::create_directories(file.parent_path(), ec);
    fs::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << j.dump(2) << "\n";
        // Flushing forces the buffered text out, so a full disk is noticed before the old file is
        // replaced. The enclosing block then closes the stream ahead of the rename.
        if (!out.flush()) {
            err = "cannot write " + tmp.string();
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        err = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace engine

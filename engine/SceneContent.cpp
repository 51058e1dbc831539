#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/SceneLoaderDetail.h"
#include "engine/SceneLoaderFiles.h"
#include "engine/ValueJson.h"

// Project content scanning: templates, resources, generated assets and the scene index.
namespace engine {

using nlohmann::json;
namespace fs = std::filesystem;
using namespace sceneload;

namespace {

std::string relativeName(const fs::path& file, const fs::path& base) {
    fs::path rel = file.lexically_relative(base);
    rel.replace_extension();
    return rel.generic_string();
}

std::vector<fs::path> filesUnder(const fs::path& dir, std::initializer_list<const char*> exts) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        for (const char* e : exts)
            if (ext == e) out.push_back(it->path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// What a template file holds, from a quick look at its text that builds no JSON tree: the
/// names under a top-level "templates" object, or none for a file that is one template.
struct TemplateNames {
    bool pack = false;              ///< {"templates": {...}}
    std::vector<std::string> names; ///< the pack's names in key order, comments left out
};

/// Scans JSON text for its top-level keys and those of a "templates" object. Nullopt when the text
/// uses anything the scan does not follow (comments, escaped keys, repeated keys, malformed text):
/// such a file is parsed at once instead, so its faults are reported as before.
std::optional<TemplateNames> scanTemplateNames(std::string_view t) {
    // The characters a value's scan stops at.
    static constexpr auto kSpecial = [] {
        std::array<bool, 256> a{};
        for (unsigned char c : std::string_view("\"{}[],/")) a[c] = true;
        return a;
    }();
    std::size_t i = 0;
    auto space = [&] {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\r' || t[i] == '\t')) ++i;
    };
    // A key: a string without escapes.
    auto key = [&](std::string& out) {
        if (i >= t.size() || t[i] != '"') return false;
        const std::size_t end = t.find_first_of("\"\\", i + 1);
        if (end == std::string_view::npos || t[end] != '"') return false;
        out.assign(t.substr(i + 1, end - i - 1));
        i = end + 1;
        return true;
    };
    // Any value: strings skipped with their escapes, brackets counted.
    auto value = [&] {
        int depth = 0;
        bool any = false;
        while (i < t.size()) {
            // Straight to the next character that matters.
            const std::size_t from = i;
            while (i < t.size() && !kSpecial[static_cast<unsigned char>(t[i])]) ++i;
            any = any || i > from;
            if (i >= t.size()) break;
            const char c = t[i];
            if (c == '"') {
                ++i;
                while (i < t.size() && t[i] != '"') i += t[i] == '\\' ? 2 : 1;
                if (i >= t.size()) return false;
                ++i;
            } else if (c == '{' || c == '[') {
                ++depth;
                ++i;
            } else if (c == '}' || c == ']') {
                if (depth == 0) break;
                --depth;
                ++i;
            } else if (c == ',') {
                if (depth == 0) break;
                ++i;
            } else { // '/': a comment
                return false;
            }
            any = true;
        }
        return any && depth == 0;
    };
    // An object's keys; `inner` reads each value.
    auto object = [&](auto&& inner) {
        space();
        if (i >= t.size() || t[i] != '{') return false;
        ++i;
        space();
        if (i < t.size() && t[i] == '}') {
            ++i;
            return true;
        }
        while (true) {
            std::string k;
            space();
            if (!key(k)) return false;
            space();
            if (i >= t.size() || t[i] != ':') return false;
            ++i;
            space();
            if (!inner(k)) return false;
            space();
            if (i < t.size() && t[i] == ',') {
                ++i;
                continue;
            }
            if (i < t.size() && t[i] == '}') {
                ++i;
                return true;
            }
            return false;
        }
    };
    TemplateNames out;
    std::vector<std::string> top;
    bool ok = object([&](const std::string& k) {
        top.push_back(k);
        if (k != "templates" || i >= t.size() || t[i] != '{') return value();
        out.pack = true;
        return object([&](const std::string& name) {
            out.names.push_back(name);
            return value();
        });
    });
    space();
    if (!ok || i != t.size()) return std::nullopt;
    std::sort(top.begin(), top.end());
    if (std::adjacent_find(top.begin(), top.end()) != top.end()) return std::nullopt;
    // The parsed pack lists its names in key order (a map), without comments.
    std::sort(out.names.begin(), out.names.end());
    if (std::adjacent_find(out.names.begin(), out.names.end()) != out.names.end()) return std::nullopt;
    std::erase_if(out.names, [](const std::string& n) { return isComment(n); });
    return out;
}

/// The templates of one file, made from its parsed text.
std::map<std::string, std::shared_ptr<Template>> parseTemplateFile(const fs::path& file, const std::string& text,
                                                                   const std::string& singleName) {
    std::map<std::string, std::shared_ptr<Template>> made;
    const std::string label = file.string();
    std::string reason;
    json doc;
    if (!parseJson(text, doc, reason)) {
        logError(label + ": " + reason);
        return made;
    }
    auto add = [&](const std::string& name, json& entry, const std::string& path) {
        if (Problem p = lintEntry(entry, path)) logError(located(label, p.path, p.reason));
        made[name] = makeTemplate(name, std::move(entry), label, path);
    };
    if (doc.is_object() && doc.contains("templates") && doc["templates"].is_object()) {
        for (auto& [name, entry] : doc["templates"].items())
            if (!isComment(name)) add(name, entry, jsonPathKey("templates", name));
    } else if (doc.is_object()) {
        add(singleName, doc, "");
    } else {
        logError(label + ": expected an object entry or {\"templates\": {...}}, got " + describeJson(doc));
    }
    return made;
}

// Template files are read at start but parsed when one of their templates is first used (a run
// uses few of them); a file whose names a quick scan cannot tell is parsed at once.
void loadProjectTemplates(World& world, const fs::path& dir) {
    for (const fs::path& file : filesUnder(dir, {".json"})) {
        std::string text;
        if (!readText(file, text)) {
            logError(file.string() + ": cannot be read");
            continue;
        }
        const std::string single = relativeName(file, dir);
        const std::optional<TemplateNames> scan = scanTemplateNames(text);
        if (!scan) {
            for (auto& [name, t] : parseTemplateFile(file, text, single)) world.resources().add(t);
            continue;
        }
        // Parsed once, on the first lookup of any of its names; each name then takes its own.
        struct Pending {
            fs::path file;
            std::string text, single;
            std::optional<std::map<std::string, std::shared_ptr<Template>>> made;
        };
        auto pending = std::make_shared<Pending>(Pending{file, std::move(text), single, std::nullopt});
        const std::vector<std::string> names = scan->pack ? scan->names : std::vector<std::string>{single};
        for (const std::string& name : names)
            world.resources().addLazy(name, ResourceKind::Template, [pending, name]() -> std::shared_ptr<Resource> {
                if (!pending->made) {
                    pending->made = parseTemplateFile(pending->file, pending->text, pending->single);
                    std::string().swap(pending->text);
                }
                auto it = pending->made->find(name);
                if (it == pending->made->end()) return nullptr;
                auto t = std::move(it->second);
                pending->made->erase(it);
                return t;
            });
    }
}

// Listed at once, decoded when first looked up (a run uses few of them); a damaged file logs
// its reason then and stays unresolved.
void registerAssets(World& world, const fs::path& assets) {
    for (const fs::path& file : filesUnder(assets, {".png", ".wav"})) {
        std::string name = relativeName(file, assets);
        if (file.extension() == ".wav" || file.extension() == ".WAV") {
            world.resources().addLazy(name, ResourceKind::AudioClip, [file, name]() -> std::shared_ptr<Resource> {
                std::string err;
                auto clip = files::loadWav(file, err);
                if (!clip) {
                    logError(err);
                    return nullptr;
                }
                clip->name = name;
                return clip;
            });
        } else {
            world.resources().addLazy(name, ResourceKind::Sprite, [file, name]() -> std::shared_ptr<Resource> {
                std::string err;
                auto tex = files::loadPng(file, err);
                if (!tex) {
                    logError(err);
                    return nullptr;
                }
                auto sp = std::make_shared<Sprite>();
                sp->name = name;
                tex->name = sp->shortName();
                sp->texture = tex;
                return sp;
            });
        }
    }
}

void loadProjectResources(World& world, const fs::path& contentDir) {
    const fs::path root = contentDir.parent_path();
    // Generated assets: Folder/Name.png is the sprite "Folder/Name", Folder/Name.wav a clip.
    const std::vector<fs::path> assets = assetFolders(contentDir);
    for (const fs::path& dir : assets) registerAssets(world, dir);
    const fs::path file = contentDir / "resources.json";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return;
    const std::string label = file.string();
    std::string text, reason;
    json doc;
    if (!readText(file, text)) return logError(label + ": cannot be read");
    if (!parseJson(text, doc, reason)) return logError(label + ": " + reason);
    const json* res = &doc;
    std::string base;
    if (doc.is_object() && doc.contains("resources") && doc.size() == 1) {
        res = &doc["resources"];
        base = "resources";
    }
    if (!res->is_object()) return logError(label + ": expected an object of name → resource");
    std::vector<fs::path> dirs{contentDir, root};
    dirs.insert(dirs.end(), assets.begin(), assets.end());
    for (auto& [name, desc] : res->items()) {
        if (isComment(name)) continue;
        std::string where;
        auto r = makeResource(name, desc, dirs, where, reason);
        if (!r) {
            logError(located(label, joinPath(jsonPathKey(base, name), where), reason));
            continue;
        }
        world.resources().add(std::move(r));
    }
}

} // namespace

void loadProjectContent(World& world, const fs::path& contentDir) {
    world.contentFolder = contentDir;
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) logError("content folder " + contentDir.string() + " is missing");
    loadProjectResources(world, contentDir);
    loadProjectTemplates(world, contentDir / "templates");
    const fs::path index = contentDir / "scenes" / "scenes.json";
    if (fs::is_regular_file(index, ec))
        world.scenes().loadIndex(index);
    else
        logError("scene index " + index.string() + " is missing");
    world.setSceneBuilder(
        [](World& w, const SceneEntry& e, std::string& err) { return loadSceneFile(w, e.file, err); });
}

} // namespace engine

#include <algorithm>
#include <cctype>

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

void loadProjectTemplates(World& world, const fs::path& dir) {
    for (const fs::path& file : filesUnder(dir, {".json"})) {
        const std::string label = file.string();
        std::string text, reason;
        json doc;
        if (!readText(file, text)) {
            logError(label + ": cannot be read");
            continue;
        }
        if (!parseJson(text, doc, reason)) {
            logError(label + ": " + reason);
            continue;
        }
        auto add = [&](const std::string& name, const json& entry, const std::string& path) {
            if (Problem p = lintEntry(entry, path)) logError(located(label, p.path, p.reason));
            world.resources().add(makeTemplate(name, entry, label, path));
        };
        if (doc.is_object() && doc.contains("templates") && doc["templates"].is_object()) {
            for (auto& [name, entry] : doc["templates"].items())
                if (!isComment(name)) add(name, entry, jsonPathKey("templates", name));
        } else if (doc.is_object()) {
            add(relativeName(file, dir), doc, "");
        } else {
            logError(label + ": expected an object entry or {\"templates\": {...}}, got " + describeJson(doc));
        }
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

/*
 * Keeps the list of known scenes, switches the world from one scene to another, and calls
 * component methods by name. A load by name or index only leaves a copy of the entry in
 * pendingLoad_; frame() later passes it to unloadScene and, in the next frame, to buildScene.
 * loadSceneNow runs the same two steps back to back. Broadcasts gather a subtree and hand each
 * object to sendMessage, which does the reflected calls.
 */
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/ValueJson.h"
#include "engine/World.h"

// The scene registry, scene loading, and messages sent to objects.
namespace engine {

// ---------------------------------------------------------------- scene registry

int SceneRegistry::add(const std::string& name, const std::filesystem::path& file, int buildIndex) {
    // A name already registered keeps its old index, and the index passed in is ignored; only the
    // file changes.
    for (auto& s : scenes_)
        if (s.name == name) {
            s.file = file;
            return s.buildIndex;
        }
    if (buildIndex < 0) {
        buildIndex = 0;
        // One past the highest index, so gaps stay open: with 0 and 5 taken, the next is 6. An
        // empty registry starts at 0.
        for (auto& s : scenes_) buildIndex = std::max(buildIndex, s.buildIndex + 1);
    }
    scenes_.push_back({buildIndex, name, file});
    return buildIndex;
}

// The pointer leads into scenes_, so a later add() may invalidate it; copy the entry to keep it.
const SceneEntry* SceneRegistry::byName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneEntry* SceneRegistry::byIndex(int index) const {
    for (auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

bool SceneRegistry::loadIndex(const std::filesystem::path& indexFile) {
    const std::string label = "scene index " + indexFile.string();
    std::ifstream in(indexFile, std::ios::binary);
    if (!in) {
        logError(label + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    std::string reason, where;
    if (!parseJsonText(text.str(), j, reason, &where, /*comments=*/false)) {
        logError(label + ": " + (where.empty() ? "" : where + ": ") + "invalid JSON: " + reason);
        return false;
    }
    if (!j.is_array()) {
        logError(label + ": expected an array of {\"name\", \"file\"}, got " + describeJson(j));
        return false;
    }
    // A bad entry is logged and skipped without using up an index: in an empty registry, good,
    // bad, good get 0 and 1. The result is still true.
    for (std::size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& e = j[i];
        if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
            !e["file"].is_string()) {
            logError(label + ": " + jsonPathIndex("", i) + ": an entry lacks \"name\" or \"file\"");
            continue;
        }
        add(e["name"].get<std::string>(), indexFile.parent_path() / e["file"].get<std::string>());
    }
    return true;
}

// ---------------------------------------------------------------- messages

bool World::sendMessage(GameObject* go, const std::string& method, const std::optional<Value>& arg,
                        bool requireReceiver) {
    if (!go || !go->activeInHierarchy()) return false;
    bool taken = false;
    // Weak references are taken first because a called method may add or destroy components while
    // the loop runs.
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || !hasMethod(*c, method)) continue;
        Value result;
        std::string err;
        std::vector<Value> args;
        if (arg) args.push_back(*arg);
        // Without an argument, a failed call is tried again with one empty Value, so a method
        // taking one parameter can still be reached. The logged reason is then that of the second
        // try.
        if (callMethod(*c, method, args, result, err))
            taken = true;
        else if (!arg && callMethod(*c, method, std::vector<Value>{Value()}, result, err))
            taken = true;
        else
            logError("SendMessage " + method + " to " + go->path() + ": not called (" + err + ")");
    }
    if (!taken && requireReceiver) logError("SendMessage " + method + " has no receiver on " + go->path() + "!");
    return taken;
}

bool World::broadcastMessage(GameObject* go, const std::string& method, const std::optional<Value>& arg,
                             bool requireReceiver) {
    if (!go || !go->activeInHierarchy()) return false;
    std::vector<Ref<GameObject>> all;
    std::function<void(GameObject*)> gather = [&](GameObject* g) {
        if (!g->activeSelf_) return;
        all.emplace_back(g);
        for (auto* ch : g->children_) gather(ch);
    };
    gather(go);
    bool taken = false;
    // The call stands left of || so that later objects get the message even after one took it.
    // sendMessage checks activity again, which skips objects switched off by an earlier receiver.
    for (auto& g : all)
        if (g) taken = sendMessage(g.get(), method, arg, false) || taken;
    if (!taken && requireReceiver)
        logError("BroadcastMessage " + method + " has no receiver under " + go->path() + "!");
    return taken;
}

// ---------------------------------------------------------------- scenes

void World::loadScene(const std::string& name) {
    const SceneEntry* e = scenes_.byName(name);
    if (!e) {
        logError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    // A later request in the same frame replaces this one; an unknown scene leaves it standing.
    pendingLoad_ = *e;
}

void World::loadScene(int buildIndex) {
    const SceneEntry* e = scenes_.byIndex(buildIndex);
    if (!e) {
        logError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: no such scene.");
        return;
    }
    pendingLoad_ = *e;
}

bool World::loadSceneNow(const SceneEntry& entry, std::string& err) { return loadSceneNow(entry, err, sceneBuilder_); }

bool World::loadSceneNow(const SceneEntry& entry, std::string& err, const SceneBuilder& builder) {
    // The old scene is gone before the build is tried, so a failure does not bring it back.
    unloadScene(entry);
    return buildScene(entry, err, builder);
}

void World::unloadScene(const SceneEntry& entry) {
    // Drops a scene still waiting to be built, which the next frame would otherwise add to this
    // one. frame() therefore sets sceneToBuild_ only after this call.
    sceneToBuild_.reset();
    unloadForSceneChange();
    activeScene_ = entry;
    loadedScenes_.push_back(entry.name);
}

bool World::buildScene(const SceneEntry& entry, std::string& err, const SceneBuilder& builder) {
    if (!builder) {
        err = "no scene builder installed";
        return false;
    }
    return builder(*this, entry, err);
}

std::vector<std::string> World::takeLoadedScenes() {
    auto out = std::move(loadedScenes_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    loadedScenes_.clear();
    return out;
}

} // namespace engine

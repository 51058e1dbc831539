#include "engine/World.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Store.h"

namespace engine {

namespace {
World* g_current = nullptr;
// Clock comparisons forgive the rounding of summed 1/60 s frames.
constexpr double kTimeEps = 1e-7;

struct ServiceFactoryEntry {
    std::type_index type;
    int order;
    services::Factory make;
};
std::vector<ServiceFactoryEntry>& factories() {
    static std::vector<ServiceFactoryEntry> f;
    return f;
}
} // namespace

void services::registerFactory(std::type_index type, int order, Factory f) {
    factories().push_back({type, order, std::move(f)});
}

// ---------------------------------------------------------------- scene registry

int SceneRegistry::add(const std::string& name, const std::filesystem::path& file, int buildIndex) {
    for (auto& s : scenes_)
        if (s.name == name) {
            s.file = file;
            return s.buildIndex;
        }
    if (buildIndex < 0) {
        buildIndex = 0;
        for (auto& s : scenes_) buildIndex = std::max(buildIndex, s.buildIndex + 1);
    }
    scenes_.push_back({buildIndex, name, file});
    return buildIndex;
}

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
    std::ifstream in(indexFile);
    if (!in) {
        logError("scene index " + indexFile.string() + ": cannot be read");
        return false;
    }
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_array()) {
        logError("scene index " + indexFile.string() + ": expected an array of {\"name\", \"file\"}");
        return false;
    }
    for (auto& e : j) {
        if (!e.is_object() || !e.contains("name") || !e.contains("file") || !e["name"].is_string() ||
            !e["file"].is_string()) {
            logError("scene index " + indexFile.string() + ": an entry lacks \"name\" or \"file\"");
            continue;
        }
        add(e["name"].get<std::string>(), indexFile.parent_path() / e["file"].get<std::string>());
    }
    return true;
}

// ---------------------------------------------------------------- routines and timers

struct World::RoutineEntry {
    uint64_t id;
    Routine::Handle h;
    Ref<Component> owner;
    const Component* ownerRaw;
    bool running = false;
    bool dead = false;
};

struct World::Timer {
    Ref<Component> target;
    const Component* targetRaw;
    std::string method;
    double due;
    double period;  // < 0 for a one-shot timer
    bool cancelled = false;
};

// ---------------------------------------------------------------- world

World::World() : resources_(std::make_unique<Resources>()) {
    previousCurrent_ = g_current;
    g_current = this;
    auto f = factories();
    std::stable_sort(f.begin(), f.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& e : f) {
        auto s = e.make();
        s->world = this;
        serviceByType_[e.type] = s.get();
        services_.push_back(std::move(s));
    }
}

World::~World() {
    for (auto& r : routines_)
        if (!r->dead && r->h) r->h.destroy();
    routines_.clear();
    timers_.clear();
    // Components are torn down without callbacks: the process or the test is ending.
    eraseObjects(std::vector<GameObject*>(roots_.begin(), roots_.end()));
    services_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

World* World::current() { return g_current; }

Store& World::store() {
    if (!store_) store_ = std::make_shared<Store>();  // in memory until a file store is set
    return *store_;
}

GameObject* World::newObject(const std::string& name, GameObject* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(*this));
    GameObject* raw = go.get();
    raw->name = name;
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(raw);
    objects_.push_back(std::move(go));
    return raw;
}

GameObject* World::createObject(const std::string& name, GameObject* parent) { return newObject(name, parent); }

void World::beginBuild() { ++buildDepth_; }

void World::endBuild(const std::vector<GameObject*>& builtRoots) {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ > 0) return;
    for (auto* r : builtRoots)
        if (r && r->activeInHierarchy()) awakeAndEnable(*r);
}

void World::abortBuild(const std::vector<GameObject*>& builtRoots) {
    if (buildDepth_ > 0) --buildDepth_;
    std::vector<GameObject*> tops;
    for (auto* r : builtRoots)
        if (r) tops.push_back(r);
    eraseObjects(tops);
}

void World::onAttached(Component& c) {
    components_.push_back(&c);
    if (buildDepth_ == 0 && c.owner_->activeInHierarchy()) {
        awakeComponent(c);
        if (c.enabled_) enableComponent(c);
    }
}

void World::awakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.awake();
}

void World::enableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroyRequested_) return;
    c.enabledCalled_ = true;
    if (!c.started_) pendingStart_.push_back(&c);
    c.onEnable();
}

void World::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.onDisable();
}

// Creation and enabling of an object that just became active in hierarchy, and of its active
// descendants, in hierarchy order.
void World::awakeAndEnable(GameObject& go) {
    if (!go.activeSelf_ || go.destroyRequested_) return;
    // The component list may grow during callbacks; index it.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (!go.activeInHierarchy()) return;  // a callback deactivated the object
        awakeComponent(c);
        if (c.enabled_ && go.activeInHierarchy()) enableComponent(c);
    }
    for (std::size_t i = 0; i < go.children_.size(); ++i) awakeAndEnable(*go.children_[i]);
}

void World::setActiveRecursive(GameObject& go, bool nowActive) {
    if (nowActive) {
        awakeAndEnable(go);
        return;
    }
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        disableComponent(c);
        stopRoutinesOf(c);
    }
    for (std::size_t i = 0; i < go.children_.size(); ++i)
        if (go.children_[i]->activeSelf_) setActiveRecursive(*go.children_[i], false);
}

void World::destroy(GameObject* go) {
    if (!go || go->destroyRequested_) return;
    go->destroyRequested_ = true;
    destroyQueue_.push_back(go);
}

void World::destroy(Component* c) {
    if (!c || c->destroyRequested_) return;
    c->destroyRequested_ = true;
    destroyComponentQueue_.push_back(c);
}

void World::destroyImmediate(GameObject* go) {
    if (go) eraseObject(go);
}

void World::dontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->parent_) go = go->root();
    go->surviveLoads_ = true;
}

// Removes objects and their subtrees now: disable and destroy callbacks, routines, timers,
// memory. Many at once cost one pass over the world's lists.
void World::eraseObject(GameObject* go) { eraseObjects({go}); }

void World::eraseObjects(const std::vector<GameObject*>& tops) {
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack(tops.begin(), tops.end());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        subtree.push_back(g);
        for (auto* ch : g->children_) stack.push_back(ch);
    }
    std::unordered_set<const void*> gone;
    for (GameObject* g : subtree) {
        gone.insert(g);
        for (auto& c : g->components_) gone.insert(c.get());
    }
    for (GameObject* g : subtree) {
        g->destroyRequested_ = true;
        for (auto& c : g->components_) disableComponent(*c);
    }
    for (auto& e : routines_)
        if (!e->dead && gone.count(e->ownerRaw)) {
            e->dead = true;
            if (!e->running) {
                e->h.destroy();
                e->h = {};
            }
        }
    for (GameObject* g : subtree)
        for (auto& c : g->components_)
            if (c->awoken_) {
                c->awoken_ = false;
                c->onDestroy();
            }
    // Unlink the tops: the roots' list in one pass, a child from its parent's list.
    std::erase_if(roots_, [&](GameObject* r) { return gone.count(r) > 0; });
    for (GameObject* go : tops) {
        if (go->parent_) std::erase(go->parent_->children_, go);
        go->parent_ = nullptr;
    }
    std::erase_if(components_, [&](Component* c) { return gone.count(c); });
    std::erase_if(pendingStart_, [&](Component* c) { return gone.count(c); });
    std::erase_if(destroyComponentQueue_, [&](Component* c) { return gone.count(c); });
    std::erase_if(destroyQueue_, [&](GameObject* g) { return gone.count(g); });
    for (auto& t : timers_)
        if (gone.count(t.targetRaw)) t.cancelled = true;
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return gone.count(o.get()); });
}

void World::flushDestroyed() {
    // Components first, then whole objects; callbacks may queue more, so loop until empty.
    while (!destroyComponentQueue_.empty() || !destroyQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (Component* c : comps) {
            GameObject& owner = *c->owner_;
            disableComponent(*c);
            stopRoutinesOf(*c);
            cancelInvoke(*c, nullptr);
            if (c->awoken_) c->onDestroy();
            std::erase(components_, c);
            std::erase(pendingStart_, c);
            std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        auto gos = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Every queued object is still alive here (erasing purges the queue); an object whose
        // ancestor is queued too goes with that ancestor.
        std::unordered_set<GameObject*> queued(gos.begin(), gos.end());
        std::vector<GameObject*> tops;
        for (GameObject* g : gos) {
            bool underQueued = false;
            for (GameObject* a = g->parent_; a && !underQueued; a = a->parent_) underQueued = queued.count(a) > 0;
            if (!underQueued) tops.push_back(g);
        }
        if (!tops.empty()) eraseObjects(tops);
    }
}

void World::unloadForSceneChange() {
    std::vector<GameObject*> doomed;
    for (auto* r : roots_)
        if (!r->surviveLoads_) doomed.push_back(r);
    eraseObjects(doomed);
    resources_->setSceneLayer({});
    forEachService(&Service::onSceneUnloaded);
}

// ---------------------------------------------------------------- finding

void World::forEachObject(const std::function<void(GameObject&)>& f) const {
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        f(*g);
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(*it);
    }
}

namespace {
template <class Pred>
void collectActive(const std::vector<GameObject*>& roots, Pred&& pred, bool firstOnly, std::vector<GameObject*>& out) {
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeSelf() || g->destroyRequested()) continue;
        if (pred(*g)) {
            out.push_back(g);
            if (firstOnly) return;
        }
        const auto& ch = g->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}
} // namespace

GameObject* World::findWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    collectActive(roots_, [&](GameObject& g) { return g.tag == tag; }, true, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    collectActive(roots_, [&](GameObject& g) { return g.tag == tag; }, false, out);
    return out;
}

GameObject* World::find(const std::string& name) const {
    if (!name.empty() && name[0] == '/') {
        GameObject* g = findPath(name);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    std::vector<GameObject*> out;
    collectActive(roots_, [&](GameObject& g) { return g.name == name; }, true, out);
    return out.empty() ? nullptr : out.front();
}

namespace {
GameObject* matchPath(const std::vector<GameObject*>& level, const std::vector<std::string>& segs, std::size_t i) {
    for (auto* g : level) {
        if (g->name != segs[i]) continue;
        if (i + 1 == segs.size()) return g;
        if (auto* hit = matchPath(g->children(), segs, i + 1)) return hit;
    }
    return nullptr;
}
} // namespace

GameObject* World::findPath(const std::string& path) const {
    std::vector<std::string> segs;
    std::size_t start = (!path.empty() && path[0] == '/') ? 1 : 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        segs.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (segs.empty() || (segs.size() == 1 && segs[0].empty())) return nullptr;
    return matchPath(roots_, segs, 0);
}

// ---------------------------------------------------------------- copies

namespace {
Value remap(const Value& v, const std::unordered_map<const Object*, Object*>& map) {
    if (v.is<Value::ObjectRef>()) {
        auto* g = v.as<Value::ObjectRef>().get();
        auto it = map.find(g);
        return it == map.end() ? v : Value(Value::ObjectRef(static_cast<GameObject*>(it->second)));
    }
    if (v.is<Value::ComponentRef>()) {
        auto* c = v.as<Value::ComponentRef>().get();
        auto it = map.find(c);
        return it == map.end() ? v : Value(Value::ComponentRef(static_cast<Component*>(it->second)));
    }
    if (v.is<Value::Array>()) {
        Value::Array a;
        for (auto& e : v.as<Value::Array>()) a.push_back(remap(e, map));
        return Value(std::move(a));
    }
    if (v.is<Value::Record>()) {
        Value::Record r;
        for (auto& [k, e] : v.as<Value::Record>()) r.emplace_back(k, remap(e, map));
        return Value(std::move(r));
    }
    return v;
}
} // namespace

GameObject* World::instantiate(const GameObject& original, GameObject* parent) {
    beginBuild();
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject&, GameObject*)> copyTree = [&](const GameObject& src, GameObject* dstParent) {
        // The children as they were: a copy placed under its own original must not copy itself.
        const std::vector<GameObject*> kids = src.children_;
        GameObject* dst = newObject(src.name, dstParent);
        dst->tag = src.tag;
        dst->activeSelf_ = src.activeSelf_;
        dst->localPos_ = src.localPos_;
        dst->localRot_ = src.localRot_;
        dst->localScale_ = src.localScale_;
        map[&src] = dst;
        for (auto& c : src.components_) {
            const TypeInfo& t = c->typeInfo();
            if (!t.create) {
                logError("instantiate: component type " + t.name + " cannot be copied");
                continue;
            }
            Component* cc = dst->attach(t.create());
            cc->enabled_ = c->enabled_;
            map[c.get()] = cc;
            pairs.emplace_back(c.get(), cc);
        }
        for (auto* ch : kids) copyTree(*ch, dst);
        return dst;
    };
    GameObject* copy = copyTree(original, parent);
    copy->name = original.name + "(Clone)";
    if (!parent) {
        copy->localPos_ = original.position();
        copy->localRot_ = original.rotation();
        copy->localScale_ = original.lossyScale();
    }
    copy->markMoved();  // poses were written directly; pose caches must see the new objects
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo* f : src->typeInfo().allFields()) {
            if (f->readOnly() || f->name == "enabled") continue;
            std::string err;
            if (!f->set(dst, remap(f->get(src), map), err))
                logError("instantiate: " + src->typeInfo().name + "." + f->name + ": " + err);
        }
    }
    // Every copy holds every field before any of them hears it was copied.
    for (auto& [src, dst] : pairs) dst->onCopied(*src);
    endBuild({copy});
    return copy;
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    beginBuild();
    GameObject* copy = instantiate(original, parent);
    copy->setPosition(position);
    copy->setRotation(rotation);
    endBuild({copy});
    return copy;
}

// ---------------------------------------------------------------- messages

bool World::sendMessage(GameObject* go, const std::string& method, const std::optional<Value>& arg,
                        bool requireReceiver) {
    if (!go || !go->activeInHierarchy()) return false;
    bool taken = false;
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components_) comps.emplace_back(c.get());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c || !hasMethod(*c, method)) continue;
        Value result;
        std::string err;
        std::vector<Value> args;
        if (arg) args.push_back(*arg);
        if (callMethod(*c, method, args, result, err)) taken = true;
        else if (!arg && callMethod(*c, method, std::vector<Value>{Value()}, result, err)) taken = true;
        else logError("SendMessage " + method + " to " + go->path() + ": not called (" + err + ")");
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
    for (auto& g : all)
        if (g) taken = sendMessage(g.get(), method, arg, false) || taken;
    if (!taken && requireReceiver) logError("BroadcastMessage " + method + " has no receiver under " + go->path() + "!");
    return taken;
}

// ---------------------------------------------------------------- time and frames

void World::setTimeScale(double s) {
    if (s < 0) {
        logError("timeScale should be zero or positive.");
        return;
    }
    timeScale_ = s;
}

void World::forEachService(void (Service::*hook)()) {
    for (auto& s : services_) ((*s).*hook)();
}

template <class F>
void World::forEachLiveComponent(F&& f) {
    // Components added during the pass get their first call next time, after they start.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c->started_ || !c->enabledCalled_ || c->destroyRequested_ || c->owner_->destroyRequested_) continue;
        f(*c);
    }
}

void World::runStarts() {
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        std::vector<Component*> waiting;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (c->started_) continue;
            // Only components that are still enabled start; others start when enabled again.
            if (!c->enabledCalled_ || c->destroyRequested_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void World::frame(double realDelta) {
    ++frameCount_;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    deltaTime_ = std::min(realDelta * timeScale_, 1.0 / 3.0);
    time_ += deltaTime_;

    // 1. Input for this frame is latched.
    forEachService(&Service::onFrameBegin);
    // 2. New components start before their first step or update.
    runStarts();
    // 3. Fixed steps catch up with scaled time.
    while (double(fixedSteps_ + 1) * fixedDeltaTime_ <= time_ + kTimeEps) {
        ++fixedSteps_;
        fixedTime_ = double(fixedSteps_) * fixedDeltaTime_;
        inFixedStep_ = true;
        forEachLiveComponent([](Component& c) { c.fixedUpdate(); });
        forEachService(&Service::onFixedStep);
        resumeRoutines(WaitKind::FixedStep);
        inFixedStep_ = false;
        runStarts();
    }
    // 4. Updates, then routines waiting for a frame or for time, then due timers.
    forEachLiveComponent([](Component& c) { c.update(); });
    forEachService(&Service::onUpdate);
    resumeRoutines(WaitKind::Time);
    runTimers();
    // 5. Late updates (follow cameras).
    forEachLiveComponent([](Component& c) { c.lateUpdate(); });
    forEachService(&Service::onLateUpdate);
    // 6. Render (window only), then routines waiting for the end of the frame.
    forEachService(&Service::onRender);
    resumeRoutines(WaitKind::EndOfFrame);
    // 7. Destruction requested during the frame, then a requested scene load.
    flushDestroyed();
    if (pendingLoad_) {
        SceneEntry e = *pendingLoad_;
        pendingLoad_.reset();
        std::string err;
        if (!loadSceneNow(e, err)) logError("loading scene " + e.name + ": " + err);
    }
    forEachService(&Service::onFrameEnd);
}

void World::runFrames(int n) {
    for (int i = 0; i < n; ++i) frame(kHeadlessFrame);
}

// ---------------------------------------------------------------- scenes

void World::loadScene(const std::string& name) {
    const SceneEntry* e = scenes_.byName(name);
    if (!e) {
        logError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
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

bool World::loadSceneNow(const SceneEntry& entry, std::string& err) {
    unloadForSceneChange();
    activeScene_ = entry;
    loadedScenes_.push_back(entry.name);
    if (!sceneBuilder_) {
        err = "no scene builder installed";
        return false;
    }
    return sceneBuilder_(*this, entry, err);
}

std::vector<std::string> World::takeLoadedScenes() {
    auto out = std::move(loadedScenes_);
    loadedScenes_.clear();
    return out;
}

// ---------------------------------------------------------------- routines

RoutineId World::startRoutine(Component& owner, Routine r) {
    Routine::Handle h = r.release();
    if (!h) return {};
    if (!owner.owner_->activeInHierarchy() || owner.destroyRequested_) {
        // As engines do: a routine cannot start on an inactive object.
        logError("Coroutine couldn't be started because the game object '" + owner.owner_->name + "' is inactive!");
        h.destroy();
        return {};
    }
    h.promise().world = this;
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId_++;
    e->h = h;
    e->owner = &owner;
    e->ownerRaw = &owner;
    RoutineEntry* raw = e.get();
    routines_.push_back(std::move(e));
    uint64_t id = raw->id;
    // Runs at once up to its first wait.
    raw->running = true;
    h.resume();
    raw->running = false;
    if (raw->dead || h.done()) {
        if (!raw->dead) {
            raw->dead = true;
            h.destroy();
        } else if (raw->h) {
            raw->h.destroy();
        }
        raw->h = {};
    }
    return RoutineId{id};
}

void World::stopRoutine(RoutineId id) {
    for (auto& e : routines_)
        if (e->id == id.id && !e->dead) {
            e->dead = true;
            if (!e->running) {
                e->h.destroy();
                e->h = {};
            }
        }
}

void World::stopRoutinesOf(const Component& owner) {
    for (auto& e : routines_)
        if (e->ownerRaw == &owner && !e->dead) {
            e->dead = true;
            if (!e->running) {
                e->h.destroy();
                e->h = {};
            }
        }
}

bool World::routineRunning(RoutineId id) const {
    for (auto& e : routines_)
        if (e->id == id.id) return !e->dead;
    return false;
}

std::size_t World::routineCount() const {
    return std::size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->dead; }));
}

void World::resumeRoutines(WaitKind phase) {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = routines_[i].get();
        if (e->dead) continue;
        if (!e->owner) {  // owner destroyed
            e->dead = true;
            e->h.destroy();
            e->h = {};
            continue;
        }
        const RoutineWait& w = e->h.promise().wait;
        bool ready = false;
        switch (w.kind) {
        case WaitKind::FixedStep: ready = phase == WaitKind::FixedStep && fixedSteps_ > w.frame; break;
        case WaitKind::EndOfFrame: ready = phase == WaitKind::EndOfFrame; break;
        case WaitKind::NextFrame: ready = phase == WaitKind::Time && frameCount_ > w.frame; break;
        case WaitKind::Time: ready = phase == WaitKind::Time && frameCount_ > w.frame && time_ + kTimeEps >= w.due; break;
        case WaitKind::Realtime:
            ready = phase == WaitKind::Time && frameCount_ > w.frame && unscaledTime_ + kTimeEps >= w.due;
            break;
        case WaitKind::Until:
            ready = phase == WaitKind::Time && frameCount_ > w.frame && (!w.predicate || w.predicate());
            break;
        case WaitKind::Routine: ready = phase == WaitKind::Time && !routineRunning(RoutineId{w.routine}); break;
        case WaitKind::None: ready = phase == WaitKind::Time; break;
        }
        if (!ready || e->dead) continue;
        e->running = true;
        e->h.resume();
        e = routines_[i].get();  // the vector may have grown; the entry itself did not move
        e->running = false;
        if (e->dead || e->h.done()) {
            e->dead = true;
            e->h.destroy();
            e->h = {};
        }
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return e->dead && !e->running; });
}

// ---------------------------------------------------------------- named timers

void World::invoke(Component& target, const std::string& method, double delay, double period) {
    if (period == 0) {
        logError("InvokeRepeating " + method + ": the repeat period should be greater than zero; it runs once.");
        period = -1;
    }
    timers_.push_back({Ref<Component>(&target), &target, method, time() + std::max(0.0, delay), period});
}

void World::cancelInvoke(const Component& target, const std::string* method) {
    for (auto& t : timers_)
        if (t.targetRaw == &target && (!method || t.method == *method)) t.cancelled = true;
}

bool World::isInvoking(const Component& target, const std::string* method) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.targetRaw == &target && (!method || t.method == *method)) return true;
    return false;
}

// Fires every due timer, earliest first; a repeating timer fires once per elapsed period.
void World::runTimers() {
    for (int fired = 0; fired < 100000; ++fired) {
        Timer* next = nullptr;
        std::size_t nextIdx = 0;
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            Timer& t = timers_[i];
            if (t.cancelled) continue;
            if (!t.target) {
                t.cancelled = true;
                continue;
            }
            if (t.due <= time_ + kTimeEps && (!next || t.due < next->due)) {
                next = &t;
                nextIdx = i;
            }
        }
        if (!next) break;
        Ref<Component> target = next->target;
        std::string method = next->method;
        if (next->period > 0) next->due += next->period;
        else next->cancelled = true;
        (void)nextIdx;
        Value result;
        std::string err;
        if (!callMethod(*target, method, {}, result, err))
            logError("Trying to Invoke method: " + componentTypeName(*target) + "." + method +
                     " couldn't be called (" + err + ").");
    }
    std::erase_if(timers_, [](const Timer& t) { return t.cancelled; });
}

} // namespace engine

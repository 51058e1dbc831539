#pragma once
// The world: every live object, the clocks, routines and named timers, the scene registry and
// the engine services. `frame()` is the whole frame order, top to bottom.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Object.h"
#include "engine/Reflect.h"
#include "engine/Routine.h"

namespace engine {

class Store;
class Resources;

/// An engine service (physics, input, audio, ...): hooks into fixed points of the frame.
class Service {
public:
    virtual ~Service() = default;
    virtual void onFrameBegin() {}    ///< input latch
    virtual void onFixedStep() {}     ///< after every component's fixedUpdate
    virtual void onUpdate() {}        ///< after every component's update
    virtual void onLateUpdate() {}    ///< after lateUpdate
    virtual void onRender() {}        ///< window only
    virtual void onFrameEnd() {}      ///< after destruction
    virtual void onSceneUnloaded() {} ///< after a scene's objects were destroyed
    World* world = nullptr;
};

/// Services register a factory once; every world builds one of each, in registration order.
namespace services {
using Factory = std::function<std::unique_ptr<Service>()>;
/// A small number for each service type a world is asked for: `service<S>()` answers from an
/// array indexed by it instead of a map keyed by type names.
std::size_t nextSlot();
template <class S> std::size_t slotOf() {
    static const std::size_t slot = nextSlot();
    return slot;
}
void registerFactory(std::type_index type, int order, Factory f);
} // namespace services

#define RR_REGISTER_SERVICE(T, ORDER)                                                                                  \
    static const bool RR_CONCAT(rr_service_, __COUNTER__) =                                                            \
        (::engine::services::registerFactory(typeid(T), ORDER, [] { return std::make_unique<T>(); }), true);

struct SceneEntry {
    int buildIndex = -1;
    std::string name;
    std::filesystem::path file;
};

/// Build index ↔ scene name ↔ scene file.
class SceneRegistry {
public:
    /// Registers (or replaces) a scene; a negative index takes the next free one.
    int add(const std::string& name, const std::filesystem::path& file, int buildIndex = -1);
    const SceneEntry* byName(const std::string& name) const;
    const SceneEntry* byIndex(int index) const;
    const std::vector<SceneEntry>& all() const { return scenes_; }
    /// Reads content/scenes/scenes.json: [{"name":..., "file":...}, ...] in build order.
    bool loadIndex(const std::filesystem::path& indexFile);

private:
    std::vector<SceneEntry> scenes_;
};

/// A scene builder: fills the world from a scene file. The scene loader installs one.
using SceneBuilder = std::function<bool(World&, const SceneEntry&, std::string& err)>;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world in use (set by the most recent constructor still alive).
    static World* current();

    // ---- objects
    /// A new active object at the root (or under `parent`); components added later.
    GameObject* createObject(const std::string& name, GameObject* parent = nullptr);
    /// Loaders build a whole file or template before any component is created: between
    /// beginBuild and endBuild nothing awakes; endBuild creates and enables the built roots in
    /// hierarchy order, abortBuild removes them without a trace.
    void beginBuild();
    void endBuild(const std::vector<GameObject*>& builtRoots);
    void abortBuild(const std::vector<GameObject*>& builtRoots);
    bool building() const { return buildDepth_ > 0; }
    /// Removes the object (and its children) at the end of the frame.
    void destroy(GameObject* go);
    void destroy(Component* c);
    /// Removes at once (tests, loaders undoing a failed build).
    void destroyImmediate(GameObject* go);
    void dontDestroyOnLoad(GameObject* go);

    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Active objects only, in hierarchy order.
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    GameObject* find(const std::string& name) const;
    /// Every active object with the name ("/A/B": that object, when active).
    std::vector<GameObject*> findAll(const std::string& name) const;
    /// "/A/B" from a root, inactive objects included; first match in hierarchy order.
    GameObject* findPath(const std::string& path) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// Calls f for every object in hierarchy order (inactive ones too).
    void forEachObject(const std::function<void(GameObject&)>& f) const;
    std::size_t objectCount() const { return objects_.size(); }

    /// Copies a live object and its hierarchy (reflected fields copied, references into the copied
    /// hierarchy remapped). The copy is named "<name>(Clone)".
    GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

    // ---- messages by method name
    /// Calls `method` on every component of `go` that has it. With `requireReceiver`, a missing
    /// receiver is reported on the error log. Returns whether some component took it.
    bool sendMessage(GameObject* go, const std::string& method, const std::optional<Value>& arg = std::nullopt,
                     bool requireReceiver = false);
    bool broadcastMessage(GameObject* go, const std::string& method,
                          const std::optional<Value>& arg = std::nullopt, bool requireReceiver = false);

    // ---- time
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double fixedDeltaTime() const { return fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    double timeScale() const { return timeScale_; }
    void setTimeScale(double s);
    uint64_t frameCount() const { return frameCount_; }
    uint64_t fixedStepCount() const { return fixedSteps_; }
    bool inFixedStep() const { return inFixedStep_; }
    /// Bumped whenever any object's pose may have changed (lets caches skip a scan of every object).
    uint64_t poseEpoch() const { return poseEpoch_; }
    /// Bumped whenever any object gets a new parent.
    uint64_t parentEpoch() const { return parentEpoch_; }
    /// Bumped when an object that asked for it (GameObject::watchPose) may have moved.
    uint64_t watchedPoseEpoch() const { return watchedPoseEpoch_; }
    /// Bumped whenever objects are destroyed.
    uint64_t destroyEpoch() const { return destroyEpoch_; }
    /// Objects with registered colliders whose pose may have changed since the physics last
    /// looked (each listed once; the physics empties the list).
    std::vector<GameObject*>& movedColliderOwners() { return movedColliderOwners_; }

    /// One frame of `realDelta` seconds of real time. The whole frame order is here.
    void frame(double realDelta);
    /// Headless: `n` frames of exactly 1/60 s.
    void runFrames(int n);
    static constexpr double kHeadlessFrame = 1.0 / 60.0;

    // ---- scenes
    SceneRegistry& scenes() { return scenes_; }
    void setSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
    /// Requests a load: at the end of this frame the old scene is unloaded and the load
    /// recorded; the new scene is built (created and enabled) at the start of the next frame,
    /// so nothing of it runs in the frame that asked for it.
    void loadScene(const std::string& name);
    void loadScene(int buildIndex);
    /// Loads at once (between frames): destroys every object that does not survive loads, then
    /// builds the scene. False, with the reason, when the scene is unknown or its file fails.
    bool loadSceneNow(const SceneEntry& entry, std::string& err);
    /// The same, built by `builder` instead of the installed scene builder (a caller that has
    /// read the file already).
    bool loadSceneNow(const SceneEntry& entry, std::string& err, const SceneBuilder& builder);
    /// True between the end of a frame that loaded a scene and the next frame, which builds it.
    bool sceneBuildPending() const { return sceneToBuild_.has_value(); }
    const std::string& activeSceneName() const { return activeScene_.name; }
    int activeSceneIndex() const { return activeScene_.buildIndex; }
    /// Names of scenes loaded since the last call (for the `services` command).
    std::vector<std::string> takeLoadedScenes();

    // ---- widgets
    /// Bumped by every change that can move, show, hide, add or remove something under a
    /// canvas: the event system lays out again only when it moved on.
    uint64_t uiVersion() const { return uiVersion_; }
    void touchUI() { ++uiVersion_; }

    // ---- services
    template <class S> S* service() const;
    Store& store();
    void setStore(std::shared_ptr<Store> s) { store_ = std::move(s); }
    Resources& resources() { return *resources_; }
    /// Data folder, content folder, and where the game's own screenshots go.
    std::filesystem::path dataFolder;
    std::filesystem::path contentFolder;
    std::filesystem::path screenshotFolder;

    // ---- routines and timers (used by Component)
    RoutineId startRoutine(Component& owner, Routine r);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Component& owner);
    bool routineRunning(RoutineId id) const;
    std::size_t routineCount() const;
    void invoke(Component& target, const std::string& method, double delay, double period);
    void cancelInvoke(const Component& target, const std::string* method);
    bool isInvoking(const Component& target, const std::string* method) const;

private:
    friend class GameObject;
    friend class Component;
    struct RoutineEntry;
    struct Timer;

    GameObject* newObject(const std::string& name, GameObject* parent);
    /// Calls f (returning true to stop) for `list` and the objects under it in hierarchy order,
    /// without inactive subtrees unless `includeInactive`; true when f stopped the walk.
    template <class F> static bool walkObjects(const std::vector<GameObject*>& list, bool includeInactive, F& f);
    void onAttached(Component& c);
    /// Marks an object and everything under it as part of a widget tree.
    static void markUITree(GameObject& go);
    /// Works the mark out again for a re-parented object and everything under it.
    static void placeInUITree(GameObject& go, bool underCanvas);
    void setActiveRecursive(GameObject& go, bool nowActive);
    void awakeAndEnable(GameObject& go);
    void awakeComponent(Component& c);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void runStarts();
    void resumeRoutines(WaitKind phase);
    void runTimers();
    void flushDestroyed();
    void eraseObject(GameObject* go);
    void eraseObjects(const std::vector<GameObject*>& tops);
    void unloadForSceneChange();
    void unloadScene(const SceneEntry& entry);
    bool buildScene(const SceneEntry& entry, std::string& err, const SceneBuilder& builder);
    void forEachService(void (Service::*hook)());

    /// The enabled components of one per-frame phase, in creation order. Leaving marks a hole
    /// (compacted after a pass, or when holes are many) so that a pass in progress keeps its
    /// place and bulk removals stay linear; a component that comes back refills its own hole.
    struct PhaseList {
        struct Slot {
            uint64_t serial;
            Component* c;
        };
        std::vector<Slot> slots;
        std::size_t holes = 0;
        std::size_t cursor = 0; // the slot a pass is at
        bool passing = false;
        void add(Component& c);
        void remove(Component& c);
        void compact();
    };
    template <class F> void runPhase(PhaseList& list, F&& f);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    uint64_t nextComponentSerial_ = 1;
    PhaseList fixedList_, updateList_, lateList_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<Timer> timers_;
    uint64_t nextRoutineId_ = 1;
    std::vector<std::unique_ptr<Service>> services_;
    std::map<std::type_index, Service*> serviceByType_;
    // What each slot's service type found in serviceByType_ (services are fixed once built).
    struct ServiceSlot {
        bool known = false;
        Service* service = nullptr;
    };
    mutable std::vector<ServiceSlot> serviceSlots_;
    Service* findService(const std::type_info& type, std::size_t slot) const;
    std::shared_ptr<Store> store_;
    std::unique_ptr<Resources> resources_;
    SceneRegistry scenes_;
    SceneBuilder sceneBuilder_;
    SceneEntry activeScene_;
    std::optional<SceneEntry> pendingLoad_;
    std::optional<SceneEntry> sceneToBuild_; ///< unloaded for at the end of a frame, built at the next
    std::vector<std::string> loadedScenes_;
    World* previousCurrent_ = nullptr;

    double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double fixedDeltaTime_ = 0.02, fixedTime_ = 0, fixedAccumulator_ = 0, timeScale_ = 1;
    uint64_t frameCount_ = 0, fixedSteps_ = 0;
    uint64_t poseEpoch_ = 0, parentEpoch_ = 0;
    uint64_t uiVersion_ = 0;
    uint64_t watchedPoseEpoch_ = 0, destroyEpoch_ = 0;
    std::vector<GameObject*> movedColliderOwners_;
    bool inFixedStep_ = false;
    int buildDepth_ = 0;
};

template <class S>
S* World::service() const {
    const std::size_t slot = services::slotOf<S>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot].known) return static_cast<S*>(serviceSlots_[slot].service);
    return static_cast<S*>(findService(typeid(S), slot));
}

template <class F> bool World::walkObjects(const std::vector<GameObject*>& list, bool includeInactive, F& f) {
    for (GameObject* g : list) {
        // Under an inactive object nothing is active in hierarchy.
        if (!includeInactive && !g->activeSelf()) continue;
        if (f(*g) || walkObjects(g->children(), includeInactive, f)) return true;
    }
    return false;
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    auto first = [&](GameObject& g) { return (found = g.getComponent<T>()) != nullptr; };
    walkObjects(roots_, includeInactive, first);
    return found;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    auto all = [&](GameObject& g) {
        for (auto& c : g.components())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return false;
    };
    walkObjects(roots_, includeInactive, all);
    return out;
}

} // namespace engine

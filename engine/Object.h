#pragma once
// Scene objects and components. A GameObject has a name, a tag, an active flag, a parent and
// ordered children, a transform and components. Components are created (awake) the first time
// their object is active in hierarchy, are enabled and disabled with it, start once before
// their first step, and then receive fixed steps, updates and trigger reports.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class World;
class GameObject;
class Component;
class Collider;
struct TypeInfo;
class Canvas;
class CanvasGroup;
class RectTransform;
class Graphic;
class ScrollRect;
class Selectable;
struct IPointerEnterHandler;
struct IPointerExitHandler;
struct IPointerDownHandler;
struct IPointerUpHandler;
struct IPointerClickHandler;
struct IBeginDragHandler;
struct IDragHandler;
struct IDropHandler;
struct IScrollHandler;
struct Value;
template <class T> class Binder;
struct Collision;
class Routine;
struct RoutineId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// The per-frame calls a component type takes part in, known from which lifecycle methods the
/// type overrides: the world and the physics skip components that would only get empty calls.
namespace phases {
/// Trigger and Collision stand for the enter and exit reports; the stays, sent every step, have
/// their own bits.
enum : uint8_t {
    FixedUpdate = 1,
    Update = 2,
    LateUpdate = 4,
    Trigger = 8,
    Collision = 16,
    TriggerStay = 32,
    CollisionStay = 64,
    All = 127
};
} // namespace phases

/// The widget roles a component type plays, known from the type: the layout and hit tests read
/// them instead of casting.
namespace uiroles {
enum : uint8_t {
    Canvas = 1,
    CanvasGroup = 2,
    RectTransform = 4,
    Graphic = 8,
    ScrollRect = 16,
    Selectable = 32,
    PointerHandler = 64, ///< implements any pointer handler interface
};
} // namespace uiroles

/// The common base of every component type.
class Component : public Object {
public:
    using Super = void;
    static const char* staticTypeName() { return "Component"; }
    virtual const TypeInfo& typeInfo() const;
    static void bind(Binder<Component>& b);

    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Active and enabled: its object is active in hierarchy and the component itself is enabled.
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    /// The phases bits of this component's type (every bit for a type that is not registered).
    uint8_t phases() const { return phases_; }
    /// The uiroles bits of this component's type.
    uint8_t uiRoles() const { return uiRoles_; }

    // Lifecycle, called by the engine.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    /// A pointer press on this object's collider.
    virtual void onMouseDown() {}
    virtual void onMouseUp() {}
    /// Called once after a live copy of this component received every reflected field.
    virtual void onCopied(const Component& /*original*/) {}

    // Routines (coroutines owned by this component).
    RoutineId startRoutine(Routine r);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Named timers: call a reflected method of this component by name after a delay.
    void invoke(const std::string& method, double delay);
    void invokeRepeating(const std::string& method, double first, double period);
    void cancelInvoke(const std::string& method);
    void cancelInvoke();
    bool isInvoking(const std::string& method) const;
    bool isInvoking() const;

    // Shorthands forwarding to the object.
    template <class T> T* getComponent() const;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable delivered and not yet matched by onDisable
    bool destroyRequested_ = false;
    uint8_t phases_ = phases::All;
    uint8_t uiRoles_ = 0;
    uint64_t serial_ = 0; // creation order: the order of every per-frame pass
};

template <class Sig> using ComponentMethod = Sig Component::*;

/// Which of the per-frame methods T (or a base between it and Component) overrides. A method
/// that cannot be named from here (private, or overloaded) counts as overridden.
template <class T> constexpr uint8_t phasesOf() {
    uint8_t p = 0;
#define RR_PHASE_PROBE(FN, SIG, BIT)                                                                         \
    if ([] {                                                                                                 \
            if constexpr (requires { &T::FN; }) return !std::is_same_v<decltype(&T::FN), ComponentMethod<SIG>>; \
            else return true;                                                                                \
        }())                                                                                                 \
        p |= BIT;
    RR_PHASE_PROBE(fixedUpdate, void(), phases::FixedUpdate)
    RR_PHASE_PROBE(update, void(), phases::Update)
    RR_PHASE_PROBE(lateUpdate, void(), phases::LateUpdate)
    RR_PHASE_PROBE(onTriggerEnter, void(Collider&), phases::Trigger)
    RR_PHASE_PROBE(onTriggerStay, void(Collider&), phases::TriggerStay)
    RR_PHASE_PROBE(onTriggerExit, void(Collider&), phases::Trigger)
    RR_PHASE_PROBE(onCollisionEnter, void(const Collision&), phases::Collision)
    RR_PHASE_PROBE(onCollisionStay, void(const Collision&), phases::CollisionStay)
    RR_PHASE_PROBE(onCollisionExit, void(const Collision&), phases::Collision)
#undef RR_PHASE_PROBE
    return p;
}

/// The uiroles bits of T. A base class that is only declared here cannot be a base of T: a
/// complete type's bases are complete wherever it is.
template <class T> constexpr uint8_t uiRolesOf() {
    uint8_t r = 0;
    if constexpr (std::is_base_of_v<Canvas, T>) r |= uiroles::Canvas;
    if constexpr (std::is_base_of_v<CanvasGroup, T>) r |= uiroles::CanvasGroup;
    if constexpr (std::is_base_of_v<RectTransform, T>) r |= uiroles::RectTransform;
    if constexpr (std::is_base_of_v<Graphic, T>) r |= uiroles::Graphic;
    if constexpr (std::is_base_of_v<ScrollRect, T>) r |= uiroles::ScrollRect;
    if constexpr (std::is_base_of_v<Selectable, T>) r |= uiroles::Selectable;
    if constexpr (std::is_base_of_v<IPointerEnterHandler, T> || std::is_base_of_v<IPointerExitHandler, T> ||
                  std::is_base_of_v<IPointerDownHandler, T> || std::is_base_of_v<IPointerUpHandler, T> ||
                  std::is_base_of_v<IPointerClickHandler, T> || std::is_base_of_v<IBeginDragHandler, T> ||
                  std::is_base_of_v<IDragHandler, T> || std::is_base_of_v<IDropHandler, T> ||
                  std::is_base_of_v<IScrollHandler, T>)
        r |= uiroles::PointerHandler;
    return r;
}
/// The same worked out from a live component (a type not registered under its own name).
uint8_t uiRolesByCast(const Component& c);

class GameObject final : public Object {
public:
    static const char* staticTypeName() { return "GameObject"; }
    ~GameObject() override;

    World& world() const { return *world_; }

    std::string name;
    std::string tag = "Untagged";
    bool compareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool destroyRequested() const { return destroyRequested_; }
    bool surviveLoads() const;
    /// Has a canvas or lies under one, so its changes reach the layout (kept when a canvas goes
    /// away; worked out again when the object is re-parented).
    bool inUITree() const { return uiTree_; }

    // Hierarchy.
    GameObject* parent() const { return parent_; }
    GameObject* root();
    const std::vector<GameObject*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// Re-parents the object; with `worldPositionStays` its world pose is kept.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    /// A descendant by relative path of names ("a/b"), inactive ones included.
    GameObject* find(std::string_view path) const;
    bool isChildOf(const GameObject* ancestor) const;
    /// "/Root/Child/..." from the scene root.
    std::string path() const;

    // Transform.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; markMoved(); }
    Quat localRotation() const { return localRot_; }
    void setLocalRotation(Quat q) { localRot_ = q.normalized(); markMoved(); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; markMoved(); }
    Vec3 localEulerAngles() const { return localRot_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    /// setPosition then setRotation in one change; nothing changes (no pose version bumped) when
    /// the object already stands exactly so.
    void setPositionAndRotation(Vec3 p, Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    void translate(Vec3 delta) { setPosition(position() + delta); }
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRot_ * Quat::euler(eulerDegrees)); }
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    /// Bumped whenever this object's or an ancestor's pose may have changed.
    uint64_t poseVersion() const { return poseVersion_; }
    /// From now on a change of this object's pose also bumps World::watchedPoseEpoch(), so a
    /// cache over many still objects can tell at once that none of them moved.
    void watchPose() { poseWatched_ = true; }

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Every uiroles bit some component of this object holds (lets per-frame UI walks skip objects).
    uint8_t componentUIRoles() const { return componentRoles_; }
    template <class T, class... Args> T* addComponent(Args&&... args);
    /// Adds a registered component type by name; nullptr (with a log line) when unknown.
    Component* addComponent(std::string_view typeName);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    /// By registered type name (its own type or a base type).
    Component* getComponent(std::string_view typeName) const;
    /// Changes whenever a component is added to or removed from this object; no two objects (nor
    /// two states of one) share a value, so a remembered lookup keyed on it is never stale.
    uint64_t componentStamp() const { return componentStamp_; }

private:
    friend class World;
    friend class Component;
    friend class Physics;
    explicit GameObject(World& w);
    Component* attach(std::unique_ptr<Component> c);
    void markMoved();
    template <class F> void visit(bool includeInactive, F&& f) const;

    void restamp();

    World* world_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPos_{};
    Quat localRot_{};
    Vec3 localScale_{1, 1, 1};
    uint64_t poseVersion_ = 0;
    uint64_t componentStamp_ = 0;
    uint32_t colliderRefs_ = 0; // colliders of this object registered with the physics
    bool moveNoted_ = false;    // listed in the world's moved collider owners
    bool uiTree_ = false;       // see inUITree()
    uint8_t componentRoles_ = 0; // see componentUIRoles()
    bool poseWatched_ = false;   // see watchPose()
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    bool surviveLoads_ = false;
};

// ---- templates ----

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    return static_cast<T*>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class F>
void GameObject::visit(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeInHierarchy()) return;
    f(*this);
    for (auto* ch : children_)
        if (includeInactive || ch->activeSelf()) ch->visit(includeInactive, f);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    visit(includeInactive, [&](const GameObject& g) {
        if (!found) found = g.getComponent<T>();
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    visit(includeInactive, [&](const GameObject& g) {
        for (auto* t : g.getComponents<T>()) out.push_back(t);
    });
    return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

/// getComponent<T>() of an object, looked up again only once that object's components changed
/// (or another object is asked): for lookups made every step.
template <class T> class ComponentLookup {
public:
    T* get(const GameObject& go) {
        if (go.componentStamp() != stamp_) {
            found_ = go.getComponent<T>();
            stamp_ = go.componentStamp();
        }
        return found_;
    }

private:
    uint64_t stamp_ = 0; // 0: nothing looked up yet (objects start at 1)
    T* found_ = nullptr;
};

} // namespace engine

/*
 * Implements components and the tree of game objects that own them, and keeps the World informed
 * of what changes. Components forward routines and timed calls to the World through their owner.
 * Objects store their pose relative to the parent and work out world values by walking the parent
 * links. Changes reach the World as calls or raised counters: activity through setActiveRecursive,
 * poses through markMoved, widget changes through touchUI.
 */
#include "engine/Object.h"

#include <bit>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/World.h"

namespace engine {

// ---------------------------------------------------------------- Component

void Component::bind(Binder<Component>& b) {
    b.property<bool>(
        "enabled", [](const Component& c) { return c.enabled(); }, [](Component& c, const bool& on) { c.setEnabled(on); });
}
RR_REGISTER(Component)

const TypeInfo& Component::typeInfo() const { return typeInfoOf<Component>(); }

Component::~Component() = default;

// Needs an owner, so it must not be called before attach() has set one; setEnabled and
// isActiveAndEnabled test owner_ for that reason.
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the World is told, so code run by that call already reads the new state.
    enabled_ = on;
    if (owner_ && owner_->uiTree_) world().touchUI();
    // Before awakening, under an inactive object or during destruction, the change stays a stored
    // flag and the World is not asked to enable or disable anything.
    if (!owner_ || !awoken_ || !owner_->activeInHierarchy() || destroyRequested_) return;
    if (on) world().enableComponent(*this);
    else world().disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

RoutineId Component::startRoutine(Routine r) { return world().startRoutine(*this, std::move(r)); }
void Component::stopRoutine(RoutineId id) { world().stopRoutine(id); }
void Component::stopAllRoutines() { world().stopRoutinesOf(*this); }

// The -1 fills the place of the period that invokeRepeating passes.
void Component::invoke(const std::string& method, double delay) { world().invoke(*this, method, delay, -1); }
void Component::invokeRepeating(const std::string& method, double first, double period) {
    world().invoke(*this, method, first, period);
}
void Component::cancelInvoke(const std::string& method) { world().cancelInvoke(*this, &method); }
void Component::cancelInvoke() { world().cancelInvoke(*this, nullptr); }
bool Component::isInvoking(const std::string& method) const { return world().isInvoking(*this, &method); }
bool Component::isInvoking() const { return world().isInvoking(*this, nullptr); }

// ---------------------------------------------------------------- GameObject

namespace {
uint64_t g_lastComponentStamp = 0; // process-wide: stamps are never reused
} // namespace

GameObject::GameObject(World& w) : world_(&w) { restamp(); }

// Lookups made while the components go (from their destructors) must not be answered from memory.
GameObject::~GameObject() { restamp(); }

// Incrementing first means 0 is not handed out as a stamp. A differing stamp tells the holder of
// an earlier one that the component list may have changed.
void GameObject::restamp() { componentStamp_ = ++g_lastComponentStamp; }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Under an inactive parent the object stays inactive in the hierarchy whatever its own flag
    // says, so the flag is stored and the World has nothing to switch.
    bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (parentActive && !destroyRequested_) world_->setActiveRecursive(*this, active);
}

bool GameObject::surviveLoads() const {
    // One marked ancestor is enough to keep the whole branch below it.
    for (const GameObject* g = this; g; g = g->parent_)
        if (g->surviveLoads_) return true;
    return false;
}

GameObject* GameObject::root() {
    GameObject* g = this;
    while (g->parent_) g = g->parent_;
    return g;
}

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == this) return int(i);
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    // Removed before inserting, so the index counts positions among the other siblings: in A, B,
    // C, moving A to 1 gives B, A, C. Clamping sends -5 to the front and 99 to the end.
    std::erase(list, this);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
    // Drawing order follows the hierarchy; a root's place can reorder whole canvases.
    world_->touchUI();
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Starts at newParent itself, so an object cannot become its own parent either. A cycle would
    // make the upward walks here endless.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            logError("setParent: " + name + " cannot become a child of its own descendant");
            return;
        }
    // The world pose and activity depend on parent_, so they must be read before the links change.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = activeInHierarchy();

    auto& oldList = parent_ ? parent_->children_ : world_->roots_;
    std::erase(oldList, this);
    parent_ = newParent;
    ++world_->parentEpoch_;
    (parent_ ? parent_->children_ : world_->roots_).push_back(this);
    if (uiTree_) world_->touchUI(); // leaves a widget tree
    World::placeInUITree(*this, parent_ && parent_->uiTree_);

    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // Divides out the new parent's scale: world scale 2 under a parent of scale 4 is stored as
        // 0.5. On an axis where the parent's scale is 0 the world value is stored undivided.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Even with unchanged local values, the new parent can change the world pose of this object
    // and its descendants.
    markMoved();
    bool nowActive = activeInHierarchy();
    // Reparenting can change activity through the new ancestors alone, without setActive being
    // called.
    if (wasActive != nowActive && activeSelf_ && !destroyRequested_) world_->setActiveRecursive(*this, nowActive);
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    // Each segment names a direct child, inactive ones included, and the first of equal names wins
    // without trying the others. An empty path returns this object. A leading slash makes an empty
    // first segment, so a string from path() does not work here unchanged.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name == seg) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

// An object counts as a child of itself; a null ancestor gives false.
bool GameObject::isChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

std::string GameObject::path() const {
    std::string p;
    // Each name is put in front, so Panel under root Canvas gives "/Canvas/Panel".
    for (const GameObject* g = this; g; g = g->parent_) p = "/" + g->name + p;
    return p;
}

void GameObject::markMoved() {
    ++poseVersion_;
    ++world_->poseEpoch_;
    if (uiTree_) world_->touchUI();
    if (poseWatched_) ++world_->watchedPoseEpoch_;
    // moveNoted_ keeps an object from being queued again while its earlier move is still noted.
    if (colliderRefs_ && !moveNoted_) {
        moveNoted_ = true;
        world_->movedColliderOwners_.push_back(this);
    }
    // World poses are composed from the ancestors, so a move here moves the whole subtree.
    for (auto* c : children_) c->markMoved();
}

Vec3 GameObject::position() const {
    if (!parent_) return localPos_;
    return parent_->transformPoint(localPos_);
}

void GameObject::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

Quat GameObject::rotation() const {
    Quat q = localRot_;
    // Each parent multiplies on the left, since its rotation acts after those below it.
    for (const GameObject* g = parent_; g; g = g->parent_) q = g->localRot_ * q;
    return q;
}

// Solves parent * local = q for local, hence the inverse on the left.
void GameObject::setRotation(Quat q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

namespace {
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
} // namespace

void GameObject::setPositionAndRotation(Vec3 p, Quat q) {
    const Vec3 lp = parent_ ? parent_->inverseTransformPoint(p) : p;
    // Normalised before comparing, so the comparison is with the value that would be stored. An
    // unchanged pose skips markMoved and raises no counters.
    const Quat lr = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    // Bit for bit: -0 and 0 differ in what later arithmetic makes of them.
    if (sameBits(lp.x, localPos_.x) && sameBits(lp.y, localPos_.y) && sameBits(lp.z, localPos_.z) &&
        sameBits(lr.x, localRot_.x) && sameBits(lr.y, localRot_.y) && sameBits(lr.z, localRot_.z) &&
        sameBits(lr.w, localRot_.w))
        return;
    localPos_ = lp;
    localRot_ = lr;
    markMoved();
}

// Multiplies scales per axis and ignores rotations between the levels, so below a rotated object
// with an uneven parent scale the result is an approximation.
Vec3 GameObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* g = parent_; g; g = g->parent_) s = scale(s, g->localScale_);
    return s;
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    Vec3 p = local;
    // Each level scales, then rotates, then moves. With scale 2, 90 degrees about y and position
    // (0, 0, 5), the point (1, 0, 0) becomes (2, 0, 0), (0, 0, -2) and finally (0, 0, 3).
    for (const GameObject* g = this; g; g = g->parent_) p = g->localPos_ + g->localRot_ * scale(g->localScale_, p);
    return p;
}

Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    // Recursion undoes the outermost ancestor first, then each level reverses transformPoint:
    // move, rotation, scale. A zero scale cannot be undone, so that axis is left undivided.
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = localRot_.inverse() * (p - localPos_);
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

void GameObject::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (d.sqrMagnitude() > 0) setRotation(Quat::lookRotation(d, worldUp));
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // The owner is set first because world() and name() read it, and the list and stamp are up to
    // date before onAttached runs. The object owns the component; the returned pointer does not.
    raw->owner_ = this;
    components_.push_back(std::move(c));
    restamp();
    world_->onAttached(*raw);
    return raw;
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* t = types::find(typeName);
    // A known type without a create function is refused like an unknown one: logged, with null
    // returned.
    if (!t || !t->create) {
        logError("addComponent: unknown component type '" + std::string(typeName) + "' on " + path());
        return nullptr;
    }
    return attach(t->create());
}

Component* GameObject::getComponent(std::string_view typeName) const {
    // Returns the first match in list order; attach() appends, so earlier components come first.
    for (auto& c : components_)
        if (c->typeInfo().isA(typeName)) return c.get();
    return nullptr;
}

} // namespace engine

/*
 * Builds, wakes, searches, copies and tears down a tree of objects, each owning its components.
 * Objects are held in one owning list, while roots, children, queues and phase lists keep raw
 * pointers that removal must purge before memory is freed. Attaching gives a component its serial
 * and phases, and unless a build is open it is then woken and enabled, which puts it in the
 * per-phase lists. Destroy requests only queue up until flushDestroyed runs, and eraseObjects does
 * the removal of whole subtrees. Copies go through the same build bracket, so their callbacks wait
 * until every field is set.
 */
#include "engine/World.h"

#include <algorithm>
#include <set>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Reflect.h"
#include "engine/Resources.h"
#include "engine/Store.h"
#include "engine/WorldDetail.h"

// The world's objects: creation, activation, destruction, finding and copies.
namespace engine {

namespace {
// The most recently constructed world. Each world remembers its predecessor and puts it back on
// destruction if it is still the current one.
World* g_current = nullptr;

struct ServiceFactoryEntry {
    std::type_index type;
    int order;
    services::Factory make;
};
// A function-local static is built on first use, so registration works even from static
// initializers in other source files, whatever order those run in.
std::vector<ServiceFactoryEntry>& factories() {
    static std::vector<ServiceFactoryEntry> f;
    return f;
}
} // namespace

void services::registerFactory(std::type_index type, int order, Factory f) {
    factories().push_back({type, order, std::move(f)});
}

// Slot numbers are process-wide while each world has its own slot table, so findService grows that
// table on demand.
std::size_t services::nextSlot() {
    static std::size_t next = 0;
    return next++;
}

// Looks the service up by type and stores the answer in the caller's slot. A miss is stored too,
// as a null pointer with the flag set, so "looked up, not there" differs from "not looked up yet".
Service* World::findService(const std::type_info& type, std::size_t slot) const {
    auto it = serviceByType_.find(type);
    Service* s = it == serviceByType_.end() ? nullptr : it->second;
    if (slot >= serviceSlots_.size()) serviceSlots_.resize(slot + 1);
    serviceSlots_[slot] = {true, s};
    return s;
}

// ---------------------------------------------------------------- world

World::World() : resources_(std::make_unique<Resources>()) {
    // Set before any factory runs, so code called from a factory already sees this world as
    // current.
    previousCurrent_ = g_current;
    g_current = this;
    // Sorting works on a copy, leaving the registration list as it was for the next world. The
    // stable sort keeps registration order among equals: orders 5, 0, 5 run as the second, the
    // first, then the third.
    auto f = factories();
    std::stable_sort(f.begin(), f.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& e : f) {
        auto s = e.make();
        // Assigned only after the factory returns, so a service's constructor cannot use this
        // member yet.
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
    // Services go after the objects, so code that runs while components are torn down can still
    // reach them.
    services_.clear();
    if (g_current == this) g_current = previousCurrent_;
}

World* World::current() { return g_current; }

Store& World::store() {
    if (!store_) store_ = std::make_shared<Store>(); // in memory until a file store is set
    return *store_;
}

// The object is linked under its parent or the roots by raw pointer, while objects_ owns it. A new
// child of a UI object joins the UI tree at once, without a canvas of its own.
GameObject* World::newObject(const std::string& name, GameObject* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(*this));
    GameObject* raw = go.get();
    raw->name = name;
    raw->parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(raw);
    if (parent && parent->uiTree_) {
        raw->uiTree_ = true;
        touchUI();
    }
    objects_.push_back(std::move(go));
    return raw;
}

GameObject* World::createObject(const std::string& name, GameObject* parent) { return newObject(name, parent); }

// Builds nest. While the depth is above zero, attached components are neither woken nor enabled,
// so a half-built tree hears no callbacks.
void World::beginBuild() { ++buildDepth_; }

// Only the outermost call wakes anything, and only the roots given to that call. Roots passed to
// an inner endBuild are ignored, so the outer caller has to list them or an ancestor of them.
void World::endBuild(const std::vector<GameObject*>& builtRoots) {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ > 0) return;
    for (auto* r : builtRoots)
        if (r && r->activeInHierarchy()) awakeAndEnable(*r);
}

// Drops the objects of a failed build. Components that were never woken or enabled get no
// onDisable or onDestroy, because both depend on flags set during waking and enabling.
void World::abortBuild(const std::vector<GameObject*>& builtRoots) {
    if (buildDepth_ > 0) --buildDepth_;
    std::vector<GameObject*> tops;
    for (auto* r : builtRoots)
        if (r) tops.push_back(r);
    eraseObjects(tops);
}

void World::onAttached(Component& c) {
    // Serials only grow, and the phase lists sort by them, so components run in attach order
    // however often they are disabled and enabled again.
    c.serial_ = nextComponentSerial_++;
    // A type registered under its own C++ type knows its phases; any other subclass takes all.
    const TypeInfo& t = c.typeInfo();
    const bool ownType = t.cppType && *t.cppType == typeid(c);
    c.phases_ = ownType ? t.phases : uint8_t(phases::All);
    c.uiRoles_ = ownType ? t.uiRoles : uiRolesByCast(c);
    // The owner keeps the union of its components' roles. It is set before the canvas check below,
    // which may pull the whole subtree into the UI tree.
    c.owner_->componentRoles_ |= c.uiRoles_;
    if (c.uiRoles_ & uiroles::Canvas) markUITree(*c.owner_);
    if (c.owner_->uiTree_) touchUI();
    if (buildDepth_ == 0 && c.owner_->activeInHierarchy()) {
        awakeComponent(c);
        if (c.enabled_) enableComponent(c);
    }
}

// Only ever sets the flag, which suits a canvas being added. Clearing it takes placeInUITree,
// which works the flag out afresh.
void World::markUITree(GameObject& go) {
    go.uiTree_ = true;
    for (GameObject* ch : go.children_) markUITree(*ch);
}

// An object is in the UI tree if something above it is, or if it holds a canvas itself. The result
// is passed down, so a canvas halfway down marks its own subtree and leaves its siblings alone.
void World::placeInUITree(GameObject& go, bool underCanvas) {
    bool canvas = false;
    for (auto& c : go.components_) canvas = canvas || (c->uiRoles_ & uiroles::Canvas);
    go.uiTree_ = underCanvas || canvas;
    for (GameObject* ch : go.children_) placeInUITree(*ch, go.uiTree_);
}

void World::awakeComponent(Component& c) {
    if (c.awoken_) return;
    // Set before the callback, so an awake() that leads back here does not run a second time.
    c.awoken_ = true;
    c.awake();
}

// The flag and the phase lists are updated before onEnable, so a callback that disables its own
// component finds it listed and takes it out properly. A component already marked for destruction
// is refused.
void World::enableComponent(Component& c) {
    if (c.enabledCalled_ || c.destroyRequested_) return;
    c.enabledCalled_ = true;
    if (c.phases_ & phases::FixedUpdate) fixedList_.add(c);
    if (c.phases_ & phases::Update) updateList_.add(c);
    if (c.phases_ & phases::LateUpdate) lateList_.add(c);
    if (!c.started_) pendingStart_.push_back(&c);
    c.onEnable();
}

void World::disableComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    if (c.phases_ & phases::FixedUpdate) fixedList_.remove(c);
    if (c.phases_ & phases::Update) updateList_.remove(c);
    if (c.phases_ & phases::LateUpdate) lateList_.remove(c);
    c.onDisable();
}

// ---------------------------------------------------------------- per-phase lists

void World::PhaseList::add(Component& c) {
    auto it = std::lower_bound(slots.begin(), slots.end(), c.serial_,
                               [](const Slot& s, uint64_t serial) { return s.serial < serial; });
    // Slots keep their serial after removal, so a component enabled again finds its old place here
    // and nothing has to shift.
    if (it != slots.end() && it->serial == c.serial_) { // its own hole
        if (!it->c) --holes;
        it->c = &c;
        return;
    }
    const std::size_t at = std::size_t(it - slots.begin());
    // Example: with serials 3, 7, 9 and the cursor at index 1 (serial 7), adding 5 inserts at
    // index 1 and pushes 7 to index 2. The cursor moves to 2 and still stands on 7.
    slots.insert(it, Slot{c.serial_, &c});
    // A pass in progress neither repeats its current slot nor visits one added behind it.
    if (passing && at <= cursor) ++cursor;
}

void World::PhaseList::remove(Component& c) {
    auto it = std::lower_bound(slots.begin(), slots.end(), c.serial_,
                               [](const Slot& s, uint64_t serial) { return s.serial < serial; });
    if (it == slots.end() || it->c != &c) return;
    // Emptied rather than erased, so indexes hold still for a pass in progress and the serial
    // stays sorted for the binary search.
    it->c = nullptr;
    ++holes;
    // Compacts only when holes are both many and more than half: 100 slots with 65 holes are
    // compacted, 200 slots with 65 are not. During a pass it is put off, since the cursor is an
    // index.
    if (!passing && holes > 64 && holes * 2 > slots.size()) compact();
}

void World::PhaseList::compact() {
    if (passing || holes == 0) return;
    std::erase_if(slots, [](const Slot& s) { return s.c == nullptr; });
    holes = 0;
}

// Creation and enabling of an object that just became active in hierarchy, and of its active
// descendants, in hierarchy order.
void World::awakeAndEnable(GameObject& go) {
    // An inactive or doomed object stops the walk here, so its descendants stay asleep as well.
    if (!go.activeSelf_ || go.destroyRequested_) return;
    if (go.uiTree_) touchUI();
    // The component list may grow during callbacks; index it.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        // The vector holds owning pointers, so this reference survives the vector growing during a
        // callback.
        Component& c = *go.components_[i];
        if (!go.activeInHierarchy()) return; // a callback deactivated the object
        awakeComponent(c);
        if (c.enabled_ && go.activeInHierarchy()) enableComponent(c);
    }
    for (std::size_t i = 0; i < go.children_.size(); ++i) awakeAndEnable(*go.children_[i]);
}

// When switching on, the object's own activeSelf_ must already be true, or awakeAndEnable returns
// at once. When switching off, children that are inactive themselves are skipped, since their
// components were not running.
void World::setActiveRecursive(GameObject& go, bool nowActive) {
    if (go.uiTree_) touchUI();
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

// Marks and queues only, so the pointer stays valid until flushDestroyed. The mark makes a second
// request do nothing, and name and tag searches skip the object from now on.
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

// Erases before returning, so the caller's pointer and any raw pointer into the subtree dangle
// afterwards.
void World::destroyImmediate(GameObject* go) {
    if (go) eraseObject(go);
}

void World::dontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Scene changes test only the roots, so the mark goes on the root and the entire tree around
    // the object survives.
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
    ++destroyEpoch_;
    // Addresses of doomed objects and components together, so one set serves every list purged
    // below.
    std::unordered_set<const void*> gone;
    for (GameObject* g : subtree) {
        gone.insert(g);
        for (auto& c : g->components_) gone.insert(c.get());
    }
    // Each step covers the whole subtree before the next begins: everything is disabled before the
    // first onDestroy, and memory goes last, so callbacks can still read their doomed neighbours.
    for (GameObject* g : subtree) {
        if (g->uiTree_) touchUI();
        g->destroyRequested_ = true;
        for (auto& c : g->components_) disableComponent(*c);
    }
    for (auto& e : routines_)
        if (!e->dead && gone.count(e->ownerRaw)) {
            e->dead = true;
            // A running routine may be the very one that led here, and its frame cannot be
            // destroyed under it, so it is only marked dead.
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
    // These lists hold raw pointers and must lose the doomed ones before the memory is freed at
    // the end.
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
        // Taking the queue out first lets callbacks queue more without disturbing this loop; the
        // outer loop picks those up.
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (Component* c : comps) {
            GameObject& owner = *c->owner_;
            disableComponent(*c);
            stopRoutinesOf(*c);
            cancelInvoke(*c, nullptr);
            if (c->awoken_) c->onDestroy();
            std::erase(pendingStart_, c);
            owner.restamp(); // also for lookups from the destructor
            std::erase_if(owner.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
            owner.restamp();
            // Roles are gathered anew, not subtracted, because another component may share the
            // removed one's role.
            owner.componentRoles_ = 0;
            for (auto& rest : owner.components_) owner.componentRoles_ |= rest->uiRoles_;
            if (owner.uiTree_) touchUI();
        }
        auto gos = std::move(destroyQueue_);
        destroyQueue_.clear();
        // Every queued object is still alive here (erasing purges the queue); an object whose
        // ancestor is queued too goes with that ancestor.
        std::unordered_set<GameObject*> queued(gos.begin(), gos.end());
        std::vector<GameObject*> tops;
        for (GameObject* g : gos) {
            bool underQueued = false;
            // Example: with A and its child B both queued, B's walk upward meets A, so only A
            // becomes a top and B is erased once, as part of A's subtree.
            for (GameObject* a = g->parent_; a && !underQueued; a = a->parent_) underQueued = queued.count(a) > 0;
            if (!underQueued) tops.push_back(g);
        }
        if (!tops.empty()) eraseObjects(tops);
    }
}

// Objects go first, while the scene's resource layer is still in place for their callbacks.
// Services are told last, when the old scene is gone.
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
    // Walks depth first, parents before children. Pushing in reverse makes the first sibling pop
    // first. Children are read after f returns, so f may add some, but it must not erase objects
    // still waiting on the stack.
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
        // Skipping here prunes the whole subtree, so whatever reaches the predicate is active in
        // hierarchy and has no ancestor marked for destruction.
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
    collectActive(
        roots_, [&](GameObject& g) { return g.tag == tag; }, true, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> World::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    collectActive(
        roots_, [&](GameObject& g) { return g.tag == tag; }, false, out);
    return out;
}

GameObject* World::find(const std::string& name) const {
    if (!name.empty() && name[0] == '/') {
        // Path lookup ignores activity, so it is checked afterwards, on the one object the path
        // led to.
        GameObject* g = findPath(name);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    std::vector<GameObject*> out;
    collectActive(
        roots_, [&](GameObject& g) { return g.name == name; }, true, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> World::findAll(const std::string& name) const {
    if (!name.empty() && name[0] == '/') {
        GameObject* g = findPath(name);
        if (g && g->activeInHierarchy()) return {g};
        return {};
    }
    std::vector<GameObject*> out;
    collectActive(
        roots_, [&](GameObject& g) { return g.name == name; }, false, out);
    return out;
}

namespace {
// Backtracks over equal names: for A/B with two siblings named A, where only the second has a
// child B, the first try fails and the loop goes on to the second. Needs i below the number of
// segments.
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
    // "/A/B" starts at 1 and yields "A", then "B", and ends when start reaches 5, past the size of
    // 4. Running up to and including the size makes "A/" yield an empty last segment, which
    // matches only an object with an empty name.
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
// Redirects references inside the copied tree to their copies and leaves others alone, so a copy
// still points at the same outside objects as its original. Arrays and records are rebuilt element
// by element.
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
    // Filled completely before any field is copied, since a field may refer to an object or
    // component that comes later in the tree.
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject&, GameObject*)> copyTree = [&](const GameObject& src,
                                                                              GameObject* dstParent) {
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
                // The copy goes on without this component. It never enters the map, so references
                // to it keep pointing at the original.
                logError("instantiate: component type " + t.name + " cannot be copied");
                continue;
            }
            // The open build keeps this attach from waking the component before its fields arrive.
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
    // Without a parent, local and world pose are the same, so the copy takes the original's world
    // pose and appears in the same place. Under a parent it keeps the local pose copied above.
    if (!parent) {
        copy->localPos_ = original.position();
        copy->localRot_ = original.rotation();
        copy->localScale_ = original.lossyScale();
    }
    copy->markMoved(); // poses were written directly; pose caches must see the new objects
    for (auto& [src, dst] : pairs) {
        for (const FieldInfo* f : src->typeInfo().allFields()) {
            // The enabled state was already copied directly when the component was attached.
            if (f->readOnly() || f->name == "enabled") continue;
            std::string err;
            // A field that cannot be set is logged and the rest still copy.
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
    // The outer build raises the depth to 1 and the inner call to 2, so the inner endBuild only
    // brings it back to 1. Components wake at the endBuild below and see the final position and
    // rotation in awake().
    beginBuild();
    GameObject* copy = instantiate(original, parent);
    copy->setPosition(position);
    copy->setRotation(rotation);
    endBuild({copy});
    return copy;
}

} // namespace engine

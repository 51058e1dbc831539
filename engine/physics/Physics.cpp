#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/physics/Geometry.h"

namespace engine {

RR_REGISTER_SERVICE(Physics, 20)

namespace {
/// An entry spanning more cells than this is tested by every query instead of being listed.
constexpr uint64_t kMaxCellsPerEntry = 512;
constexpr int kPushIterations = 6;

const GameObject* rootOf(const GameObject* g) {
    while (g->parent()) g = g->parent();
    return g;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void unite(Bounds& into, bool& have, const Bounds& b) {
    if (!have) {
        into = b;
        have = true;
        return;
    }
    into.min = {std::min(into.min.x, b.min.x), std::min(into.min.y, b.min.y), std::min(into.min.z, b.min.z)};
    into.max = {std::max(into.max.x, b.max.x), std::max(into.max.y, b.max.y), std::max(into.max.z, b.max.z)};
}

/// Pair keys in order of their first serial, then their second.
template <class Key> bool keyLess(const Key& a, const Key& b) {
    return a.first < b.first || (a.first == b.first && a.second < b.second);
}

bool sameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

/// The same shape to the bit (what every test on it depends on).
bool sameShape(const WorldShape& a, const WorldShape& b) {
    return a.kind == b.kind && sameBits(a.center, b.center) &&
           std::memcmp(&a.rotation, &b.rotation, sizeof(Quat)) == 0 && sameBits(a.axis[0], b.axis[0]) &&
           sameBits(a.axis[1], b.axis[1]) && sameBits(a.axis[2], b.axis[2]) && sameBits(a.half, b.half) &&
           std::memcmp(&a.radius, &b.radius, sizeof(float)) == 0 && sameBits(a.p0, b.p0) && sameBits(a.p1, b.p1);
}

Bounds grow(const Bounds& b, float m) { return {b.min - Vec3{m, m, m}, b.max + Vec3{m, m, m}}; }

/// Components that may be told: active, enabled, and not waiting for destruction.
bool qualifies(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().destroyRequested(); }

std::vector<Ref<Component>> snapshot(const GameObject& go) {
    std::vector<Ref<Component>> out;
    out.reserve(go.components().size());
    for (auto& c : go.components()) out.emplace_back(c.get());
    return out;
}
} // namespace

Physics::Physics() : grid3_(4.0f), grid2_(4.0f) {}

Physics::~Physics() {
    for (auto& e : entries_)
        if (e.collider) e.collider->physics_ = nullptr;
    for (auto* b : bodies_) b->physics_ = nullptr;
}

// ---------------------------------------------------------------- registration

void Physics::addCollider(Collider& c) {
    if (c.physics_) return;
    forgetRests();
    uint32_t id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = uint32_t(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[id];
    e = Entry{};
    e.collider = &c;
    e.owner = &c.gameObject();
    e.serial = nextSerial_++;
    e.flat = c.is2D();
    c.physics_ = this;
    c.entry_ = id;
    ++c.gameObject().colliderRefs_;
    ++liveCount_;
    dirty_ = true;
    refreshEntry(id, true);
}

void Physics::removeCollider(Collider& c, bool report) {
    if (c.physics_ != this) return;
    ++removals_;
    struct Exit {
        Collider* other;
        PairKind kind;
        bool selfFirst;
    };
    std::vector<Exit> exits;
    // Exits of this step not yet delivered come first, then the contacts it still has.
    for (Event& e : pending_) {
        if (e.done || (e.a != &c && e.b != &c)) continue;
        e.done = true;
        if (e.phase == Phase::Exit) exits.push_back({e.a == &c ? e.b : e.a, e.kind, e.a == &c});
    }
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->second.a == &c || it->second.b == &c) {
            exits.push_back({it->second.a == &c ? it->second.b : it->second.a, it->second.kind, it->second.a == &c});
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
    forgetRests();
    uint32_t id = c.entry_;
    GameObject& owner = c.gameObject();
    if (--owner.colliderRefs_ == 0 && owner.moveNoted_) {
        owner.moveNoted_ = false;
        if (world) std::erase(world->movedColliderOwners(), &owner);
    }
    unplace(id);
    entries_[id] = Entry{};
    free_.push_back(id);
    c.physics_ = nullptr;
    --liveCount_;
    dirty_ = true;
    if (!report) return;

    Ref<Collider> self(&c);
    for (const Exit& x : exits) {
        Ref<Collider> other(x.other);
        if (!self || !other) continue;
        Collider& first = x.selfFirst ? c : *x.other;
        Collider& second = x.selfFirst ? *x.other : c;
        deliverSide(Phase::Exit, x.kind, first, second);
        if (self && other) deliverSide(Phase::Exit, x.kind, second, first);
    }
}

void Physics::addBody(Rigidbody& b) {
    if (b.physics_) return;
    b.physics_ = this;
    b.serial_ = nextSerial_++;
    b.hasLastPos_ = false;
    b.seenKinematic_ = b.isKinematic;
    bodies_.push_back(&b);
    forgetRests();
    ++bodyEpoch_;
    dirty_ = true;
}

void Physics::removeBody(Rigidbody& b) {
    if (b.physics_ != this) return;
    std::erase(bodies_, &b);
    rests_.erase(&b);
    forgetRests();
    b.physics_ = nullptr;
    ++bodyEpoch_;
    dirty_ = true;
}

// ---------------------------------------------------------------- the grid

void Physics::setCellSize(float metres) {
    if (!(metres >= 0.25f && metres <= 10000.0f)) {
        logError("Physics.setCellSize: the cell size should be between 0.25 and 10000 metres, got " +
                 std::to_string(metres));
        return;
    }
    forgetRests();
    grid3_.reset(metres);
    grid2_.reset(metres);
    oversized_.clear();
    for (uint32_t id = 0; id < entries_.size(); ++id) {
        entries_[id].placed = entries_[id].oversized = false;
        if (entries_[id].collider) place(id);
    }
    dirty_ = true;
}

uint32_t Physics::nextStamp() {
    if (++stamp_ == 0) {
        for (auto& e : entries_) e.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

// A pass over every entry is needed when something registered or left. Otherwise only the
// colliders of objects that moved since the last look are brought up to date (in entry order, as
// a full pass would). `force` (each fixed step) also compares every entry's local shape fields,
// so a size edited without a move is seen by the next step, and shrinks the covered bounds again.
void Physics::refresh(bool force) {
    uint64_t epoch = world ? world->poseEpoch() : 0;
    if (!force && !dirty_ && epoch == seenEpoch_) return;
    const bool full = force || dirty_, registrations = dirty_;
    seenEpoch_ = epoch;
    dirty_ = false;
    if (world) {
        auto& moved = world->movedColliderOwners();
        if (!full && moved.empty()) {
            // Something moved, but nothing with a collider.
        } else if (!full && entries_.size() <= 4 * moved.size() + 64) {
            // Few entries: those of the moved objects are found by a look at every entry, in
            // entry order already.
            for (uint32_t id = 0; id < entries_.size(); ++id)
                if (entries_[id].collider && entries_[id].owner->moveNoted_) refreshEntry(id, false);
        } else if (!full) {
            movedIds_.clear();
            for (GameObject* g : moved)
                for (auto& comp : g->components())
                    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->physics_ == this)
                        movedIds_.push_back(c->entry_);
            std::sort(movedIds_.begin(), movedIds_.end());
            for (uint32_t id : movedIds_) refreshEntry(id, false);
        }
        for (GameObject* g : moved) g->moveNoted_ = false;
        moved.clear();
    }
    if (!full) return;
    // Most entries neither moved nor changed: that is told apart here, without the full refresh.
    const uint64_t parents = world ? world->parentEpoch() : 0;
    for (uint32_t id = 0; id < entries_.size(); ++id) {
        const Entry& e = entries_[id];
        if (!e.collider) continue;
        if (e.owner->poseVersion() == e.poseVersion && e.bodyEpoch == bodyEpoch_ && e.parentEpoch == parents &&
            e.collider->localShape() == e.local)
            continue;
        refreshEntry(id, true);
    }
    // The covered bounds only grow between passes; they can shrink only when bounds that reached
    // their edge changed or went away.
    if (registrations || shrinkable_) recomputeBounds();
    shrinkable_ = false;
}

// An entry's bounds are about to change: when the old ones reach the edge of what the covered
// bounds hold, the covered bounds may shrink at the next full pass.
void Physics::noteLeaving(const Entry& e) {
    auto reachesEdge = [&](const Bounds& u) {
        const Bounds& b = e.bounds;
        return !(b.min.x > u.min.x && b.min.y > u.min.y && b.min.z > u.min.z && b.max.x < u.max.x &&
                 b.max.y < u.max.y && b.max.z < u.max.z);
    };
    if (e.flat ? haveFlatBounds_ && reachesEdge(flatBounds_) : e.placed && haveGridBounds_ && reachesEdge(gridBounds_))
        shrinkable_ = true;
}

void Physics::refreshEntry(uint32_t id, bool compareFields) {
    Entry& e = entries_[id];
    bool changed = e.owner->poseVersion() != e.poseVersion;
    LocalShape local;
    if (compareFields || changed) {
        local = e.collider->localShape();
        changed = changed || !(local == e.local);
    }
    // Re-parenting bumps the pose version, so a pose check also catches a new body above.
    // A body changes only when bodies come or go or some object gets a new parent.
    const uint64_t parents = world ? world->parentEpoch() : 0;
    if (e.bodyEpoch != bodyEpoch_ || e.parentEpoch != parents) {
        Rigidbody* body = e.collider->attachedRigidbody();
        if (body != e.body) {
            e.pairDirty = true;
            if (!rests_.empty()) noteChanged(id, e.bounds, false);
        }
        e.body = body;
        e.bodyEpoch = bodyEpoch_;
        e.parentEpoch = parents;
    }
    if (!changed) return;
    e.poseVersion = e.owner->poseVersion();
    const WorldShape shape = e.collider->computeShape();
    // An object set again to where it stood (a parked car's controller does so every step)
    // changes nothing that pairs, contacts or resting bodies depend on.
    if ((e.placed || e.oversized) && local == e.local && sameShape(shape, e.shape)) return;
    e.pairDirty = true;
    e.local = local;
    noteLeaving(e);
    const Bounds before = e.bounds;
    e.shape = shape;
    e.bounds = e.shape.bounds();
    if (!rests_.empty()) noteChanged(id, before, true);
    place(id);
}

Rigidbody* Physics::bodyOf(const Collider& c) const {
    if (c.physics_ == this) {
        const Entry& e = entries_[c.entry_];
        if (e.bodyEpoch == bodyEpoch_ && e.parentEpoch == (world ? world->parentEpoch() : 0)) return e.body;
    }
    return c.attachedRigidbody();
}

void Physics::place(uint32_t id) {
    Entry& e = entries_[id];
    SpatialGrid& grid = e.flat ? grid2_ : grid3_;
    bool fits = grid.fits(e.bounds);
    CellRange range = fits ? grid.rangeOf(e.bounds, e.flat) : CellRange{};
    bool big = !fits || range.cellCount() > kMaxCellsPerEntry;
    if (e.flat) {
        unite(flatBounds_, haveFlatBounds_, e.bounds);
    } else if (!big) {
        unite(gridBounds_, haveGridBounds_, e.bounds);
        if (recording_ && e.body == moving_) placed_.push_back({id, e.bounds});
    }
    if (big) {
        if (e.oversized) return;
        if (!e.flat) forgetRests();
        unplace(id);
        e.oversized = true;
        oversized_.push_back(id);
        return;
    }
    if (e.placed && range == e.cells) return;
    unplace(id);
    grid.insert(id, range);
    e.cells = range;
    e.placed = true;
}

void Physics::unplace(uint32_t id) {
    Entry& e = entries_[id];
    if (e.placed) (e.flat ? grid2_ : grid3_).remove(id, e.cells);
    if (e.oversized) {
        if (!e.flat) forgetRests();
        std::erase(oversized_, id);
    }
    e.placed = e.oversized = false;
}

void Physics::recomputeBounds() {
    haveGridBounds_ = haveFlatBounds_ = false;
    for (const Entry& e : entries_) {
        if (!e.collider) continue;
        if (e.flat)
            unite(flatBounds_, haveFlatBounds_, e.bounds);
        else if (e.placed)
            unite(gridBounds_, haveGridBounds_, e.bounds);
    }
}

// Every entry of one flatness whose cells meet `b` (each once), oversized ones included.
template <class F> void Physics::candidates(const Bounds& b, bool flat, F&& f) {
    uint32_t stamp = nextStamp();
    auto visit = [&](uint32_t id) {
        Entry& e = entries_[id];
        if (e.stamp == stamp || e.flat != flat) return;
        e.stamp = stamp;
        f(id);
    };
    auto everything = [&] {
        for (uint32_t id = 0; id < entries_.size(); ++id)
            if (entries_[id].collider) visit(id);
    };
    if (bruteForce_) return everything();
    SpatialGrid& grid = flat ? grid2_ : grid3_;
    if (!grid.fits(b)) return everything();
    CellRange r = grid.rangeOf(b, flat);
    // A huge query range has more cells than there are colliders: test them all.
    if (r.cellCount() > 2 * liveCount_ + 64) return everything();
    for (uint32_t id : oversized_) visit(id);
    grid.forEachInRange(r, visit);
}

// ---------------------------------------------------------------- queries

bool Physics::rayQuery(Vec3 origin, Vec3 dir, float maxDistance, const GameObject* ignoreRoot, bool includeTriggers,
                       std::vector<RaycastHit>* all, RaycastHit* best) {
    float len = dir.magnitude();
    if (!(len > 1e-12f) || !finite(dir) || !finite(origin) || std::isnan(maxDistance)) {
        logError("Physics.raycast: expected a finite origin and a non-zero direction");
        return false;
    }
    if (maxDistance < 0) return false;
    refresh(false);
    Vec3 d = dir / len;
    uint32_t stamp = nextStamp();
    bool found = false;
    uint64_t bestSerial = 0;
    float bestT = maxDistance;
    auto test = [&](uint32_t id) {
        Entry& e = entries_[id];
        if (e.stamp == stamp || e.flat) return;
        e.stamp = stamp;
        Collider* c = e.collider;
        if (!includeTriggers && c->isTrigger) return;
        if (ignoreRoot && rootOf(&c->gameObject()) == ignoreRoot) return;
        float t;
        Vec3 n;
        if (!geom::raycast(e.shape, origin, d, all ? maxDistance : bestT, t, n)) return;
        RaycastHit h{c, origin + d * t, n, t};
        if (all) all->push_back(h);
        if (!found || t < bestT || (t == bestT && e.serial < bestSerial)) {
            found = true;
            bestT = t;
            bestSerial = e.serial;
            if (best) *best = h;
        }
    };
    if (bruteForce_) {
        for (uint32_t id = 0; id < entries_.size(); ++id)
            if (entries_[id].collider) test(id);
    } else {
        for (uint32_t id : oversized_) test(id);
        float tEnter, tExit;
        if (haveGridBounds_ && geom::rayBounds(gridBounds_, origin, d, tEnter, tExit)) {
            float t0 = std::max(0.0f, tEnter), t1 = std::min(maxDistance, tExit);
            if (t0 <= t1) {
                // Stop once the nearest hit lies before the next cell.
                grid3_.walkRay(grid3_.rangeOf(gridBounds_, false), origin, d, t0, t1,
                               [&](const std::vector<uint32_t>* ids, float leave) {
                                   if (ids)
                                       for (uint32_t id : *ids) test(id);
                                   return all || !found || bestT > leave;
                               });
            }
        }
    }
    if (all) {
        std::sort(all->begin(), all->end(), [&](const RaycastHit& a, const RaycastHit& b) {
            if (a.distance != b.distance) return a.distance < b.distance;
            return entries_[a.collider->entry_].serial < entries_[b.collider->entry_].serial;
        });
    }
    return found;
}

bool Physics::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      const GameObject* ignoreHierarchy) {
    RaycastHit h;
    if (!rayQuery(origin, direction, maxDistance, ignoreHierarchy ? rootOf(ignoreHierarchy) : nullptr, false, nullptr,
                  &h))
        return false;
    hit = h;
    return true;
}

std::vector<RaycastHit> Physics::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                            const GameObject* ignoreHierarchy) {
    std::vector<RaycastHit> out;
    rayQuery(origin, direction, maxDistance, ignoreHierarchy ? rootOf(ignoreHierarchy) : nullptr, false, &out, nullptr);
    return out;
}

template <class Test> std::vector<Collider*> Physics::overlapQuery(const Bounds& b, bool includeTriggers, Test&& test) {
    refresh(false);
    std::vector<uint32_t> ids;
    candidates(b, false, [&](uint32_t id) {
        const Entry& e = entries_[id];
        if (!includeTriggers && e.collider->isTrigger) return;
        if (geom::boundsOverlap(e.bounds, b, 0) && test(e.shape)) ids.push_back(id);
    });
    std::sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t c) { return entries_[a].serial < entries_[c].serial; });
    std::vector<Collider*> out;
    out.reserve(ids.size());
    for (uint32_t id : ids) out.push_back(entries_[id].collider);
    return out;
}

std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, bool includeTriggers) {
    if (!(radius >= 0) || !finite(center)) {
        logError("Physics.overlapSphere: expected a finite centre and a radius of zero or more");
        return {};
    }
    WorldShape q;
    q.kind = WorldShape::Kind::Sphere;
    q.center = q.p0 = q.p1 = center;
    q.radius = radius;
    return overlapQuery(q.bounds(), includeTriggers, [&](const WorldShape& s) { return geom::overlap(q, s, 0); });
}

std::vector<Collider*> Physics::overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, bool includeTriggers) {
    if (!finite(center) || !finite(halfExtents) || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) {
        logError("Physics.overlapBox: expected a finite centre and half extents of zero or more");
        return {};
    }
    WorldShape q;
    q.kind = WorldShape::Kind::Box;
    q.center = center;
    q.rotation = rotation.normalized();
    q.axis[0] = q.rotation * Vec3::right();
    q.axis[1] = q.rotation * Vec3::up();
    q.axis[2] = q.rotation * Vec3::forward();
    q.half = halfExtents;
    return overlapQuery(q.bounds(), includeTriggers, [&](const WorldShape& s) { return geom::overlap(q, s, 0); });
}

// ---------------------------------------------------------------- pointer presses

Collider* Physics::pickAt(Vec3 rayOrigin, Vec3 rayDir) {
    float len = rayDir.magnitude();
    if (!(len > 1e-12f) || !finite(rayDir) || !finite(rayOrigin)) {
        logError("Physics.pickAt: expected a finite origin and a non-zero direction");
        return nullptr;
    }
    refresh(false);
    Vec3 d = rayDir / len;
    // 2-D colliders: the ray crosses the planes of all of them between the lowest and the
    // highest z; the x-y extent of that stretch is where candidates can be.
    if (haveFlatBounds_ && std::fabs(d.z) > 1e-9f) {
        float ta = std::max(0.0f, (flatBounds_.min.z - rayOrigin.z) / d.z);
        float tb = std::max(0.0f, (flatBounds_.max.z - rayOrigin.z) / d.z);
        Vec3 pa = rayOrigin + d * ta, pb = rayOrigin + d * tb;
        Bounds span{{std::min(pa.x, pb.x), std::min(pa.y, pb.y), 0}, {std::max(pa.x, pb.x), std::max(pa.y, pb.y), 0}};
        Collider* best = nullptr;
        float bestT = 0;
        uint64_t bestSerial = 0;
        candidates(span, true, [&](uint32_t id) {
            const Entry& e = entries_[id];
            float t = (e.shape.center.z - rayOrigin.z) / d.z;
            if (t < 0) return;
            Vec3 p = rayOrigin + d * t;
            if (!geom::contains2D(e.shape, p.x, p.y)) return;
            if (!best || t < bestT || (t == bestT && e.serial > bestSerial)) {
                best = e.collider;
                bestT = t;
                bestSerial = e.serial;
            }
        });
        if (best) return best;
    }
    RaycastHit hit;
    if (rayQuery(rayOrigin, d, kInfinity, nullptr, true, nullptr, &hit)) return hit.collider;
    return nullptr;
}

void Physics::pressCollider(Collider& c) {
    Ref<GameObject> go(&c.gameObject());
    for (auto& r : snapshot(*go))
        if (Component* comp = r.get(); comp && qualifies(*comp)) comp->onMouseDown();
    if (!go) return;
    for (auto& r : snapshot(*go))
        if (Component* comp = r.get(); comp && qualifies(*comp)) comp->onMouseUp();
}

// ---------------------------------------------------------------- the fixed step

// From the entries alone: during the pair search each entry's trigger flag is the collider's.
Physics::PairKind Physics::pairKind(const Entry& a, const Entry& b) const {
    if (a.flat != b.flat) return PairKind::None;
    if (a.owner == b.owner) return PairKind::None;
    if (a.body && a.body == b.body) return PairKind::None;
    if (a.trigger || b.trigger) return PairKind::Trigger;
    if (a.body || b.body) return PairKind::Collision;
    return PairKind::None;
}

Physics::PairKey Physics::keyOf(const Collider& a, const Collider& b) const {
    uint64_t sa = entries_[a.entry_].serial, sb = entries_[b.entry_].serial;
    return sa < sb ? PairKey{sa, sb} : PairKey{sb, sa};
}

// ---------------------------------------------------------------- resting bodies

Physics::Rest& Physics::restOf(Rigidbody& b) {
    Rest& r = rests_[&b];
    r.body = &b;
    return r;
}

void Physics::forgetRests() {
    for (auto& [body, r] : rests_) r.forget();
}

// The remembered steps still hold when the body, its own solid colliders and what they met are
// as they were (shapes within reach are watched as they change, in noteChanged; the cells' order is part of
// each remembered step).
bool Physics::restHolds(const Rest& r, const Rigidbody& b) const {
    float dt = float(world->fixedDeltaTime());
    if (b.useGravity != r.useGravity || !sameBits(gravity, r.gravity) || std::memcmp(&dt, &r.dt, sizeof dt) != 0)
        return false;
    if (b.gameObject().poseVersion() != r.pose || ownIds_ != r.own) return false;
    for (std::size_t i = 0; i < r.own.size(); ++i)
        if (entries_[r.own[i]].owner->poseVersion() != r.ownPose[i]) return false;
    for (const RestTouch& t : r.touch) {
        const Entry& e = entries_[t.id];
        if (!e.collider || e.serial != t.serial || e.collider->isTrigger != t.trigger || e.body != t.body ||
            (e.body && !e.body->isKinematic) != t.dynamic)
            return false;
    }
    return true;
}

// A collider's shape or body changed: resting bodies whose reach it was or is in forget their
// steps (a body's own solid colliders only move with the body's own steps). A collider of a
// dynamic body that only moved never pushes another dynamic body (neighbouring pieces of a heap
// keep resting); should its body turn kinematic, moveBodies sees to it.
void Physics::noteChanged(uint32_t id, const Bounds& before, bool moved) {
    const Entry& e = entries_[id];
    if (e.flat) return;
    const bool dynamic = moved && e.body && !e.body->isKinematic;
    if (dynamic) { // only its own body's steps can depend on it
        auto it = rests_.find(e.body);
        Rest* r = it == rests_.end() ? nullptr : &it->second;
        if (r && moving_ != e.body && std::find(r->own.begin(), r->own.end(), id) != r->own.end()) r->forget();
        return;
    }
    for (auto& [body, r] : rests_) {
        if (e.body == body) {
            if (moving_ != body && std::find(r.own.begin(), r.own.end(), id) != r.own.end()) r.forget();
            continue;
        }
        if (r.haveReach && (geom::boundsOverlap(before, r.reach, 0) || geom::boundsOverlap(e.bounds, r.reach, 0)))
            r.forget();
    }
}

// The entries of every cell of `r` in list order (a cell's list order is the order a contact
// search meets its colliders in, which settles ties), each cell closed by ~0.
void Physics::cellOrder(const CellRange& r, std::vector<uint32_t>& out) const {
    out.clear();
    grid3_.forEachCell(r, [&](const std::vector<uint32_t>* ids) {
        if (ids) out.insert(out.end(), ids->begin(), ids->end());
        out.push_back(~0u);
    });
}

// ---------------------------------------------------------------- moving bodies

// A dynamic body whose step starts where a remembered step started (same local position and
// velocity, nothing it depends on changed) ends where that step ended, without the search.
void Physics::moveBodies() {
    if (bodies_.empty()) return;
    const float dt = float(world->fixedDeltaTime());
    // A body that turned kinematic (or dynamic) since the last step pushes (or stops pushing)
    // dynamic bodies: resting ones within reach of its colliders forget their steps. (While it
    // stays dynamic its moves need no watching: dynamic bodies never push each other.)
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic == b->seenKinematic_) continue;
        b->seenKinematic_ = b->isKinematic;
        if (rests_.empty()) continue;
        for (const Entry& e : entries_)
            if (e.collider && e.body == b && !e.flat)
                for (auto& [body, r] : rests_)
                    if (body != b && r.haveReach && geom::boundsOverlap(e.bounds, r.reach, 0)) r.forget();
    }
    // The solid 3-D colliders of each dynamic body, grouped by body, in entry order within each.
    ownPairs_.clear();
    for (uint32_t id = 0; id < entries_.size(); ++id) {
        const Entry& e = entries_[id];
        if (e.collider && e.body && !e.body->isKinematic && !e.flat && !e.collider->isTrigger)
            ownPairs_.push_back({e.body, id});
    }
    std::stable_sort(ownPairs_.begin(), ownPairs_.end(),
                     [](const auto& x, const auto& y) { return std::less<Rigidbody*>()(x.first, y.first); });
    for (Rigidbody* b : bodies_) {
        GameObject& go = b->gameObject();
        bool calm = !b->hasTurn_ && !b->hasMove_;
        if (b->hasTurn_) go.setRotation(b->moveRot_);
        if (b->hasMove_) go.setPosition(b->movePos_);
        b->hasTurn_ = b->hasMove_ = false;
        if (b->isKinematic) {
            if (!rests_.empty())
                if (auto it = rests_.find(b); it != rests_.end()) it->second.forget();
            b->force_ = {};
            // Unmoved since the last step, it stands where it stood then.
            const bool same = b->hasLastPos_ && go.poseVersion() == b->lastPosPose_;
            b->reportVelocity_ = b->hasLastPos_ ? ((same ? b->lastPos_ : go.position()) - b->lastPos_) / dt : Vec3{};
            continue;
        }
        calm = calm && b->force_ == Vec3{};
        auto [lo, hi] =
            std::equal_range(ownPairs_.begin(), ownPairs_.end(), std::pair<Rigidbody*, uint32_t>{b, 0},
                             [](const auto& x, const auto& y) { return std::less<Rigidbody*>()(x.first, y.first); });
        ownIds_.clear();
        for (auto p = lo; p != hi; ++p) ownIds_.push_back(p->second);

        Rest* rest = bruteForce_ || !replayRests_ ? nullptr : &restOf(*b);
        if (rest && !rest->steps.empty() && (!calm || !restHolds(*rest, *b))) rest->forget();
        const Vec3 fromPos = go.localPosition(), fromVel = b->velocity;
        const RestStep* replay = nullptr;
        if (rest) cellOrder(rest->cells, order_);
        if (rest && !rest->steps.empty()) {
            auto starts = [&](const RestStep& st) {
                return sameBits(st.fromPos, fromPos) && sameBits(st.fromVel, fromVel) && st.order == order_;
            };
            std::size_t n = rest->steps.size();
            for (std::size_t k = 0; k < n && !replay; ++k) {
                std::size_t i = (rest->hint + k) % n;
                if (starts(rest->steps[i])) {
                    replay = &rest->steps[i];
                    rest->hint = i + 1;
                }
            }
        }
        if (replay) {
            ++replayedSteps_;
            b->force_ = {};
            go.setLocalPosition(replay->toPos);
            b->velocity = replay->toVel;
            b->reportVelocity_ = replay->report;
            // The same placements in the grid as the step made, so its cells end in the same order.
            moving_ = b;
            for (const auto& [id, bounds] : replay->placed) {
                noteLeaving(entries_[id]);
                entries_[id].bounds = bounds;
                place(id);
            }
            for (uint32_t id : ownIds_) refreshEntry(id, false);
            moving_ = nullptr;
        } else {
            const uint64_t generation = rest ? rest->generation : 0;
            recording_ = rest;
            recordable_ = calm;
            moving_ = b;
            placed_.clear();
            const CellRange cells = rest ? rest->cells : CellRange{};
            float m = b->mass > 0 ? b->mass : 1.0f;
            Vec3 acc = b->force_ / m + (b->useGravity ? gravity : Vec3{});
            b->force_ = {};
            b->velocity += acc * dt;
            if (!finite(b->velocity)) {
                logError("Rigidbody on " + go.path() + ": the velocity is not finite; it is set to zero");
                b->velocity = {};
                recordable_ = false;
            }
            b->reportVelocity_ = b->velocity; // before contact, so reports carry the impact speed
            go.setPosition(go.position() + b->velocity * dt);
            if (!ownIds_.empty()) resolveContacts(*b, ownIds_, rest);
            recording_ = nullptr;
            moving_ = nullptr;
            // A step whose searches reached cells outside those its order covers is not kept.
            if (rest && recordable_ && rest->generation == generation && rest->cells == cells) {
                if (rest->steps.size() >= kMaxRestSteps) rest->forget();
                rest->steps.push_back(
                    {fromPos, fromVel, go.localPosition(), b->velocity, b->reportVelocity_, order_, placed_});
            }
        }
        // A body that roams far is not resting: its reach would only grow.
        if (rest && rest->cells.cellCount() > kMaxRestCells) rest->forget();
        if (rest) {
            rest->pose = go.poseVersion();
            rest->own = ownIds_;
            rest->ownPose.clear();
            for (uint32_t id : ownIds_) rest->ownPose.push_back(entries_[id].owner->poseVersion());
            rest->gravity = gravity;
            rest->dt = dt;
            rest->useGravity = b->useGravity;
        }
    }
    // Worked out again only for bodies whose pose may have changed.
    for (Rigidbody* b : bodies_) {
        const uint64_t pose = b->gameObject().poseVersion();
        if (b->hasLastPos_ && pose == b->lastPosPose_) continue;
        b->lastPos_ = b->gameObject().position();
        b->lastPosPose_ = pose;
        b->hasLastPos_ = true;
    }
}

// Pushes a dynamic body out of static and kinematic solid colliders, deepest contact first, and
// takes the velocity into each contact away (no bounce, no friction). With `rec`, notes what the
// searches reach and meet, so the step can be replayed while none of that changes.
void Physics::resolveContacts(Rigidbody& body, const std::vector<uint32_t>& own, Rest* rec) {
    GameObject& go = body.gameObject();
    for (int iter = 0; iter < kPushIterations; ++iter) {
        Vec3 bestN;
        float bestDepth = 1e-6f;
        for (uint32_t id : own) {
            refreshEntry(id, false);
            const WorldShape& mine = entries_[id].shape;
            Bounds mb = entries_[id].bounds;
            if (rec) {
                // A search over every collider (outside the grid) meets them in another order.
                if (!grid3_.fits(mb) || grid3_.rangeOf(mb, false).cellCount() > 2 * liveCount_ + 64)
                    recordable_ = false;
                unite(rec->reach, rec->haveReach, mb);
                rec->cells = grid3_.fits(rec->reach) ? grid3_.rangeOf(rec->reach, false) : CellRange{};
            }
            candidates(mb, false, [&](uint32_t other) {
                const Entry& o = entries_[other];
                const bool near = geom::boundsOverlap(mb, o.bounds, 0);
                if (rec && near && std::none_of(rec->touch.begin(), rec->touch.end(), [&](const RestTouch& t) {
                        return t.id == other;
                    }))
                    rec->touch.push_back(
                        {other, o.serial, o.body, o.collider->isTrigger, o.body && !o.body->isKinematic});
                if (o.collider->isTrigger || o.body == &body || (o.body && !o.body->isKinematic)) return;
                if (!near) return;
                Vec3 n;
                float depth;
                if (geom::penetration(mine, o.shape, n, depth) && depth > bestDepth) {
                    bestDepth = depth;
                    bestN = n;
                }
            });
        }
        if (bestN == Vec3{}) break;
        go.setPosition(go.position() + bestN * bestDepth);
        float into = dot(body.velocity, bestN);
        if (into < 0) body.velocity -= bestN * into;
    }
    for (uint32_t id : own) refreshEntry(id, false);
}

// Only triggers and colliders of bodies can be in a pair, so only they look for partners; a
// pair of two such colliders is tested from its earlier-registered side. A pair depends only on
// its two colliders' shapes, bodies and trigger flags, so the last step's pairs between colliders
// where none of that changed still hold; only the changed colliders search again.
void Physics::findPairs(std::vector<std::pair<PairKey, Contact>>& out) {
    auto seeks = [](const Entry& e) { return e.trigger || e.body; }; // trigger flags are read first
    // Tests the pair with `a` the side that searches (the earlier-registered one when both do).
    auto test = [&](const Entry& a, const Entry& b) {
        PairKind kind = pairKind(a, b);
        if (kind == PairKind::None) return;
        float margin = kind == PairKind::Collision ? kContactOffset : 0.0f;
        if (!geom::boundsOverlap(a.bounds, b.bounds, margin, a.flat)) return;
        bool touch = a.flat ? geom::overlap2D(a.shape, b.shape, margin) : geom::overlap(a.shape, b.shape, margin);
        if (!touch) return;
        if (a.serial < b.serial)
            out.push_back({{a.serial, b.serial}, {a.collider, b.collider, kind}});
        else
            out.push_back({{b.serial, a.serial}, {b.collider, a.collider, kind}});
    };
    dirtyIds_.clear();
    seekerIds_.clear();
    for (uint32_t id = 0; id < entries_.size(); ++id) {
        Entry& e = entries_[id];
        if (!e.collider) continue;
        if (e.collider->isTrigger != e.trigger) {
            e.trigger = e.collider->isTrigger;
            e.pairDirty = true;
        }
        if (e.pairDirty) dirtyIds_.push_back(id);
        if (seeks(e)) seekerIds_.push_back(id);
    }
    if (bruteForce_) {
        for (uint32_t id = 0; id < entries_.size(); ++id) {
            if (!entries_[id].collider || !seeks(entries_[id])) continue;
            Bounds q = grow(entries_[id].bounds, kContactOffset);
            candidates(q, entries_[id].flat, [&](uint32_t j) {
                const Entry& a = entries_[id];
                const Entry& b = entries_[j];
                if (j == id || (seeks(b) && b.serial < a.serial)) return;
                test(a, b);
            });
        }
    } else {
        for (const auto& [key, c] : contacts_)
            if (!entries_[c.a->entry_].pairDirty && !entries_[c.b->entry_].pairDirty) out.push_back({key, c});
        for (uint32_t id : dirtyIds_) {
            // A changed collider that does not search pairs only with one that does; with few of
            // those (none at all for trains without bodies), testing them is cheaper than walking
            // its grid cells, and finds the same pairs.
            if (const Entry& x = entries_[id]; !seeks(x) && seekerIds_.size() <= kFewSeekers) {
                for (uint32_t j : seekerIds_) {
                    const Entry& y = entries_[j];
                    if (y.flat != x.flat || (y.pairDirty && j < id)) continue; // a changed pair once
                    test(y, x);
                }
                continue;
            }
            Bounds q = grow(entries_[id].bounds, kContactOffset);
            candidates(q, entries_[id].flat, [&](uint32_t j) {
                const Entry& x = entries_[id];
                const Entry& y = entries_[j];
                if (j == id || (y.pairDirty && j < id)) return; // a changed pair is tested once
                bool sx = seeks(x), sy = seeks(y);
                if (!sx && !sy) return;
                if (sx && (!sy || x.serial < y.serial))
                    test(x, y);
                else
                    test(y, x);
            });
        }
    }
    for (uint32_t id : dirtyIds_) entries_[id].pairDirty = false;
    std::sort(out.begin(), out.end(), [](auto& x, auto& y) { return keyLess(x.first, y.first); });
}

void Physics::onFixedStep() {
    if (!world) return;
    refresh(true);
    moveBodies();
    refresh(false); // poses only: what the bodies moved

    std::vector<std::pair<PairKey, Contact>>& now = now_;
    now.clear();
    findPairs(now);

    // Compare with the last step: exits, then enters, then stays, each in pair order.
    std::vector<Event>&exits = exits_, &enters = enters_, &stays = stays_;
    exits.clear();
    enters.clear();
    stays.clear();
    auto oldIt = contacts_.begin();
    std::size_t i = 0;
    while (oldIt != contacts_.end() || i < now.size()) {
        if (i == now.size() || (oldIt != contacts_.end() && keyLess(oldIt->first, now[i].first))) {
            exits.push_back({Phase::Exit, oldIt->second.kind, oldIt->second.a, oldIt->second.b});
            ++oldIt;
        } else if (oldIt == contacts_.end() || keyLess(now[i].first, oldIt->first)) {
            const Contact& c = now[i].second;
            enters.push_back({Phase::Enter, c.kind, c.a, c.b});
            ++i;
        } else {
            const Contact& was = oldIt->second;
            const Contact& c = now[i].second;
            if (was.kind == c.kind) {
                stays.push_back({Phase::Stay, c.kind, c.a, c.b});
            } else {
                exits.push_back({Phase::Exit, was.kind, was.a, was.b});
                enters.push_back({Phase::Enter, c.kind, c.a, c.b});
            }
            ++oldIt;
            ++i;
        }
    }
    contacts_.swap(now);

    pending_.clear();
    pending_.reserve(exits.size() + enters.size() + stays.size());
    for (auto* list : {&exits, &enters, &stays}) pending_.insert(pending_.end(), list->begin(), list->end());
    // Reports may remove colliders: removal marks their pending reports done (exits go out at once).
    reportRemovals_ = removals_;
    for (std::size_t k = 0; k < pending_.size(); ++k) deliver(pending_[k]);
    pending_.clear();
}

void Physics::deliver(Event& e) {
    if (e.done) return;
    e.done = true;
    // Most reports reach sides with nothing that takes them: nothing to tell, nothing to check.
    const uint8_t wants = wantedPhases(e.phase, e.kind);
    if (!takes(*e.a, wants) && !takes(*e.b, wants)) return;
    // An enter or a stay holds only while the pair is still in contact (a report to the first
    // side may have removed either collider, which reported the exit already). Contacts only
    // leave through a removal, so while none happened since this step's pairs were found, every
    // one of them holds.
    auto current = [&] {
        if (e.phase == Phase::Exit || removals_ == reportRemovals_) return true;
        if (e.a->physics_ != this || e.b->physics_ != this) return false;
        const PairKey key = keyOf(*e.a, *e.b);
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                                   [](const auto& entry, const PairKey& k) { return keyLess(entry.first, k); });
        return it != contacts_.end() && it->first == key && it->second.kind == e.kind;
    };
    if (!current()) return;
    Ref<Collider> a(e.a), b(e.b);
    deliverSide(e.phase, e.kind, *e.a, *e.b);
    if (a && b && current()) deliverSide(e.phase, e.kind, *e.b, *e.a);
}

// Tells one side of a pair: the components of the collider's object, then those of its body's
// object when the body sits on another object (a compound collider).
uint8_t Physics::wantedPhases(Phase phase, PairKind kind) {
    const bool trigger = kind == PairKind::Trigger;
    return phase == Phase::Stay ? (trigger ? phases::TriggerStay : phases::CollisionStay)
                                : (trigger ? phases::Trigger : phases::Collision);
}

// Whether a report to this side reaches any component: one of the collider's object, or of its
// body's object when the body sits on another object.
bool Physics::takes(const Collider& self, uint8_t wants) {
    auto all = [](const GameObject& g) {
        uint8_t p = 0;
        for (auto& c : g.components()) p |= c->phases();
        return p;
    };
    Rigidbody* body = bodyOf(self);
    const GameObject* other = body && &body->gameObject() != &self.gameObject() ? &body->gameObject() : nullptr;
    if (self.physics_ != this) return ((all(self.gameObject()) | (other ? all(*other) : 0)) & wants) != 0;
    // Gathered again only when either object's components changed.
    Entry& e = entries_[self.entry_];
    if (e.phaseStamp != e.owner->componentStamp() || e.phaseBody != other ||
        (other && e.bodyPhaseStamp != other->componentStamp())) {
        e.phaseStamp = e.owner->componentStamp();
        e.phaseBody = other;
        e.bodyPhaseStamp = other ? other->componentStamp() : 0;
        e.reportPhases = all(*e.owner) | (other ? all(*other) : 0);
    }
    return (e.reportPhases & wants) != 0;
}

void Physics::deliverSide(Phase phase, PairKind kind, Collider& self, Collider& other) {
    const uint8_t wants = wantedPhases(phase, kind);
    // Most reports reach objects with nothing that takes them (ground, volumes' own meshes):
    // nothing to tell, so nothing to gather.
    if (!takes(self, wants)) return;
    Rigidbody* body = bodyOf(self);
    Ref<Collider> otherRef(&other);
    std::vector<Ref<GameObject>> targets{Ref<GameObject>(&self.gameObject())};
    if (body && &body->gameObject() != &self.gameObject()) targets.emplace_back(&body->gameObject());
    Collision col;
    if (kind == PairKind::Collision) {
        Rigidbody* ob = bodyOf(other);
        col.collider = &other;
        col.gameObject = &other.gameObject();
        col.relativeVelocity = (ob ? ob->reportVelocity_ : Vec3{}) - (body ? body->reportVelocity_ : Vec3{});
    }
    for (auto& target : targets) {
        if (!target) continue;
        for (auto& r : snapshot(*target)) {
            Component* c = r.get();
            if (!otherRef) return;
            if (!c || !qualifies(*c) || !(c->phases() & wants)) continue;
            if (kind == PairKind::Trigger) {
                switch (phase) {
                case Phase::Enter:
                    c->onTriggerEnter(other);
                    break;
                case Phase::Stay:
                    c->onTriggerStay(other);
                    break;
                case Phase::Exit:
                    c->onTriggerExit(other);
                    break;
                }
            } else {
                switch (phase) {
                case Phase::Enter:
                    c->onCollisionEnter(col);
                    break;
                case Phase::Stay:
                    c->onCollisionStay(col);
                    break;
                case Phase::Exit:
                    c->onCollisionExit(col);
                    break;
                }
            }
        }
    }
}

} // namespace engine

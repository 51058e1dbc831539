#pragma once
// The world's physics service: colliders and rigid bodies register themselves while active and
// enabled; each fixed step moves the bodies and reports trigger and collision contacts; ray,
// overlap and pointer queries answer from a uniform spatial grid.
//
// Reports, per fixed step (after every component's fixedUpdate):
//   1. bodies move: kinematic ones to their movePosition/moveRotation target, dynamic ones by
//      gravity, forces and velocity, then out of static and kinematic solid colliders;
//   2. every pair of overlapping colliders is compared with the last step. A pair counts when
//      one of them is a trigger (trigger reports), or when both are solid and one of them belongs
//      to a rigid body (collision reports; solid pairs count while within kContactOffset so a
//      resting body stays in contact). Colliders of one object, or of one body, never pair;
//      2-D colliders only pair with 2-D colliders. Touching counts as overlapping.
//   3. reports go out in this order: every exit, then every enter, then every stay; within each
//      group pairs are ordered by the registration order of their first collider, then their
//      second (a collider registers when it becomes active and enabled). For each pair the
//      earlier-registered side is told first: the components of the collider's object, then,
//      when the collider belongs to a rigid body on another object, that object's components.
//      Only active, enabled components of objects not waiting for destruction are told.
// A collider that leaves (disabled, destroyed, its object deactivated, a scene unloaded) while in
// contact reports the exit at once, from inside the call that removes it, to both sides as above
// (its own object's components usually no longer qualify); its reports still pending in the step
// under way are dropped. A pair whose kind changes (isTrigger toggled, a body added) exits as the
// old kind and enters as the new one in the same step.
// Contact is simple: bodies do not turn, slide without friction, do not bounce, and are not swept
// (a body moving more than a collider's thickness in one step can pass through it).
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpatialGrid.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

/// What a collision report tells each side about the other.
struct Collision {
    Collider* collider = nullptr;     ///< the other collider
    GameObject* gameObject = nullptr; ///< the other collider's object
    Vec3 relativeVelocity;            ///< the other side's velocity minus this side's (before contact)
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

class Physics : public Service {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Solid pairs closer than this are in contact.
    static constexpr float kContactOffset = 0.01f;

    Physics();
    ~Physics() override;

    Vec3 gravity{0, -9.81f, 0};

    // ---- queries (solid colliders only unless said otherwise; 2-D colliders never)
    /// The nearest solid collider hit by the ray within `maxDistance` (may be infinite). Colliders
    /// in the hierarchy of `ignoreHierarchy` (its root and all the root's descendants) are skipped.
    /// A ray starting inside a collider does not hit that collider.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 const GameObject* ignoreHierarchy = nullptr);
    /// Every solid collider hit, nearest first (one hit per collider).
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       const GameObject* ignoreHierarchy = nullptr);
    /// Colliders overlapping a sphere / an oriented box (half extents), in registration order.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, bool includeTriggers = true);
    std::vector<Collider*> overlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat::identity(),
                                      bool includeTriggers = true);

    // ---- pointer presses
    /// The collider a pointer ray presses: 2-D colliders first (where the ray crosses each one's
    /// plane; the nearest crossing wins, the later-registered on a tie), then the nearest 3-D
    /// collider, triggers included. nullptr when nothing is under the pointer.
    Collider* pickAt(Vec3 rayOrigin, Vec3 rayDir);
    /// onMouseDown() then onMouseUp() to the active, enabled components of the collider's object.
    void pressCollider(Collider& c);

    // ---- tuning and diagnostics
    /// Answers queries and finds pairs by testing every collider, every pair searched again each
    /// step (the baseline the grid and the kept pairs are measured against, and a cross-check in
    /// tests).
    /// Brute force also turns off replaying resting bodies' steps (see setReplayRests).
    void setBruteForce(bool on) { bruteForce_ = on; }
    bool bruteForce() const { return bruteForce_; }
    /// Replays a resting dynamic body's remembered steps instead of searching its contacts
    /// again (on by default; off is the baseline it is checked against in tests).
    void setReplayRests(bool on) {
        replayRests_ = on;
        forgetRests();
    }
    /// Fixed steps of dynamic bodies taken by replay so far.
    uint64_t replayedSteps() const { return replayedSteps_; }
    void setCellSize(float metres);
    float cellSize() const { return grid3_.cellSize(); }
    std::size_t colliderCount() const { return liveCount_; }
    /// What the 3-D grid's cells cover as of the last fixed step, and whether anything is in them:
    /// the union of the bounds of every collider in grid cells.
    bool coveredBounds(Bounds& out) const {
        out = gridBounds_;
        return haveGridBounds_;
    }
    std::size_t contactCount() const { return contacts_.size(); }

    // ---- service hooks and registration (called by colliders and bodies)
    void onFixedStep() override;
    void addCollider(Collider& c);
    void removeCollider(Collider& c) { removeCollider(c, true); }
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

private:
    friend class Collider; // removes itself quietly when destroyed without a disable
    enum class PairKind : uint8_t { None, Trigger, Collision };
    enum class Phase : uint8_t { Exit, Enter, Stay };
    using PairKey = std::pair<uint64_t, uint64_t>; ///< registration serials, lower first

    /// One registered collider (a free slot has no collider).
    struct Entry {
        Collider* collider = nullptr;
        const GameObject* owner = nullptr;
        uint64_t serial = 0;
        uint64_t poseVersion = ~uint64_t(0);
        uint64_t bodyEpoch = 0;
        uint64_t parentEpoch = 0;
        LocalShape local;
        WorldShape shape;
        Bounds bounds;
        CellRange cells;
        Rigidbody* body = nullptr; ///< valid right after a refresh
        uint32_t stamp = 0;        ///< visit mark of the query in progress
        bool placed = false;       ///< listed in grid cells
        bool oversized = false;    ///< listed in oversized_ instead
        bool flat = false;         ///< 2-D
        bool trigger = false;      ///< isTrigger as the pair search last saw it
        bool pairDirty = true;     ///< shape, body or trigger changed since the last pair search
        // The phases bits of the components a report to this collider reaches (its object's, and
        // its body's object's when that is another), with the component stamps they were read at.
        uint8_t reportPhases = 0;
        uint64_t phaseStamp = 0, bodyPhaseStamp = 0;
        const GameObject* phaseBody = nullptr;
    };
    struct Contact {
        Collider* a; ///< registered earlier
        Collider* b;
        PairKind kind;
    };
    struct Event {
        Phase phase;
        PairKind kind;
        Collider* a;
        Collider* b;
        bool done = false;
    };

    /// A step of a resting dynamic body: from its local position and velocity, and the order of
    /// the grid cells its searches walk, to where the step left them (and the velocity its
    /// reports carry), with the bounds its solid colliders were placed at on the way, in order.
    struct RestStep {
        Vec3 fromPos, fromVel, toPos, toVel, report;
        std::vector<uint32_t> order;
        std::vector<std::pair<uint32_t, Bounds>> placed;
    };
    /// An entry a resting body's steps met, as they saw it.
    struct RestTouch {
        uint32_t id;
        uint64_t serial;
        Rigidbody* body;
        bool trigger, dynamic;
    };
    /// The steps a dynamic body took while nothing that they depend on changed: its pose, force,
    /// velocity, gravity and step length, its own solid colliders, and every collider within
    /// the reach of its contact searches (shape, trigger flag, body, grid cells). A body settled
    /// on the ground repeats a short cycle of steps, so its steps are replayed instead of being
    /// searched again; anything changed within reach forgets them.
    struct Rest {
        Rigidbody* body = nullptr;
        std::vector<RestStep> steps;
        std::vector<RestTouch> touch;
        Bounds reach;
        CellRange cells;
        bool haveReach = false;
        uint64_t generation = 0; ///< bumped when the steps are forgotten
        std::size_t hint = 0;    ///< the step expected next
        // What the steps were taken under (checked before each replay).
        uint64_t pose = 0;
        std::vector<uint32_t> own;
        std::vector<uint64_t> ownPose;
        Vec3 gravity;
        float dt = 0;
        bool useGravity = true;
        void forget() {
            steps.clear();
            touch.clear();
            haveReach = false;
            cells = CellRange{};
            hint = 0;
            ++generation;
        }
    };
    static constexpr std::size_t kMaxRestSteps = 256;
    static constexpr uint64_t kMaxRestCells = 64;
    Rest& restOf(Rigidbody& b);
    bool restHolds(const Rest& r, const Rigidbody& b) const;
    void forgetRests();
    void noteChanged(uint32_t id, const Bounds& before, bool moved);
    void cellOrder(const CellRange& r, std::vector<uint32_t>& out) const;

    /// The collider's rigid body: its entry's while no body and no parent changed since, else
    /// looked up again.
    Rigidbody* bodyOf(const Collider& c) const;
    void refresh(bool force);
    void refreshEntry(uint32_t id, bool compareFields);
    void place(uint32_t id);
    void unplace(uint32_t id);
    void recomputeBounds();
    void noteLeaving(const Entry& e);
    uint32_t nextStamp();
    PairKind pairKind(const Entry& a, const Entry& b) const;
    PairKey keyOf(const Collider& a, const Collider& b) const;
    template <class F> void candidates(const Bounds& b, bool flat, F&& f);
    bool rayQuery(Vec3 origin, Vec3 dir, float maxDistance, const GameObject* ignoreRoot, bool includeTriggers,
                  std::vector<RaycastHit>* all, RaycastHit* best);
    template <class Test> std::vector<Collider*> overlapQuery(const Bounds& b, bool includeTriggers, Test&& test);
    void moveBodies();
    void resolveContacts(Rigidbody& body, const std::vector<uint32_t>& own, Rest* rec);
    void findPairs(std::vector<std::pair<PairKey, Contact>>& out);
    void deliver(Event& e);
    static uint8_t wantedPhases(Phase phase, PairKind kind);
    bool takes(const Collider& self, uint8_t wants);
    void deliverSide(Phase phase, PairKind kind, Collider& self, Collider& other);
    void removeCollider(Collider& c, bool report);

    std::vector<Entry> entries_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> oversized_; ///< entries too large or too far for grid cells
    std::vector<uint32_t> movedIds_;  ///< scratch: entries of moved objects
    std::vector<uint32_t> dirtyIds_;  ///< scratch: entries whose pairs are searched again
    std::vector<std::pair<Rigidbody*, uint32_t>> ownPairs_; ///< scratch: dynamic bodies' solid entries
    std::vector<uint32_t> ownIds_;                          ///< scratch: one body's entries
    std::vector<uint32_t> seekerIds_; ///< scratch: entries that search pairs (triggers, bodies' colliders)
    static constexpr std::size_t kFewSeekers = 32;
    std::vector<Rigidbody*> bodies_;  ///< registration order
    std::unordered_map<Rigidbody*, Rest> rests_; ///< dynamic bodies' remembered steps
    Rest* recording_ = nullptr;                  ///< the rest of the body whose step is being taken
    Rigidbody* moving_ = nullptr;                ///< the body whose own colliders the physics is moving
    bool recordable_ = true;                     ///< the step being taken can be remembered
    bool replayRests_ = true;
    uint64_t replayedSteps_ = 0;
    std::vector<uint32_t> order_;                     ///< scratch: the cell order a resting body's step starts from
    std::vector<std::pair<uint32_t, Bounds>> placed_; ///< scratch: the recorded step's placements
    SpatialGrid grid3_, grid2_;
    Bounds gridBounds_, flatBounds_; ///< what the 3-D grid's cells and the 2-D colliders cover
    bool haveGridBounds_ = false, haveFlatBounds_ = false;
    bool shrinkable_ = false;                           ///< the covered bounds may hold more than the entries now need
    std::vector<std::pair<PairKey, Contact>> contacts_; ///< sorted by key
    std::vector<std::pair<PairKey, Contact>> now_;      ///< scratch: this step's pairs
    std::vector<Event> exits_, enters_, stays_;         ///< scratch: this step's reports by phase
    std::vector<Event> pending_; ///< this step's reports while they go out
    uint64_t removals_ = 0;      ///< colliders removed so far
    uint64_t reportRemovals_ = 0; ///< removals_ when this step's reports began
    uint64_t nextSerial_ = 1;
    uint64_t seenEpoch_ = ~uint64_t(0);
    uint64_t bodyEpoch_ = 1;
    uint32_t stamp_ = 0;
    std::size_t liveCount_ = 0;
    bool dirty_ = true;
    bool bruteForce_ = false;
};

} // namespace engine

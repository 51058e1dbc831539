// Physics: trigger and collision reports step by step, exits when colliders leave, compound
// colliders, ray and overlap queries against hand-computed answers, the grid against the
// brute-force baseline, gravity and resting contact, 2-D picking and presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;
bool g_logStays = true;

/// Logs every report it receives as "step receiver what other".
class PhysRecorder : public Component {
    RR_COMPONENT(PhysRecorder, Component)
public:
    std::function<void(PhysRecorder&, Collider&)> onEnter; // a hook for re-entrancy tests
    int collisionEnters = 0, collisionStays = 0, collisionExits = 0;
    Collision firstCollision;

    void note(const std::string& what, const std::string& other) {
        g_log.push_back(std::to_string(world().fixedStepCount()) + " " + name() + " " + what + " " + other);
    }
    void onTriggerEnter(Collider& o) override {
        note("enter", o.name());
        if (onEnter) onEnter(*this, o);
    }
    void onTriggerStay(Collider& o) override {
        if (g_logStays) note("stay", o.name());
    }
    void onTriggerExit(Collider& o) override { note("exit", o.name()); }
    void onCollisionEnter(const Collision& c) override {
        if (collisionEnters++ == 0) firstCollision = c;
        note("hit", c.gameObject->name);
    }
    void onCollisionStay(const Collision&) override { ++collisionStays; }
    void onCollisionExit(const Collision& c) override {
        ++collisionExits;
        note("unhit", c.gameObject->name);
    }
    void onMouseDown() override { g_log.push_back(name() + " down"); }
    void onMouseUp() override { g_log.push_back(name() + " up"); }
};
void PhysRecorder::bind(Binder<PhysRecorder>&) {}
RR_REGISTER(PhysRecorder)

/// Moves its object's rigid body (or its transform) by `stepBy` every fixed step.
class PhysMover : public Component {
    RR_COMPONENT(PhysMover, Component)
public:
    Vec3 stepBy;
    void fixedUpdate() override {
        if (auto* rb = getComponent<Rigidbody>())
            rb->movePosition(gameObject().position() + stepBy);
        else
            gameObject().translate(stepBy);
    }
};
void PhysMover::bind(Binder<PhysMover>& b) { b.field("stepBy", &PhysMover::stepBy); }
RR_REGISTER(PhysMover)

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_logStays = true;
    }
    Physics& physics() { return *w.service<Physics>(); }

    GameObject* make(const std::string& name, Vec3 pos, GameObject* parent = nullptr) {
        GameObject* g = w.createObject(name, parent);
        g->setPosition(pos);
        return g;
    }
    BoxCollider* box(GameObject* g, Vec3 size, bool trigger = false) {
        auto* c = g->addComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    Rigidbody* kinematic(GameObject* g) {
        auto* rb = g->addComponent<Rigidbody>();
        rb->isKinematic = true;
        return rb;
    }
    void runToStep(uint64_t step) {
        while (w.fixedStepCount() < step) w.runFrames(1);
    }

    World w;
};

} // namespace

// A kinematic box (1 m) moves +0.5 m per step from x = -3.25 through gate A (2 m, x in [-1, 1])
// into gate B (x in [2, 4]) while inside a long zone beside the path. Overlap (touching
// included) with A holds for x in [-1.5, 1.5], with B for x in [1.5, 4.5]: after step k the car
// is at -3.25 + 0.5 k, so it enters A at step 4 (x = -1.25), leaves A and enters B at step 10
// (x = 1.75). Registration order: Zone, A, Car, B.
TEST_F(PhysicsTest, TriggerReportsStepByStepInDocumentedOrder) {
    auto* zone = make("Zone", {0, 0, 1.2f});
    box(zone, {40, 2, 1.6f}, true); // z in [0.4, 2]: touches the car's path, not the gates
    zone->addComponent<PhysRecorder>();
    auto* a = make("A", {0, 0, 0});
    box(a, {2, 2, 0.6f}, true);
    a->addComponent<PhysRecorder>();
    auto* car = make("Car", {-3.25f, 0, 0});
    box(car, {1, 1, 1});
    kinematic(car);
    car->addComponent<PhysMover>()->stepBy = {0.5f, 0, 0};
    car->addComponent<PhysRecorder>();
    auto* b = make("B", {3, 0, 0});
    box(b, {2, 2, 0.6f}, true);
    b->addComponent<PhysRecorder>();

    runToStep(11);
    std::vector<std::string> expected{"1 Zone enter Car", "1 Car enter Zone"};
    for (int s = 2; s <= 11; ++s) {
        std::string k = std::to_string(s) + " ";
        if (s == 4) expected.insert(expected.end(), {k + "A enter Car", k + "Car enter A"});
        if (s == 10)
            expected.insert(expected.end(), {k + "A exit Car", k + "Car exit A", k + "Car enter B", k + "B enter Car"});
        // Stays come after exits and enters, in pair order: (Zone, Car), (A, Car), (Car, B).
        expected.insert(expected.end(), {k + "Zone stay Car", k + "Car stay Zone"});
        if (s >= 5 && s <= 9) expected.insert(expected.end(), {k + "A stay Car", k + "Car stay A"});
        if (s == 11) expected.insert(expected.end(), {k + "Car stay B", k + "B stay Car"});
    }
    EXPECT_EQ(g_log, expected);
    EXPECT_NEAR(car->position().x, -3.25f + 0.5f * 11, 1e-5f);
}

// Every way a collider can leave reports the exit at once to the side that can still hear it.
TEST_F(PhysicsTest, ExitWhenAColliderLeavesWhileInside) {
    struct Case {
        const char* name;
        std::function<void(World&, GameObject* zone, GameObject* visitor)> leave;
        bool visitorHears; // its own object stays active
        bool zoneHears;
    };
    using Leave = std::function<void(World&, GameObject*, GameObject*)>;
    // clang-format off
    const Case cases[] = {
        {"disable visitor collider", Leave([](World&, GameObject*, GameObject* v) { v->getComponent<Collider>()->setEnabled(false); }), true, true},
        {"deactivate visitor", Leave([](World&, GameObject*, GameObject* v) { v->setActive(false); }), false, true},
        {"deactivate visitor's parent", Leave([](World&, GameObject*, GameObject* v) { v->parent()->setActive(false); }), false, true},
        {"destroy visitor (end of frame)", Leave([](World& wd, GameObject*, GameObject* v) { wd.destroy(v); wd.runFrames(1); }), false, true},
        {"destroy visitor now", Leave([](World& wd, GameObject*, GameObject* v) { wd.destroyImmediate(v); }), false, true},
        {"destroy visitor collider", Leave([](World& wd, GameObject*, GameObject* v) { wd.destroy(v->getComponent<Collider>()); wd.runFrames(1); }), true, true},
        {"disable the trigger", Leave([](World&, GameObject* z, GameObject*) { z->getComponent<Collider>()->setEnabled(false); }), true, true},
        {"deactivate the trigger", Leave([](World&, GameObject* z, GameObject*) { z->setActive(false); }), true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World wc;
        g_log.clear();
        g_logStays = false;
        GameObject* zone = wc.createObject("Zone");
        zone->addComponent<BoxCollider>()->isTrigger = true;
        zone->addComponent<PhysRecorder>();
        GameObject* holder = wc.createObject("Holder");
        GameObject* visitor = wc.createObject("Visitor", holder);
        visitor->setPosition({0.2f, 0, 0});
        visitor->addComponent<SphereCollider>();
        visitor->addComponent<Rigidbody>()->isKinematic = true;
        visitor->addComponent<PhysRecorder>();
        wc.runFrames(3);
        ASSERT_EQ(g_log, (std::vector<std::string>{"1 Zone enter Visitor", "1 Visitor enter Zone"}));
        g_log.clear();
        c.leave(wc, zone, visitor);
        std::vector<std::string> expected;
        std::string step = std::to_string(wc.fixedStepCount()) + " ";
        if (c.zoneHears) expected.push_back(step + "Zone exit Visitor");
        if (c.visitorHears) expected.push_back(step + "Visitor exit Zone");
        EXPECT_EQ(g_log, expected);
        g_log.clear();
        wc.runFrames(10);
        EXPECT_TRUE(g_log.empty()) << g_log.front();
        EXPECT_EQ(wc.service<Physics>()->contactCount(), 0u);
    }
}

TEST_F(PhysicsTest, OnlyActiveEnabledComponentsHearAndReenablingEntersAgain) {
    g_logStays = false;
    auto* zone = make("Zone", {});
    auto* trigger = box(zone, {1, 1, 1}, true);
    auto* deaf = zone->addComponent<PhysRecorder>();
    deaf->setEnabled(false);
    auto* v = make("V", {0.3f, 0, 0});
    box(v, {1, 1, 1});
    kinematic(v);
    v->addComponent<PhysRecorder>();
    runToStep(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"1 V enter Zone"}));
    g_log.clear();
    trigger->setEnabled(false);
    trigger->setEnabled(true);
    deaf->setEnabled(true);
    runToStep(3);
    // Re-enabled, the trigger registers anew, after V: V is now the earlier side.
    EXPECT_EQ(g_log, (std::vector<std::string>{"2 V exit Zone", "3 V enter Zone", "3 Zone enter V"}));
}

// Components added while a pair is in contact hear its next reports, on the collider's own object
// and on the object of a compound collider's body.
TEST_F(PhysicsTest, ComponentsAddedDuringAContactHearItsReports) {
    auto* zone = make("Zone", {});
    box(zone, {1, 1, 1}, true);
    auto* car = make("Car", {});
    kinematic(car);
    box(make("Bumper", {0.3f, 0, 0}, car), {1, 1, 1});
    runToStep(2); // in contact, nobody listening
    EXPECT_TRUE(g_log.empty());
    zone->addComponent<PhysRecorder>();
    runToStep(3);
    car->addComponent<PhysRecorder>();
    runToStep(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"3 Zone stay Bumper", "4 Zone stay Bumper", "4 Car stay Zone"}));
}

// A report that removes the other side mid-step: the exit follows at once and nothing stale
// (a stay, or the other side's enter) is delivered afterwards.
TEST_F(PhysicsTest, CallbacksMayRemoveCollidersDuringReports) {
    auto* zone = make("Zone", {});
    box(zone, {4, 4, 4}, true);
    auto* rec = zone->addComponent<PhysRecorder>();
    auto* v1 = make("V1", {0.5f, 0, 0});
    v1->addComponent<SphereCollider>();
    v1->addComponent<PhysRecorder>();
    auto* v2 = make("V2", {-0.5f, 0, 0});
    v2->addComponent<SphereCollider>();
    v2->addComponent<PhysRecorder>();
    World* world = &w;
    rec->onEnter = [world](PhysRecorder&, Collider& other) {
        if (other.name() == "V1")
            world->destroyImmediate(&other.gameObject());
        else
            other.setEnabled(false);
    };
    runToStep(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"1 Zone enter V1", "1 Zone exit V1", "1 Zone enter V2", "1 Zone exit V2",
                                               "1 V2 exit Zone"}));
    EXPECT_EQ(physics().contactCount(), 0u);
}

// Colliders on children of a body belong to it: reports also reach the body's object, the
// body's own colliders never pair with each other, and a child leaving tells the body.
TEST_F(PhysicsTest, CompoundCollidersReportToTheBodyObject) {
    g_logStays = false;
    auto* zone = make("Zone", {10, 0, 0});
    box(zone, {2, 2, 2}, true);
    zone->addComponent<PhysRecorder>();
    auto* wall = make("Wall", {0, 0, 10});
    box(wall, {4, 4, 1});
    wall->addComponent<PhysRecorder>();

    auto* train = make("Train", {0, 0, 0});
    auto* body = kinematic(train);
    box(train, {1, 1, 1});
    train->addComponent<PhysRecorder>();
    auto* bumper = make("Bumper", {0, 0, 0.8f}, train);
    auto* bumperBox = box(bumper, {1, 1, 1}); // overlaps the train's own box: never a pair
    bumper->addComponent<PhysRecorder>();
    EXPECT_EQ(bumperBox->attachedRigidbody(), body);
    EXPECT_EQ(wall->getComponent<Collider>()->attachedRigidbody(), nullptr);

    runToStep(2);
    EXPECT_TRUE(g_log.empty());
    // Into the zone sideways: both the train's box and the bumper enter; the train hears both.
    body->movePosition({10, 0, -0.8f});
    runToStep(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"3 Zone enter Train", "3 Train enter Zone", "3 Zone enter Bumper",
                                               "3 Bumper enter Zone", "3 Train enter Zone"}));
    g_log.clear();
    bumper->setActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"3 Zone exit Bumper", "3 Train exit Zone"}));
    bumper->setActive(true);
    g_log.clear();
    // Up to the wall (its near face at z = 9.5): the bumper's front (z = 9.51) reaches 1 cm into
    // it; the wall and both objects of the body hear a collision. The re-activated bumper
    // registered anew after the step and never entered the zone.
    body->movePosition({0, 0, 8.21f});
    runToStep(5);
    EXPECT_EQ(g_log, (std::vector<std::string>{"4 Zone exit Train", "4 Train exit Zone", "4 Wall hit Bumper",
                                               "4 Bumper hit Wall", "4 Train hit Wall"}));
    auto* wallRec = wall->getComponent<PhysRecorder>();
    EXPECT_EQ(wallRec->firstCollision.collider, bumperBox);
    EXPECT_EQ(wallRec->firstCollision.gameObject, bumper);
    // The train moved 8.21 m along z in one 0.02 s step (from (10, 0, -0.8): also -10 in x).
    EXPECT_NEAR(wallRec->firstCollision.relativeVelocity.z, 9.01f / 0.02f, 0.1f);
    EXPECT_NEAR(train->getComponent<PhysRecorder>()->firstCollision.relativeVelocity.z, -9.01f / 0.02f, 0.1f);
    EXPECT_EQ(wallRec->collisionStays, 1);
}

TEST_F(PhysicsTest, PairKindsAndASwitchToTrigger) {
    g_logStays = false;
    auto* ground = make("Ground", {});
    auto* groundBox = box(ground, {10, 1, 10});
    ground->addComponent<PhysRecorder>();
    auto* rock = make("Rock", {0, 0.5f, 0}); // a second static solid touching the ground: no pair
    box(rock, {1, 1, 1});
    auto* cart = make("Cart", {3, 1.0f, 0}); // resting on the ground, kinematic
    box(cart, {1, 1, 1});
    kinematic(cart);
    cart->addComponent<PhysRecorder>();
    runToStep(2);
    EXPECT_EQ(g_log, (std::vector<std::string>{"1 Ground hit Cart", "1 Cart hit Ground"}));
    g_log.clear();
    groundBox->isTrigger = true;
    runToStep(3);
    // The rock has no recorder; a trigger pairs with static colliders too.
    EXPECT_EQ(g_log, (std::vector<std::string>{"3 Ground unhit Cart", "3 Cart unhit Ground", "3 Ground enter Rock",
                                               "3 Ground enter Cart", "3 Cart enter Ground"}));
}

// Ray casts against hand-computed answers, with the grid and with the brute-force baseline.
TEST_F(PhysicsTest, RaycastsHitExactShapes) {
    const float r2 = std::sqrt(2.0f);
    auto* rot = make("Rotated", {0, 0, 10});
    rot->setEulerAngles({0, 45, 0});
    box(rot, {2, 2, 2}); // a diamond |x| + |z - 10| <= sqrt 2 in the plane y = 0
    auto* ball = make("Ball", {10, 0, 0});
    ball->setLocalScale({2, 2, 2});
    ball->addComponent<SphereCollider>()->radius = 0.5f; // world radius 1
    auto* cap = make("Capsule", {0, 0, -10});
    auto* cc = cap->addComponent<CapsuleCollider>();
    cc->radius = 0.5f;
    cc->height = 3; // straight part y in [-1, 1]
    auto* lying = make("Lying", {-10, 0, 0});
    lying->setEulerAngles({0, 0, 90});
    lying->addComponent<CapsuleCollider>()->height = 3; // along x, radius 0.5
    auto* ghost = make("Ghost", {0.5f, 0, 5});
    ghost->addComponent<SphereCollider>()->isTrigger = true; // never hit
    auto* near1 = make("Near", {0, -5, 0});
    box(near1, {1, 1, 1});
    auto* far1 = make("Far", {0, -10, 0});
    box(far1, {1, 1, 1});
    auto* distant = make("Distant", {0, 1000, 0});
    box(distant, {2, 2, 2});
    auto* trainRoot = make("Train", {20, 0, 0});
    auto* nose = make("Nose", {20, 0, 3}, trainRoot);
    box(nose, {1, 1, 1});
    auto* wall = make("Wall", {20, 0, 10});
    box(wall, {2, 2, 2});
    const float inf = Physics::kInfinity;

    struct Ray {
        const char* what;
        Vec3 origin, dir;
        float maxDistance;
        const GameObject* ignore;
        const char* hit; // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    // clang-format off
    const Ray rays[] = {
        {"box turned 45 degrees",   {0.5f, 0, 0},   {0, 0, 1},  inf, nullptr, "Rotated", 10 - r2 + 0.5f, {0.70711f, 0, -0.70711f}},
        {"sphere, centre line",     {0, 0, 0},      {1, 0, 0},  inf, nullptr, "Ball", 9, {-1, 0, 0}},
        {"sphere, off centre",      {0, 0.6f, 0},   {2, 0, 0},  inf, nullptr, "Ball", 9.2f, {-0.8f, 0.6f, 0}},
        {"capsule side",            {0, 0.5f, 0},   {0, 0, -1}, inf, nullptr, "Capsule", 9.5f, {0, 0, 1}},
        {"capsule cap from above",  {0, 10, -10},   {0, -1, 0}, inf, nullptr, "Capsule", 8.5f, {0, 1, 0}},
        {"capsule cap edge",        {0, 1.3f, 0},   {0, 0, -1}, inf, nullptr, "Capsule", 9.6f, {0, 0.6f, 0.8f}},
        {"capsule lying along x",   {0, 0, 0},      {-1, 0, 0}, inf, nullptr, "Lying", 8.5f, {1, 0, 0}},
        {"nearest of two",          {0, 0, 0},      {0, -1, 0}, inf, nullptr, "Near", 4.5f, {0, 1, 0}},
        {"too short",               {0, 0, 0},      {0, -1, 0}, 4.4f, nullptr, nullptr, 0, {}},
        {"infinite length",         {0, 0, 0},      {0, 1, 0},  inf, nullptr, "Distant", 999, {0, -1, 0}},
        {"finite, short of it",     {0, 0, 0},      {0, 1, 0},  500, nullptr, nullptr, 0, {}},
        {"miss",                    {0, 0, 0},      {1, 0, 1},  inf, nullptr, nullptr, 0, {}},
        {"own nose in the way",     {20, 0, 0},     {0, 0, 1},  inf, nullptr, "Nose", 2.5f, {0, 0, -1}},
        {"ignoring the caster's root", {20, 0, 0},  {0, 0, 1},  inf, trainRoot, "Wall", 9, {0, 0, -1}},
        {"ignoring from a child",   {20, 0, 0},     {0, 0, 1},  inf, nose, "Wall", 9, {0, 0, -1}},
        {"starting inside",         {20, 0, 3},     {0, 0, 1},  inf, nullptr, "Wall", 6, {0, 0, -1}},
    };
    // clang-format on
    for (bool brute : {false, true}) {
        physics().setBruteForce(brute);
        for (const Ray& r : rays) {
            SCOPED_TRACE(std::string(r.what) + (brute ? " (brute force)" : " (grid)"));
            RaycastHit hit;
            bool got = physics().raycast(r.origin, r.dir, r.maxDistance, hit, r.ignore);
            ASSERT_EQ(got, r.hit != nullptr);
            if (!got) continue;
            EXPECT_EQ(hit.collider->name(), r.hit);
            const float tol = 1e-4f * std::max(1.0f, r.distance);
            EXPECT_NEAR(hit.distance, r.distance, tol);
            EXPECT_NEAR(hit.normal.x, r.normal.x, 1e-4f);
            EXPECT_NEAR(hit.normal.y, r.normal.y, 1e-4f);
            EXPECT_NEAR(hit.normal.z, r.normal.z, 1e-4f);
            Vec3 p = r.origin + r.dir.normalized() * r.distance;
            EXPECT_NEAR(distance(hit.point, p), 0, tol);
        }
        auto all = physics().raycastAll({0, 0, 0}, {0, -1, 0});
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0].collider->name(), "Near");
        EXPECT_NEAR(all[1].distance, 9.5f, 1e-5f);
    }
}

TEST_F(PhysicsTest, OverlapQueries) {
    auto* touching = make("Touching", {1.5f, 0, 0});
    box(touching, {1, 1, 1}); // face at x = 1: touches a unit sphere at the origin
    auto* apart = make("Apart", {1.6f, 0, 0});
    apart->setEulerAngles({0, 0, 0});
    box(apart, {1, 1, 1});
    auto* trig = make("Trig", {0, -1.2f, 0});
    trig->addComponent<SphereCollider>()->isTrigger = true;
    auto* corner = make("Corner", {1.2f, 0, 1.2f});
    corner->addComponent<CapsuleCollider>()->radius = 0.2f; // 1.2 * sqrt 2 - 0.2 = 1.497 from the origin
    auto* tile = make("Tile", {0, 0, 0});
    tile->addComponent<BoxCollider2D>(); // 2-D: never in 3-D queries

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->name());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 1)), (V{"Touching", "Trig"}));
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 1, false)), (V{"Touching"}));
    EXPECT_EQ(names(physics().overlapSphere({0, 0, 0}, 1.5f)), (V{"Touching", "Apart", "Trig", "Corner"}));
    // A box turned 45 degrees about y reaches sqrt 2 along x: it meets both boxes; the capsule
    // stays 0.697 - 0.2 m from its edge (and 0.283 - 0.2 m from the unturned box's corner).
    EXPECT_EQ(names(physics().overlapBox({0, 0, 0}, {1, 0.1f, 1}, Quat::euler(0, 45, 0), false)),
              (V{"Touching", "Apart"}));
    EXPECT_EQ(names(physics().overlapBox({0, 0, 0}, {1, 0.1f, 1}, Quat::identity(), false)), (V{"Touching"}));
}

// The grid answers exactly what testing every collider answers, through moves and a new cell size.
// Two boxes overlap exactly when the separating-axis test says so, also where a shortcut
// decides: one box's centre deep inside the other. Nested boxes, thin plates just off a face
// (where a shortcut too eager would claim an overlap) and plain neighbours, turned, near and
// far from the origin.
TEST(Geometry, BoxOverlapMatchesTheSeparatingAxisTest) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(-1, 1), size(0.05f, 8), angle(0, 360), gap(0, 0.02f);
    auto boxShape = [](Vec3 c, Vec3 eulerDeg, Vec3 half) {
        WorldShape s;
        s.kind = WorldShape::Kind::Box;
        s.center = c;
        s.rotation = Quat::euler(eulerDeg);
        s.axis[0] = s.rotation * Vec3::right();
        s.axis[1] = s.rotation * Vec3::up();
        s.axis[2] = s.rotation * Vec3::forward();
        s.half = half;
        return s;
    };
    int overlapping = 0, separate = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vec3 origin = Vec3{unit(rng), unit(rng), unit(rng)} * (i % 3 == 0 ? 3000.0f : 50.0f);
        const Vec3 ha{size(rng), size(rng), size(rng)};
        const WorldShape a = boxShape(origin, {angle(rng), angle(rng), angle(rng)}, ha);
        WorldShape b;
        Vec3 offset;
        switch (i % 3) {
        case 0: // a centre somewhere inside a, most of the time deep inside
            offset = Vec3{unit(rng) * ha.x, unit(rng) * ha.y, unit(rng) * ha.z};
            b = boxShape(a.center + a.axis[0] * offset.x + a.axis[1] * offset.y + a.axis[2] * offset.z,
                         {angle(rng), angle(rng), angle(rng)}, Vec3{size(rng), size(rng), size(rng)} * 0.5f);
            break;
        case 1: { // a thin plate parallel to a face of a, just off it or just touching it
            const float thick = 0.001f, off = gap(rng) - 0.005f;
            b = a;
            b.half = {ha.x * 0.5f, thick, ha.z * 0.5f};
            b.center = a.center + a.axis[1] * (ha.y + thick + off);
            break;
        }
        default: // neighbours
            b = boxShape(a.center + Vec3{unit(rng), unit(rng), unit(rng)} * 10.0f, {angle(rng), angle(rng), angle(rng)},
                         Vec3{size(rng), size(rng), size(rng)});
            break;
        }
        for (float margin : {0.0f, Physics::kContactOffset}) {
            const bool want = geom::separatingAxesOverlap(a, b, margin);
            ASSERT_EQ(geom::overlap(a, b, margin), want) << "case " << i << " margin " << margin;
            ASSERT_EQ(geom::overlap(b, a, margin), geom::separatingAxesOverlap(b, a, margin)) << "case " << i;
            (want ? overlapping : separate)++;
        }
    }
    EXPECT_GT(overlapping, 10000);
    EXPECT_GT(separate, 5000);
}

// A grid cell is the floor of the coordinate over the cell size, clamped to the coordinate range.
TEST(Geometry, GridCellsAreTheFloorOfTheCellCoordinate) {
    for (float cell : {4.0f, 0.3f, 7.5f}) {
        SpatialGrid grid(cell);
        auto want = [&](float v) {
            return int32_t(
                std::clamp(std::floor(v / cell), -float(SpatialGrid::kMaxCell), float(SpatialGrid::kMaxCell)));
        };
        std::vector<float> values{0.0f,
                                  -0.0f,
                                  cell,
                                  -cell,
                                  1e-30f,
                                  -1e-30f,
                                  cell * 3 - 1e-4f,
                                  -cell * 3 + 1e-4f,
                                  cell * float(SpatialGrid::kMaxCell),
                                  -cell * float(SpatialGrid::kMaxCell),
                                  1e30f,
                                  -1e30f,
                                  std::nextafter(cell, 0.0f),
                                  std::nextafter(-cell, 0.0f)};
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> near(-50, 50), far(-1e7f, 1e7f);
        for (int i = 0; i < 2000; ++i) values.push_back(i % 2 ? near(rng) : far(rng));
        for (float v : values) EXPECT_EQ(grid.cellOf(v), want(v)) << v << " in cells of " << cell;
    }
}

TEST_F(PhysicsTest, GridAgreesWithBruteForce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-60, 60), unit(-1, 1), size(0.2f, 6), angle(0, 360);
    std::vector<GameObject*> objs;
    for (int i = 0; i < 400; ++i) {
        auto* g = make("C" + std::to_string(i), {pos(rng), pos(rng) * 0.3f, pos(rng)});
        g->setEulerAngles({angle(rng), angle(rng), angle(rng)});
        switch (i % 4) {
        case 0:
            box(g, {size(rng), size(rng), size(rng)}, i % 7 == 0);
            break;
        case 1:
            g->addComponent<SphereCollider>()->radius = size(rng) * 0.5f;
            break;
        case 2: {
            auto* c = g->addComponent<CapsuleCollider>();
            c->radius = size(rng) * 0.3f;
            c->height = size(rng) * 2;
            break;
        }
        case 3:
            g->setLocalScale({size(rng), size(rng), size(rng)});
            box(g, {1, 1, 1});
            break;
        }
        objs.push_back(g);
    }
    box(make("Ground", {0, -30, 0}), {500, 1, 500}); // too big for cells
    auto compare = [&](const char* stage) {
        SCOPED_TRACE(stage);
        std::mt19937 qr(11);
        for (int q = 0; q < 300; ++q) {
            Vec3 o{pos(qr), pos(qr) * 0.5f, pos(qr)}, d{unit(qr), unit(qr), unit(qr)};
            float len = q % 3 == 0 ? Physics::kInfinity : size(qr) * 10;
            Vec3 c{pos(qr), pos(qr) * 0.3f, pos(qr)};
            float rad = size(qr);
            Quat rot = Quat::euler(angle(qr), angle(qr), angle(qr));
            Vec3 half{size(qr), size(qr), size(qr)};
            const GameObject* ignore = objs[std::size_t(q) % objs.size()];

            RaycastHit hg, hb;
            physics().setBruteForce(false);
            bool g1 = physics().raycast(o, d, len, hg, ignore);
            auto allG = physics().raycastAll(o, d, len);
            auto sphG = physics().overlapSphere(c, rad);
            auto boxG = physics().overlapBox(c, half, rot, false);
            physics().setBruteForce(true);
            bool b1 = physics().raycast(o, d, len, hb, ignore);
            auto allB = physics().raycastAll(o, d, len);
            auto sphB = physics().overlapSphere(c, rad);
            auto boxB = physics().overlapBox(c, half, rot, false);
            ASSERT_EQ(g1, b1) << "ray " << q;
            if (g1) {
                EXPECT_EQ(hg.collider, hb.collider) << "ray " << q;
                EXPECT_EQ(hg.distance, hb.distance);
            }
            ASSERT_EQ(allG.size(), allB.size()) << "ray " << q;
            for (std::size_t k = 0; k < allG.size(); ++k) EXPECT_EQ(allG[k].collider, allB[k].collider);
            EXPECT_EQ(sphG, sphB) << "sphere " << q;
            EXPECT_EQ(boxG, boxB) << "box " << q;
        }
    };
    compare("as built");
    for (std::size_t i = 0; i < objs.size(); i += 2) objs[i]->translate({pos(rng) * 0.2f, 0, pos(rng) * 0.2f});
    objs[3]->getComponent<Collider>()->setEnabled(false);
    compare("after moves");
    physics().setCellSize(1.5f);
    compare("smaller cells");
}

// What the grid covers after each frame is what working it out again from every collider gives
// (the other world resets its cells before each frame, which does that), also after the collider
// at an edge moved inward, shrank, turned or left, and with bodies falling and resting.
TEST_F(PhysicsTest, CoveredBoundsMatchWorkingThemOutAgain) {
    struct Side {
        World w;
        std::vector<GameObject*> objs;
    };
    Side sides[2];
    for (Side& side : sides) {
        std::mt19937 rng(9);
        std::uniform_real_distribution<float> pos(-20, 20), size(0.2f, 3);
        GameObject* ground = side.w.createObject("Ground");
        ground->setPosition({0, -25, 0});
        ground->addComponent<BoxCollider>()->size = {60, 1, 60};
        for (int i = 0; i < 30; ++i) {
            GameObject* g = side.w.createObject("B" + std::to_string(i), i % 5 == 4 ? side.objs.back() : nullptr);
            g->setPosition({pos(rng), pos(rng), pos(rng)});
            if (i % 2)
                g->addComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
            else
                g->addComponent<SphereCollider>()->radius = size(rng);
            if (i % 7 == 3) g->addComponent<Rigidbody>(); // falls to the ground and rests there
            side.objs.push_back(g);
        }
    }
    std::mt19937 ops(4);
    std::uniform_real_distribution<float> angle(0, 360);
    for (int round = 0; round < 300; ++round) {
        const std::size_t k = ops() % sides[0].objs.size();
        const unsigned what = ops() % 4;
        const Vec3 turn{angle(ops), angle(ops), angle(ops)};
        for (Side& side : sides) {
            GameObject* g = side.objs[k];
            switch (what) {
            case 0: // toward the middle, so an edge may move in
                g->setPosition(g->position() * 0.7f);
                break;
            case 1:
                g->setEulerAngles(turn);
                break;
            case 2:
                if (auto* b = g->getComponent<BoxCollider>()) b->size = b->size * 0.8f;
                break;
            case 3:
                if (auto* c = g->getComponent<Collider>()) c->setEnabled(!c->enabled());
                break;
            }
        }
        sides[1].w.service<Physics>()->setCellSize(4);
        for (Side& side : sides) side.w.runFrames(2);
        Bounds a{}, b{};
        ASSERT_EQ(sides[0].w.service<Physics>()->coveredBounds(a), sides[1].w.service<Physics>()->coveredBounds(b));
        ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0)
            << "round " << round << ": (" << a.min.x << " " << a.min.y << " " << a.min.z << ") (" << a.max.x << " "
            << a.max.y << " " << a.max.z << ") against (" << b.min.x << " " << b.min.y << " " << b.min.z << ") ("
            << b.max.x << " " << b.max.y << " " << b.max.z << ")";
    }
    EXPECT_GT(sides[0].w.service<Physics>()->replayedSteps(), 50u); // bodies did rest
}

// Queries between moves (no fixed step in between) answer for where colliders are now: rounds
// of moves of single objects, of parents carrying child colliders, turns, scales, re-parenting
// and moves to where an object already stands, each followed by rays and overlaps checked
// against every collider's current shape (not the physics' own records) and against the
// brute-force baseline.
TEST_F(PhysicsTest, GridFollowsMovedColliders) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> pos(-40, 40), unit(-1, 1), size(0.3f, 4), angle(0, 360);
    std::vector<GameObject*> objs, parents;
    std::vector<Collider*> colliders;
    for (int i = 0; i < 12; ++i) parents.push_back(make("P" + std::to_string(i), {pos(rng), 0, pos(rng)}));
    for (int i = 0; i < 240; ++i) {
        GameObject* parent = i % 3 == 0 ? parents[std::size_t(i / 3) % parents.size()] : nullptr;
        auto* g = make("M" + std::to_string(i), {pos(rng), pos(rng) * 0.2f, pos(rng)}, parent);
        g->setEulerAngles({angle(rng), angle(rng), angle(rng)});
        if (i % 2 == 0)
            colliders.push_back(box(g, {size(rng), size(rng), size(rng)}, i % 10 == 0));
        else {
            auto* sc = g->addComponent<SphereCollider>();
            sc->radius = size(rng) * 0.5f;
            colliders.push_back(sc);
        }
        objs.push_back(g);
    }
    // The nearest solid collider along the ray, from the colliders' shapes as they are now.
    auto truthRay = [&](Vec3 o, Vec3 d, float len, Collider*& hit, float& dist) {
        hit = nullptr;
        for (Collider* c : colliders) {
            if (!c->registered() || c->isTrigger) continue;
            float t;
            Vec3 n;
            if (geom::raycast(c->worldShape(), o, d.normalized(), len, t, n) && (!hit || t < dist)) {
                hit = c;
                dist = t;
            }
        }
        return hit != nullptr;
    };
    auto truthSphere = [&](Vec3 centre, float r) {
        WorldShape q;
        q.kind = WorldShape::Kind::Sphere;
        q.center = q.p0 = q.p1 = centre;
        q.radius = r;
        std::vector<Collider*> out;
        for (Collider* c : colliders)
            if (c->registered() && geom::overlap(q, c->worldShape(), 0)) out.push_back(c);
        return out;
    };
    auto sorted = [](std::vector<Collider*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    auto compare = [&](int round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int q = 0; q < 60; ++q) {
            Vec3 o{pos(rng), pos(rng) * 0.2f, pos(rng)}, d{unit(rng), unit(rng) * 0.3f, unit(rng)};
            float len = q % 2 ? Physics::kInfinity : size(rng) * 15;
            Collider* want = nullptr;
            float wantDist = 0;
            RaycastHit hg;
            physics().setBruteForce(false);
            bool got = physics().raycast(o, d, len, hg);
            auto sphG = physics().overlapSphere(o, 0);
            ASSERT_EQ(got, truthRay(o, d, len, want, wantDist)) << "ray " << q;
            if (got) {
                EXPECT_EQ(hg.collider, want) << "ray " << q;
                EXPECT_NEAR(hg.distance, wantDist, 1e-4f);
            }
            EXPECT_EQ(sorted(sphG), sorted(truthSphere(o, 0))) << "point " << q;
        }
        Vec3 c{pos(rng), 0, pos(rng)};
        float r = size(rng) * 3;
        auto grid = physics().overlapSphere(c, r);
        physics().setBruteForce(true);
        EXPECT_EQ(grid, physics().overlapSphere(c, r));
        physics().setBruteForce(false);
        EXPECT_EQ(sorted(grid), sorted(truthSphere(c, r)));
    };
    compare(0);
    for (int round = 1; round <= 8; ++round) {
        // A few objects move at a time, as in a running game.
        for (int k = 0; k < 20; ++k) {
            GameObject* g = objs[rng() % objs.size()];
            switch (rng() % 5) {
            case 0: g->translate({pos(rng) * 0.3f, 0, pos(rng) * 0.3f}); break;
            case 1: g->setEulerAngles({angle(rng), angle(rng), angle(rng)}); break;
            case 2: g->setLocalScale({size(rng), size(rng), size(rng)}); break;
            case 3: g->setParent(rng() % 2 ? parents[rng() % parents.size()] : nullptr); break;
            case 4:
                g->setLocalPosition(g->localPosition());
                break; // set again where it stands
            }
        }
        GameObject* p = parents[rng() % parents.size()]; // carries its child colliders along
        p->translate({pos(rng) * 0.5f, 0, pos(rng) * 0.5f});
        p->setEulerAngles({0, angle(rng), 0});
        compare(round);
        if (round == 4) w.runFrames(1); // a fixed step in between
    }
}

namespace {
/// Appends every trigger and collision report it gets to a list of its world's own.
class PairLog : public Component {
    RR_COMPONENT(PairLog, Component)
public:
    std::vector<std::string>* out = nullptr;
    void note(const char* what, const std::string& other) {
        out->push_back(std::to_string(world().fixedStepCount()) + " " + name() + " " + what + " " + other);
    }
    void onTriggerEnter(Collider& o) override { note("enter", o.name()); }
    void onTriggerStay(Collider& o) override { note("stay", o.name()); }
    void onTriggerExit(Collider& o) override { note("exit", o.name()); }
    void onCollisionEnter(const Collision& c) override { note("hit", c.gameObject->name); }
    void onCollisionStay(const Collision& c) override { note("touch", c.gameObject->name); }
    void onCollisionExit(const Collision& c) override { note("unhit", c.gameObject->name); }
};
void PairLog::bind(Binder<PairLog>&) {}
RR_REGISTER(PairLog)
} // namespace

// Pairs kept from step to step (only changed colliders search again) report exactly what a
// search of every pair each step reports: two worlds built alike, one on the brute-force
// baseline, go through the same random moves, turns, moves to where an object already stands,
// trigger toggles, size edits, bodies added and disabled, colliders disabled and enabled,
// re-parenting and destruction.
TEST_F(PhysicsTest, KeptPairsReportLikeAFullSearch) {
    struct Side {
        std::vector<std::string> log; // outlives the world, whose teardown still reports exits
        World w;
        std::vector<GameObject*> objs;
    };
    Side sides[2];
    for (int s = 0; s < 2; ++s) {
        Side& side = sides[s];
        side.w.service<Physics>()->setBruteForce(s == 1);
        std::mt19937 rng(5);
        std::uniform_real_distribution<float> pos(-12, 12), size(0.5f, 5);
        for (int i = 0; i < 60; ++i) {
            GameObject* parent = i % 6 == 5 ? side.objs[std::size_t(i - 1)] : nullptr;
            GameObject* g = side.w.createObject("O" + std::to_string(i), parent);
            g->setPosition({pos(rng), pos(rng) * 0.2f, pos(rng)});
            if (i % 3 == 0) {
                g->addComponent<SphereCollider>()->radius = size(rng) * 0.5f;
            } else {
                auto* c = g->addComponent<BoxCollider>();
                c->size = {size(rng), size(rng), size(rng)};
                c->isTrigger = i % 4 == 1;
            }
            if (i % 5 == 0) {
                auto* rb = g->addComponent<Rigidbody>();
                rb->isKinematic = i % 10 == 0;
                rb->useGravity = false;
            }
            g->addComponent<PairLog>()->out = &side.log;
            side.objs.push_back(g);
        }
    }
    std::mt19937 ops(17);
    std::uniform_real_distribution<float> step(-1.5f, 1.5f), size(0.5f, 5);
    for (int round = 0; round < 120; ++round) {
        // The same choices on both sides.
        const unsigned what = ops() % 11;
        const std::size_t k = ops() % sides[0].objs.size();
        const Vec3 by{step(ops), step(ops) * 0.3f, step(ops)};
        const float sz = size(ops);
        const std::size_t other = ops() % sides[0].objs.size();
        for (Side& side : sides) {
            GameObject* g = side.objs[k];
            if (!g) continue;
            auto* col = g->getComponent<Collider>();
            switch (what) {
            case 0:
            case 1:
            case 2:
                g->translate(by);
                break;
            case 3:
                if (col) col->isTrigger = !col->isTrigger;
                break;
            case 4:
                if (auto* b = g->getComponent<BoxCollider>()) b->size = {sz, sz, sz}; // no move
                break;
            case 5:
                if (auto* rb = g->getComponent<Rigidbody>())
                    rb->setEnabled(!rb->enabled());
                else
                    g->addComponent<Rigidbody>()->isKinematic = true; // nothing moves it
                break;
            case 6:
                if (col) col->setEnabled(!col->enabled());
                break;
            case 7:
                if (side.objs[other] && side.objs[other] != g && !side.objs[other]->isChildOf(g))
                    g->setParent(side.objs[other]);
                break;
            case 8:
                if (round % 4 == 0) {
                    side.w.destroy(g);
                    for (GameObject*& o : side.objs)
                        if (o && (o == g || o->isChildOf(g))) o = nullptr;
                }
                break;
            case 9: // set again where it stands: a move to the same pose
                g->setLocalPosition(g->localPosition());
                break;
            case 10: // turned where it stands
                g->setEulerAngles(g->eulerAngles() + Vec3{0, by.x * 30.0f, 0});
                break;
            }
        }
        for (Side& side : sides) side.w.runFrames(1 + round % 3);
        ASSERT_EQ(sides[0].log, sides[1].log) << "round " << round;
        ASSERT_EQ(sides[0].w.service<Physics>()->contactCount(), sides[1].w.service<Physics>()->contactCount());
    }
    EXPECT_GT(sides[0].log.size(), 500u); // the scene does meet
}

TEST_F(PhysicsTest, GravityIntegratesEachStep) {
    auto* g = make("Faller", {0, 10, 0});
    g->addComponent<SphereCollider>();
    auto* rb = g->addComponent<Rigidbody>();
    auto* drifter = make("Drifter", {0, 0, 0});
    auto* d = drifter->addComponent<Rigidbody>();
    d->useGravity = false;
    d->velocity = {1, 0, 0};
    auto* k = make("Still", {5, 5, 5});
    kinematic(k);
    w.runFrames(60); // 50 steps of 0.02 s
    ASSERT_EQ(w.fixedStepCount(), 50u);
    // v_n = -9.81 * 0.02 n; y_n = 10 - 9.81 * 0.02^2 * (1 + ... + n).
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-4f);
    EXPECT_NEAR(g->position().y, 10 - 9.81f * 0.0004f * 1275, 1e-3f);
    EXPECT_NEAR(drifter->position().x, 1.0f, 1e-4f);
    EXPECT_EQ(k->position(), (Vec3{5, 5, 5}));
}

// Dynamic bodies of each shape fall onto a static box (top at y = 0.5) and rest on it.
TEST_F(PhysicsTest, BodiesRestOnAStaticBox) {
    struct Case {
        const char* shape;
        float restY;
        Vec3 euler;
    };
    const Case cases[] = {{"sphere", 1.0f, {}},
                          {"box", 1.0f, {}},
                          {"box turned", 1.0f, {0, 30, 0}},
                          {"capsule", 1.5f, {}},
                          {"capsule lying", 1.0f, {0, 0, 90}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        World wc;
        g_log.clear();
        auto* ground = wc.createObject("Ground");
        ground->addComponent<BoxCollider>()->size = {10, 1, 10};
        auto* groundRec = ground->addComponent<PhysRecorder>();
        auto* b = wc.createObject("Body");
        b->setPosition({0.3f, 3, -0.2f});
        b->setEulerAngles(c.euler);
        std::string s = c.shape;
        if (s.starts_with("sphere"))
            b->addComponent<SphereCollider>();
        else if (s.starts_with("box"))
            b->addComponent<BoxCollider>();
        else
            b->addComponent<CapsuleCollider>();
        auto* rb = b->addComponent<Rigidbody>();
        auto* bodyRec = b->addComponent<PhysRecorder>();
        wc.runFrames(180);
        EXPECT_NEAR(b->position().y, c.restY, 1e-3f);
        EXPECT_NEAR(b->position().x, 0.3f, 1e-4f);
        EXPECT_NEAR(rb->velocity.y, 0, 1e-4f);
        EXPECT_EQ(groundRec->collisionEnters, 1);
        EXPECT_EQ(bodyRec->collisionEnters, 1);
        EXPECT_EQ(groundRec->collisionExits, 0);
        EXPECT_GT(groundRec->collisionStays, 100);
        EXPECT_EQ(groundRec->firstCollision.gameObject, b);
        EXPECT_EQ(bodyRec->firstCollision.gameObject, ground);
        // Impact speed after a fall of about 1.5 to 2 m, seen from each side.
        EXPECT_LT(groundRec->firstCollision.relativeVelocity.y, -4.5f);
        EXPECT_GT(bodyRec->firstCollision.relativeVelocity.y, 4.5f);
    }
}

// Resting bodies' replayed steps leave every pose, velocity and report exactly as searching
// each step does: two worlds built alike, one without replay, drop bodies of each shape (one a
// compound) onto tiled ground beside triggers and a kinematic box, let them settle, then go
// through random velocity writes, forces, impulses, moves, ground edits, trigger and kinematic
// toggles, gravity changes and colliders disabled and enabled, with quiet stretches between.
TEST_F(PhysicsTest, RestingBodiesReplayLikeSearchingEachStep) {
    struct Side {
        std::vector<std::string> log;
        World w;
        std::vector<GameObject*> objs;
        std::vector<Rigidbody*> bodies;
    };
    Side sides[2];
    for (int s = 0; s < 2; ++s) {
        Side& side = sides[s];
        side.w.service<Physics>()->setReplayRests(s == 0);
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> pos(-6, 6), size(0.4f, 1.6f);
        auto add = [&](const std::string& name, Vec3 at, GameObject* parent = nullptr) {
            GameObject* g = side.w.createObject(name, parent);
            g->setPosition(at);
            g->addComponent<PairLog>()->out = &side.log;
            side.objs.push_back(g);
            return g;
        };
        // Ground tiles meeting edge to edge, their tops level with a cell edge (y = 0).
        for (int i = 0; i < 4; ++i)
            add("Tile" + std::to_string(i), {-6.0f + 4.0f * float(i) + 2.0f, -0.5f, 0})
                ->addComponent<BoxCollider>()
                ->size = {4, 1, 12};
        for (int i = 0; i < 3; ++i) {
            auto* c = add("Zone" + std::to_string(i), {pos(rng), 0.5f, pos(rng)})->addComponent<BoxCollider>();
            c->size = {size(rng) * 3, 2, size(rng) * 3};
            c->isTrigger = true;
        }
        kinematic(add("Kin", {pos(rng), 0.6f, pos(rng)}));
        side.objs.back()->addComponent<BoxCollider>()->size = {1.2f, 1.2f, 1.2f};
        for (int i = 0; i < 6; ++i) {
            GameObject* g = add("Body" + std::to_string(i), {pos(rng), 1.5f + size(rng), pos(rng)});
            g->setEulerAngles({0, 40.0f * float(i), 0});
            if (i % 3 == 0)
                g->addComponent<SphereCollider>()->radius = size(rng) * 0.5f;
            else if (i % 3 == 1)
                g->addComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
            else
                g->addComponent<CapsuleCollider>();
            if (i == 4) { // a compound body: a second box on a child
                GameObject* arm = add("Arm", g->position() + Vec3{0.8f, 0.2f, 0}, g);
                arm->addComponent<BoxCollider>()->size = {0.6f, 0.4f, 0.6f};
            }
            side.bodies.push_back(g->addComponent<Rigidbody>());
        }
    }
    auto samePoses = [&](int round) {
        for (std::size_t i = 0; i < sides[0].objs.size(); ++i) {
            Vec3 a = sides[0].objs[i]->localPosition(), b = sides[1].objs[i]->localPosition();
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << sides[0].objs[i]->name << " round " << round;
        }
        for (std::size_t i = 0; i < sides[0].bodies.size(); ++i) {
            Vec3 a = sides[0].bodies[i]->velocity, b = sides[1].bodies[i]->velocity;
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "body " << i << " round " << round;
        }
    };
    std::mt19937 ops(23);
    std::uniform_real_distribution<float> step(-1, 1);
    for (int round = 0; round < 160; ++round) {
        const unsigned what = ops() % 13;
        const std::size_t k = ops() % sides[0].bodies.size();
        const std::size_t o = ops() % sides[0].objs.size();
        const Vec3 by{step(ops), step(ops), step(ops)};
        const int frames = 1 + int(ops() % 40);
        for (Side& side : sides) {
            Rigidbody* rb = side.bodies[k];
            GameObject* g = side.objs[o];
            switch (what) {
            // Nothing slows a sliding body, so pushes are upright: the bodies stay on the ground.
            case 0:
                rb->velocity = {0, by.y * 3.0f, 0};
                break;
            case 1:
                rb->addForce({0, by.y * 40.0f, 0});
                break;
            case 2:
                rb->addImpulse({0, by.y * 2.0f, 0});
                break;
            case 3:
                rb->movePosition(rb->gameObject().position() + Vec3{by.x, std::fabs(by.y), by.z});
                break;
            case 4:
                if (g->getComponent<Rigidbody>() == nullptr) g->translate(by * 0.05f); // ground and zones
                break;
            case 5:
                if (auto* c = g->getComponent<BoxCollider>(); c && !g->getComponent<Rigidbody>())
                    c->size = c->size + Vec3{0, by.y * 0.02f, 0}; // no move
                break;
            case 6:
                if (auto* c = g->getComponent<Collider>()) c->isTrigger = !c->isTrigger;
                break;
            case 7:
                rb->isKinematic = !rb->isKinematic;
                break;
            case 8:
                rb->useGravity = !rb->useGravity;
                break;
            case 9:
                side.w.service<Physics>()->gravity = {0, -9.81f + by.y, 0};
                break;
            case 10:
                if (auto* c = g->getComponent<Collider>()) c->setEnabled(!c->enabled());
                break;
            case 11: { // the tile under a body rises or sinks a little
                const float x = rb->gameObject().position().x;
                side.objs[std::size_t(std::clamp(int((x + 6) / 4), 0, 3))]->translate({0, by.y * 0.02f, 0});
                break;
            }
            default:
                break; // quiet
            }
        }
        for (Side& side : sides) side.w.runFrames(frames);
        ASSERT_EQ(sides[0].log, sides[1].log) << "round " << round;
        samePoses(round);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(sides[0].w.service<Physics>()->replayedSteps(), 1000u); // the bodies did rest
    EXPECT_EQ(sides[1].w.service<Physics>()->replayedSteps(), 0u);
    EXPECT_GT(sides[0].log.size(), 1000u);
}

// A resting body keeps replaying while a dynamic neighbour moves onto it (dynamic bodies never
// push each other), but once that neighbour turns kinematic it pushes: the resting body must be
// pushed out exactly as when every step is searched. The neighbour moves within the same grid
// cells, so only watching what moved into the body's reach tells.
TEST_F(PhysicsTest, ARestingBodyIsPushedByANeighbourThatStopsBeingDynamic) {
    struct Side {
        World w;
        GameObject* a = nullptr;
        GameObject* b = nullptr;
    };
    Side sides[2];
    for (int s = 0; s < 2; ++s) {
        Side& side = sides[s];
        side.w.service<Physics>()->setReplayRests(s == 0);
        GameObject* ground = side.w.createObject("Ground");
        ground->setPosition({2, -0.5f, 2});
        ground->addComponent<BoxCollider>()->size = {3.5f, 1, 3.5f};
        side.a = side.w.createObject("A");
        side.a->setPosition({1.6f, 0.5f, 2});
        side.b = side.w.createObject("B");
        side.b->setPosition({3.2f, 0.5f, 2});
        for (GameObject* g : {side.a, side.b}) {
            g->addComponent<SphereCollider>()->radius = 0.5f;
            g->addComponent<Rigidbody>();
        }
    }
    // Both worlds frame by frame, A where the other world has it after each frame.
    auto run = [&](int frames, const char* when) {
        for (int f = 0; f < frames; ++f) {
            for (Side& side : sides) side.w.runFrames(1);
            Vec3 p = sides[0].a->position(), q = sides[1].a->position();
            ASSERT_EQ(std::memcmp(&p, &q, sizeof p), 0) << when << ", frame " << f;
        }
    };
    run(30, "resting");
    EXPECT_GT(sides[0].w.service<Physics>()->replayedSteps(), 20u);
    const Vec3 rest = sides[0].a->position();
    for (Side& side : sides) side.b->setPosition({2.3f, 0.5f, 2}); // onto A, same cells
    run(5, "overlapped by a dynamic body");
    for (Side& side : sides) side.b->getComponent<Rigidbody>()->isKinematic = true;
    run(5, "pushed by a kinematic body");
    EXPECT_LT(sides[1].a->position().x, rest.x - 0.2f); // it was pushed away
}

// Pointer presses: 2-D tiles first (at the ray's crossing of their plane), then 3-D colliders;
// presses deliver down then up to every active, enabled component.
TEST_F(PhysicsTest, PickingAndPressing) {
    auto* backdrop = make("Backdrop", {0, 0, 5});
    box(backdrop, {20, 20, 1});
    auto* front = make("Front", {11, 0, -5});
    box(front, {4, 1, 1}, true); // a 3-D trigger in front of a tile, x in [9, 13]
    auto* a = make("A", {0, 0, 0});
    a->addComponent<BoxCollider2D>();
    auto* b = make("B", {1, 0, 0});
    b->addComponent<BoxCollider2D>();
    auto* diamond = make("Diamond", {5, 0, 0});
    diamond->setEulerAngles({0, 0, 45});
    diamond->addComponent<BoxCollider2D>()->size = {2, 2}; // |x - 5| + |y| <= sqrt 2
    auto* over = make("Over", {0.3f, 0.3f, -1});
    over->addComponent<BoxCollider2D>()->size = {0.2f, 0.2f}; // nearer the camera than A
    auto* tile = make("Tile", {10, 0, 0});
    tile->addComponent<BoxCollider2D>();
    auto* offsetTile = make("Offset", {0, 8, 0});
    offsetTile->addComponent<BoxCollider2D>()->offset = {3, 0}; // covers x in [2.5, 3.5]

    struct Press {
        Vec2 at;
        const char* expect;
    };
    const Press presses[] = {{{0.2f, -0.1f}, "A"},       {{1.2f, 0}, "B"},       {{6.2f, 0}, "Diamond"},
                             {{6.0f, 1.0f}, "Backdrop"}, {{0.3f, 0.3f}, "Over"}, {{10, 0}, "Tile"},
                             {{12, 0}, "Front"},         {{3, 8}, "Offset"},     {{0, 8}, "Backdrop"},
                             {{30, 30}, nullptr}};
    for (const Press& p : presses) {
        SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
        Collider* hit = physics().pickAt({p.at.x, p.at.y, -10}, {0, 0, 1});
        if (!p.expect) {
            EXPECT_EQ(hit, nullptr);
            continue;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), p.expect);
    }
    // An oblique ray crosses z = 0 at (1, 0): tile B.
    EXPECT_EQ(physics().pickAt({-9, 0, -10}, {1, 0, 1})->name(), "B");
    // 3-D ray casts never see 2-D colliders.
    RaycastHit h;
    ASSERT_TRUE(physics().raycast({0, 0, -10}, {0, 0, 1}, Physics::kInfinity, h));
    EXPECT_EQ(h.collider->name(), "Backdrop");

    auto* r1 = a->addComponent<PhysRecorder>();
    a->addComponent<PhysRecorder>();
    auto* off = a->addComponent<PhysRecorder>();
    off->setEnabled(false);
    (void)r1;
    physics().pressCollider(*a->getComponent<Collider>());
    EXPECT_EQ(g_log, (std::vector<std::string>{"A down", "A down", "A up", "A up"}));
}

// 2-D colliders meet only 2-D colliders.
TEST_F(PhysicsTest, TwoDimensionalTriggers) {
    g_logStays = false;
    auto* cell = make("Cell", {0, 0, 0});
    cell->addComponent<BoxCollider2D>()->isTrigger = true;
    cell->addComponent<PhysRecorder>();
    auto* cube = make("Cube", {0, 0, 0});
    box(cube, {1, 1, 1});
    kinematic(cube);
    auto* cursor = make("Cursor", {3, 0, 7}); // another z: the plane does not matter in 2-D
    cursor->addComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    auto* rb = kinematic(cursor);
    cursor->addComponent<PhysRecorder>();
    runToStep(2);
    EXPECT_TRUE(g_log.empty());
    rb->movePosition({0.7f, 0.2f, 7});
    runToStep(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"3 Cell enter Cursor", "3 Cursor enter Cell"}));
}

TEST_F(PhysicsTest, BadQueriesAreLoggedAndAnswerNothing) {
    box(make("Box", {}), {1, 1, 1});
    logbuf::drain();
    logbuf::setEcho(false);
    RaycastHit h;
    EXPECT_FALSE(physics().raycast({0, 0, -5}, {0, 0, 0}, 10, h));
    EXPECT_TRUE(physics().overlapSphere({}, -1).empty());
    EXPECT_EQ(physics().pickAt({0, 0, -5}, {NAN, 0, 1}), nullptr);
    auto lines = logbuf::drain();
    logbuf::setEcho(true);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("non-zero direction"), std::string::npos);
}

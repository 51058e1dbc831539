// The world's clocks, routines, named timers, messages and copies.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/Reflect.h"
#include "engine/World.h"

using namespace engine;

namespace {

/// Records what happens to it; a reflected counter and methods for timers and messages.
class Probe : public Component {
    RR_COMPONENT(Probe, Component)
public:
    int ticks = 0;
    int hits = 0;
    std::string lastText;
    Ref<GameObject> other;
    std::vector<Ref<GameObject>> list;
    std::vector<double> tickTimes;
    void tick() {
        ++ticks;
        tickTimes.push_back(world().time());
    }
    void hit() { ++hits; }
    void say(std::string text) { lastText = std::move(text); }
    void sayTwice(std::string a, std::string b) { lastText = a + b; }
};

void Probe::bind(Binder<Probe>& b) {
    b.field("ticks", &Probe::ticks)
        .field("hits", &Probe::hits)
        .field("lastText", &Probe::lastText)
        .field("other", &Probe::other)
        .field("list", &Probe::list)
        .method("tick", &Probe::tick)
        .method("hit", &Probe::hit)
        .method("say", &Probe::say)
        .method("say", &Probe::sayTwice);
}
RR_REGISTER(Probe)

/// Counts live instances of a routine's local, to see frames being destroyed.
struct Guard {
    static inline int alive = 0;
    Guard() { ++alive; }
    ~Guard() { --alive; }
};

Routine waitThenCount(int& counter, double seconds, bool realtime) {
    Guard g;
    if (realtime) co_await waitRealtime(seconds);
    else co_await wait(seconds);
    ++counter;
}

Routine forever(int& counter) {
    Guard g;
    while (true) {
        ++counter;
        co_await nextFrame();
    }
}

Routine stepsThenFrame(std::vector<std::string>& out, World& w) {
    out.push_back("start@" + std::to_string(w.frameCount()));
    co_await nextFixedStep();
    out.push_back("fixed@" + std::to_string(w.fixedStepCount()));
    co_await endOfFrame();
    out.push_back("end@" + std::to_string(w.frameCount()));
}

/// Logs its updates; on a chosen frame its update runs a hook (to change others mid-pass).
class Ticker : public Component {
    RR_COMPONENT(Ticker, Component)
public:
    static inline std::vector<std::string> log;
    std::function<void()> hook;
    void update() override {
        log.push_back(gameObject().name);
        if (hook) std::exchange(hook, nullptr)();
    }
};
void Ticker::bind(Binder<Ticker>&) {}
RR_REGISTER(Ticker)

/// A subclass that is not registered on its own: its overrides must still be called.
class UnregisteredTicker : public Probe {
public:
    void fixedUpdate() override { ++ticks; }
    void lateUpdate() override { ++hits; }
};

class LateOnly : public Component {
    RR_COMPONENT(LateOnly, Component)
public:
    void lateUpdate() override {}
    void onTriggerEnter(Collider&) override {}
};
void LateOnly::bind(Binder<LateOnly>&) {}
RR_REGISTER(LateOnly)

class StaysOnly : public Component {
    RR_COMPONENT(StaysOnly, Component)
public:
    void onTriggerStay(Collider&) override {}
    void onCollisionStay(const Collision&) override {}
};
void StaysOnly::bind(Binder<StaysOnly>&) {}
RR_REGISTER(StaysOnly)

} // namespace

// Each type's phases come from what it overrides; a type not registered under its own name
// takes every phase.
TEST(Phases, KnownFromTheType) {
    World w;
    GameObject* g = w.createObject("G");
    struct Case {
        const char* what;
        Component* c;
        uint8_t phases;
    };
    const Case cases[] = {
        {"no overrides", g->addComponent<Probe>(), 0},
        {"update", g->addComponent<Ticker>(), phases::Update},
        {"late update and a trigger report", g->addComponent<LateOnly>(), phases::LateUpdate | phases::Trigger},
        {"stay reports only", g->addComponent<StaysOnly>(), phases::TriggerStay | phases::CollisionStay},
        {"unregistered subclass", g->addComponent<UnregisteredTicker>(), phases::All},
    };
    for (const Case& c : cases) EXPECT_EQ(int(c.c->phases()), int(c.phases)) << c.what;
    w.runFrames(3);
    auto* sub = static_cast<UnregisteredTicker*>(cases[4].c);
    EXPECT_EQ(sub->hits, 3);
    EXPECT_EQ(sub->ticks, int(w.fixedStepCount()));
}

// Updates go in creation order; changes made during a pass follow that order: a component
// enabled behind the pass waits for the next frame, one enabled or disabled ahead of it takes
// or misses this frame's call, and one that comes back keeps its place.
TEST(Phases, ChangesDuringAPass) {
    World w;
    std::vector<Ticker*> t;
    for (int i = 0; i < 5; ++i) t.push_back(w.createObject("T" + std::to_string(i))->addComponent<Ticker>());
    auto frame = [&] {
        Ticker::log.clear();
        w.runFrames(1);
        std::string out;
        for (auto& n : Ticker::log) out += n + " ";
        return out;
    };
    EXPECT_EQ(frame(), "T0 T1 T2 T3 T4 ");
    t[0]->setEnabled(false);
    t[2]->setEnabled(false);
    t[1]->hook = [&] {
        t[0]->setEnabled(true);
        t[2]->setEnabled(true);
        t[3]->gameObject().setActive(false);
        w.createObject("T5")->addComponent<Ticker>(); // starts next frame
    };
    EXPECT_EQ(frame(), "T1 T2 T4 ");
    EXPECT_EQ(frame(), "T0 T1 T2 T4 T5 ");
    t[3]->gameObject().setActive(true);
    t[1]->hook = [&] { w.destroy(t[4]); };
    EXPECT_EQ(frame(), "T0 T1 T2 T3 T5 ");
    EXPECT_EQ(frame(), "T0 T1 T2 T3 T5 ");
}

TEST(WorldClock, HeadlessFramesAndFixedSteps) {
    World w;
    w.runFrames(60);
    EXPECT_NEAR(w.time(), 1.0, 1e-9);
    EXPECT_NEAR(w.unscaledTime(), 1.0, 1e-9);
    EXPECT_EQ(w.frameCount(), 60u);
    EXPECT_EQ(w.fixedStepCount(), 50u);  // 0.02 s steps of scaled time
    w.setTimeScale(0.5);
    w.runFrames(60);
    EXPECT_NEAR(w.time(), 1.5, 1e-9);
    EXPECT_NEAR(w.unscaledTime(), 2.0, 1e-9);
    EXPECT_EQ(w.fixedStepCount(), 75u);
    // A near-freeze keeps the scaled clock almost still; real time runs on.
    w.setTimeScale(0.00001);
    w.runFrames(600);
    EXPECT_NEAR(w.time(), 1.5 + 10 * 0.00001, 1e-9);
    EXPECT_EQ(w.fixedStepCount(), 75u);
}

TEST(Routines, StartRunsAtOnceAndWaitsCountFromTheCurrentFrame) {
    World w;
    auto* p = w.createObject("P")->addComponent<Probe>();
    int scaled = 0, real = 0;
    w.setTimeScale(0.5);
    p->startRoutine(waitThenCount(scaled, 1.0, false));
    p->startRoutine(waitThenCount(real, 1.0, true));
    EXPECT_EQ(Guard::alive, 2);  // both ran up to their first wait
    w.runFrames(59);
    EXPECT_EQ(real, 0);
    w.runFrames(1);
    EXPECT_EQ(real, 1);  // 1 s of real time
    EXPECT_EQ(scaled, 0);
    w.runFrames(59);
    EXPECT_EQ(scaled, 0);
    w.runFrames(1);
    EXPECT_EQ(scaled, 1);  // 1 s of scaled time = 2 s real at half speed
    EXPECT_EQ(Guard::alive, 0);
    EXPECT_EQ(liveRoutineFrames(), 0);
}

TEST(Routines, PhasesOfTheFrame) {
    World w;
    auto* p = w.createObject("P")->addComponent<Probe>();
    std::vector<std::string> out;
    w.runFrames(1);  // frame 1 has no fixed step (1/60 < 0.02)
    p->startRoutine(stepsThenFrame(out, w));
    w.runFrames(1);
    EXPECT_EQ(out, (std::vector<std::string>{"start@1", "fixed@1", "end@2"}));
}

TEST(Routines, StoppingFreesTheFrame) {
    World w;
    auto* go = w.createObject("P");
    auto* p = go->addComponent<Probe>();
    int n = 0;
    const int64_t before = liveRoutineFrames();
    // Deactivation, explicit stop and destruction each free the coroutine frame.
    p->startRoutine(forever(n));
    w.runFrames(3);
    EXPECT_EQ(n, 4);
    go->setActive(false);
    EXPECT_EQ(Guard::alive, 0);
    EXPECT_EQ(liveRoutineFrames(), before);
    go->setActive(true);
    auto id = p->startRoutine(forever(n));
    p->stopRoutine(id);
    EXPECT_EQ(liveRoutineFrames(), before);
    p->startRoutine(forever(n));
    w.destroy(go);
    w.runFrames(1);
    EXPECT_EQ(Guard::alive, 0);
    EXPECT_EQ(liveRoutineFrames(), before);
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
    World w;
    auto* go = w.createObject("P");
    auto* p = go->addComponent<Probe>();
    go->setActive(false);
    int n = 0;
    EXPECT_FALSE(p->startRoutine(forever(n)));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Guard::alive, 0);
}

TEST(Timers, RepeatingTimersCatchUpAndFireInOrder) {
    World w;
    auto* p = w.createObject("P")->addComponent<Probe>();
    p->invokeRepeating("tick", 0.1, 0.01);
    EXPECT_TRUE(p->isInvoking("tick"));
    w.runFrames(6);  // t = 0.1
    EXPECT_EQ(p->ticks, 1);
    w.runFrames(6);  // t = 0.2: one tick per elapsed 0.01 s
    EXPECT_EQ(p->ticks, 11);
    for (std::size_t i = 1; i < p->tickTimes.size(); ++i) EXPECT_LE(p->tickTimes[i - 1], p->tickTimes[i]);
    p->cancelInvoke("tick");
    EXPECT_FALSE(p->isInvoking("tick"));
    w.runFrames(60);
    EXPECT_EQ(p->ticks, 11);
}

TEST(Timers, ScaledTimeAndDestroyedTargets) {
    World w;
    auto* go = w.createObject("P");
    auto* p = go->addComponent<Probe>();
    w.setTimeScale(2);
    p->invoke("hit", 1.0);
    w.runFrames(29);
    EXPECT_EQ(p->hits, 0);
    w.runFrames(1);
    EXPECT_EQ(p->hits, 1);
    EXPECT_FALSE(p->isInvoking());
    // Timers keep running on an inactive object; a destroyed target ends them quietly.
    p->invokeRepeating("hit", 0.1, 0.1);
    go->setActive(false);
    w.runFrames(6);
    EXPECT_GE(p->hits, 2);
    w.destroy(go);
    w.runFrames(10);
}

TEST(Messages, SendBroadcastAndOverloads) {
    World w;
    auto* a = w.createObject("A");
    auto* b = w.createObject("B", a);
    auto* pa = a->addComponent<Probe>();
    auto* pb = b->addComponent<Probe>();
    EXPECT_TRUE(w.sendMessage(a, "hit"));
    EXPECT_EQ(pa->hits, 1);
    EXPECT_EQ(pb->hits, 0);
    EXPECT_TRUE(w.broadcastMessage(a, "say", Value("hello")));
    EXPECT_EQ(pa->lastText, "hello");
    EXPECT_EQ(pb->lastText, "hello");
    EXPECT_FALSE(w.sendMessage(a, "missing"));
    EXPECT_FALSE(w.sendMessage(a, "missing", std::nullopt, true));
    // Overloads by argument count.
    Value r;
    std::string err;
    std::vector<Value> two{Value("a"), Value("b")};
    EXPECT_TRUE(callMethod(*pa, "say", two, r, err)) << err;
    EXPECT_EQ(pa->lastText, "ab");
    std::vector<Value> wrong{Value(int64_t(3))};
    EXPECT_FALSE(callMethod(*pa, "say", wrong, r, err));
    EXPECT_EQ(pa->lastText, "ab");  // not called
    // Inactive objects receive nothing.
    a->setActive(false);
    EXPECT_FALSE(w.sendMessage(a, "hit"));
}

TEST(Copies, FieldsCopiedAndInnerReferencesRemapped) {
    World w;
    auto* outside = w.createObject("Outside");
    auto* a = w.createObject("A");
    auto* child = w.createObject("Child", a);
    a->setPosition({1, 2, 3});
    auto* pa = a->addComponent<Probe>();
    pa->ticks = 7;
    pa->other = child;
    pa->list = {Ref<GameObject>(child), Ref<GameObject>(outside)};
    auto* pc = child->addComponent<Probe>();
    pc->other = a;

    GameObject* copy = w.instantiate(*a);
    EXPECT_EQ(copy->name, "A(Clone)");
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(w.roots().back(), copy);
    EXPECT_EQ(copy->position(), (Vec3{1, 2, 3}));
    auto* cp = copy->getComponent<Probe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->ticks, 7);
    GameObject* copyChild = copy->child(0);
    ASSERT_NE(copyChild, nullptr);
    EXPECT_EQ(copyChild->name, "Child");
    EXPECT_EQ(cp->other.get(), copyChild);
    EXPECT_EQ(cp->list[0].get(), copyChild);
    EXPECT_EQ(cp->list[1].get(), outside);
    EXPECT_EQ(copyChild->getComponent<Probe>()->other.get(), copy);
}

TEST(Handles, ReadEmptyAfterDestruction) {
    World w;
    auto* go = w.createObject("X");
    Ref<GameObject> r(go);
    Ref<Probe> rp(go->addComponent<Probe>());
    w.destroy(go);
    EXPECT_TRUE(r);  // removal happens at the end of the frame
    w.runFrames(1);
    EXPECT_FALSE(r);
    EXPECT_FALSE(rp);
}

TEST(Finding, ActiveOnlyByTagAndNamePathsSeeInactive) {
    World w;
    auto* a = w.createObject("A");
    auto* b = w.createObject("B", a);
    b->tag = "Player";
    auto* c = w.createObject("B");
    c->tag = "Player";
    EXPECT_EQ(w.findWithTag("Player"), b);
    EXPECT_EQ(w.findAllWithTag("Player").size(), 2u);
    EXPECT_EQ(w.findAll("B"), (std::vector<GameObject*>{b, c}));
    a->setActive(false);
    EXPECT_EQ(w.findWithTag("Player"), c);
    EXPECT_EQ(w.find("B"), c);
    EXPECT_EQ(w.findAll("B"), std::vector<GameObject*>{c});
    EXPECT_TRUE(w.findAll("/A/B").empty());
    EXPECT_EQ(w.findPath("/A/B"), b);
    EXPECT_EQ(w.findPath("/A/Nope"), nullptr);
}

// Components by type in hierarchy order: nothing under an inactive object unless asked for.
TEST(Finding, ComponentsByTypeInHierarchyOrderSkippingInactiveSubtrees) {
    World w;
    GameObject* a = w.createObject("A");
    GameObject* hidden = w.createObject("Hidden", a);
    Probe* deep = w.createObject("Deep", hidden)->addComponent<Probe>();
    GameObject* b = w.createObject("B", a);
    Probe* b1 = b->addComponent<Probe>();
    Probe* b2 = b->addComponent<Probe>();
    Probe* root = w.createObject("Root")->addComponent<Probe>();
    hidden->setActive(false);
    EXPECT_EQ(w.findObjectOfType<Probe>(), b1);
    EXPECT_EQ(w.findObjectOfType<Probe>(true), deep);
    EXPECT_EQ(w.findObjectsOfType<Probe>(), (std::vector<Probe*>{b1, b2, root}));
    EXPECT_EQ(w.findObjectsOfType<Probe>(true), (std::vector<Probe*>{deep, b1, b2, root}));
    a->setActive(false);
    EXPECT_EQ(w.findObjectOfType<Probe>(), root);
    root->gameObject().setActive(false);
    EXPECT_EQ(w.findObjectOfType<Probe>(), nullptr);
    EXPECT_TRUE(w.findObjectsOfType<Probe>().empty());
    EXPECT_EQ(w.findObjectOfType<Ticker>(true), nullptr);
}

// A remembered lookup answers again only while the object's components are unchanged: a
// component added, destroyed or a new object in the same place is seen at once.
TEST(ComponentLookups, AnsweredAgainOnlyWhileTheComponentsAreUnchanged) {
    World w;
    GameObject* a = w.createObject("A");
    a->addComponent<Ticker>();
    ComponentLookup<Probe> look;
    EXPECT_EQ(look.get(*a), nullptr);
    Probe* first = a->addComponent<Probe>();
    EXPECT_EQ(look.get(*a), first);
    Probe* second = a->addComponent<Probe>();
    EXPECT_EQ(look.get(*a), first); // the first one, as getComponent answers
    w.destroy(first);
    EXPECT_EQ(look.get(*a), first); // still there until the frame ends
    w.runFrames(1);
    EXPECT_EQ(look.get(*a), second);

    GameObject* b = w.createObject("B");
    EXPECT_EQ(look.get(*b), nullptr); // another object
    EXPECT_EQ(look.get(*a), second);
    // Objects made after one is freed (often at its address) answer for themselves.
    w.destroy(a);
    w.runFrames(1);
    for (int i = 0; i < 4; ++i) {
        GameObject* c = w.createObject("C");
        Probe* own = i % 2 ? c->addComponent<Probe>() : nullptr;
        EXPECT_EQ(look.get(*c), own);
        w.destroyImmediate(c);
    }
}

TEST(Poses, PositionAndRotationSetTogetherAsTheTwoSetsDoAndNotAtAllWhenUnchanged) {
    World w;
    GameObject* parent = w.createObject("P");
    parent->setLocalPosition({3, -1, 2});
    parent->setLocalRotation(Quat::euler(10, 75, -5));
    parent->setLocalScale({2, 1, 0.5f});
    GameObject* one = w.createObject("One", parent);
    GameObject* two = w.createObject("Two", parent);
    GameObject* rider = w.createObject("Rider", one);
    const Vec3 p{4.5f, 0.25f, -7};
    const Quat q = Quat::euler(0, 123.4f, 0);
    one->setPosition(p);
    one->setRotation(q);
    two->setPositionAndRotation(p, q);
    auto bits = [](Vec3 v, Quat r) {
        std::vector<uint32_t> out;
        for (float f : {v.x, v.y, v.z, r.x, r.y, r.z, r.w}) out.push_back(std::bit_cast<uint32_t>(f));
        return out;
    };
    EXPECT_EQ(bits(two->localPosition(), two->localRotation()), bits(one->localPosition(), one->localRotation()));

    // The same pose again changes nothing, down to the riders.
    two->setParent(nullptr);
    two->setPositionAndRotation(p, q);
    const uint64_t own = two->poseVersion(), epoch = w.poseEpoch();
    rider->setParent(two, false);
    const uint64_t riding = rider->poseVersion();
    two->setPositionAndRotation(p, q);
    EXPECT_EQ(two->poseVersion(), own);
    EXPECT_EQ(rider->poseVersion(), riding);
    two->setPositionAndRotation(p + Vec3{0, 0, 0.001f}, q);
    EXPECT_GT(rider->poseVersion(), riding);
    EXPECT_GT(w.poseEpoch(), epoch);

    // -0 is not 0: later arithmetic can tell them apart.
    GameObject* zero = w.createObject("Zero");
    const uint64_t before = zero->poseVersion();
    zero->setPositionAndRotation({0, 0, 0}, Quat{});
    EXPECT_EQ(zero->poseVersion(), before);
    zero->setPositionAndRotation({-0.0f, 0, 0}, Quat{});
    EXPECT_GT(zero->poseVersion(), before);
    EXPECT_TRUE(std::signbit(zero->localPosition().x));
}

// ---------------------------------------------------------------- scene loads

namespace {

/// Writes the frame of each of its callbacks into a shared journal; asks for a load when told.
class FrameJournal : public Component {
    RR_COMPONENT(FrameJournal, Component)
public:
    static inline std::vector<std::string> journal;
    std::string loadFromUpdate;
    void note(const char* what) {
        journal.push_back(gameObject().name + " " + what + " " + std::to_string(world().frameCount()));
    }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        if (!loadFromUpdate.empty()) world().loadScene(std::exchange(loadFromUpdate, std::string()));
    }
};
void FrameJournal::bind(Binder<FrameJournal>&) {}
RR_REGISTER(FrameJournal)

} // namespace

TEST(SceneLoads, AGameLoadUnloadsAtTheFrameEndAndBuildsAtTheNextFrame) {
    World w;
    w.scenes().add("Old", "old.json");
    w.scenes().add("New", "new.json");
    w.setSceneBuilder([](World& world, const SceneEntry& e, std::string&) {
        world.createObject(e.name)->addComponent<FrameJournal>();
        return true;
    });
    std::string err;
    ASSERT_TRUE(w.loadSceneNow(*w.scenes().byName("Old"), err)) << err;
    w.runFrames(1);
    EXPECT_EQ(w.takeLoadedScenes(), std::vector<std::string>{"Old"});
    FrameJournal::journal.clear();

    w.findPath("/Old")->getComponent<FrameJournal>()->loadFromUpdate = "New";
    w.runFrames(1); // frame 2 asks for the load
    EXPECT_EQ(w.findPath("/Old"), nullptr);
    EXPECT_EQ(w.findPath("/New"), nullptr);
    EXPECT_TRUE(w.sceneBuildPending());
    EXPECT_EQ(w.activeSceneName(), "New");
    EXPECT_EQ(w.takeLoadedScenes(), std::vector<std::string>{"New"});
    w.runFrames(1); // frame 3 builds it
    EXPECT_NE(w.findPath("/New"), nullptr);
    EXPECT_FALSE(w.sceneBuildPending());
    EXPECT_TRUE(w.takeLoadedScenes().empty());
    const std::vector<std::string> expected = {"Old update 2", "New awake 3", "New enable 3", "New start 3",
                                               "New update 3"};
    EXPECT_EQ(FrameJournal::journal, expected);
}

TEST(SceneLoads, ALoadBetweenFramesBuildsAtOnceAndReplacesAPendingBuild) {
    World w;
    w.scenes().add("A", "a.json");
    w.scenes().add("B", "b.json");
    int builds = 0;
    w.setSceneBuilder([&builds](World& world, const SceneEntry& e, std::string&) {
        ++builds;
        world.createObject(e.name);
        return true;
    });
    w.loadScene("A");
    w.runFrames(1);
    ASSERT_TRUE(w.sceneBuildPending());
    std::string err;
    ASSERT_TRUE(w.loadSceneNow(*w.scenes().byName("B"), err)) << err;
    EXPECT_NE(w.findPath("/B"), nullptr);
    w.runFrames(2);
    EXPECT_EQ(w.findPath("/A"), nullptr); // the pending build of A was dropped
    EXPECT_EQ(builds, 1);
}

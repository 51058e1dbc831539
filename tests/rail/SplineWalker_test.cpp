// Walkers on hand-built layouts: the start path, walking and arrival, the next block, switch and
// crossing entries, station and end stops, messages to the "GameController", wagons, respawn.
#include <gtest/gtest.h>

#include "RailKit.h"
#include "engine/physics/Physics.h"

using namespace railtest;

namespace {

/// A stand-in for the run-mode controller: records the messages walkers send it.
class RailMessageProbe : public Component {
    RR_COMPONENT(RailMessageProbe, Component)
public:
    std::vector<std::string> blockChanges;
    std::vector<OvRotateRailSwitch::SwitchMessageStruct> switches;
    void gotTrainChangeRailBlock(std::string text) { blockChanges.push_back(std::move(text)); }
    void updateSwitchRotaion(OvRotateRailSwitch::SwitchMessageStruct m) { switches.push_back(m); }
};
void RailMessageProbe::bind(Binder<RailMessageProbe>& b) {
    b.method("gotTrainChangeRailBlock", &RailMessageProbe::gotTrainChangeRailBlock)
        .method("updateSwitchRotaion", &RailMessageProbe::updateSwitchRotaion);
}
RR_REGISTER(RailMessageProbe)

RailMessageProbe* addGameController(RailWorld& r) {
    GameObject* gc = r.w.createObject("GameController");
    gc->tag = "GameController";
    return gc->addComponent<RailMessageProbe>();
}

// ---------------------------------------------------------------- start path

TEST(SplineWalkerStart, FacingNodeTwoKeepsTheOrderElseReverses) {
    struct Case {
        Vec3 pos, facing;
        bool reversed;
    };
    // Nodes at z 0, 4, 8, 12, 16, 20: node 2 stands at z 8.
    for (const Case& c :
         {Case{{0, 0, 6}, {0, 0, 8}, false}, Case{{0, 0, 6}, {0, 0, 0}, true}, Case{{0, 0, 14}, {0, 0, 20}, true}}) {
        RailWorld r;
        pathNodes* p = r.path(r.block("railBlock_0"), "path", line({0, 0, 0}, {0, 0, 20}, 6));
        SplineWalker* loco = r.car("trainLocomotor_0", c.pos, c.facing, 0);
        r.build();
        SCOPED_TRACE(c.reversed ? "reversed" : "kept");
        EXPECT_EQ(loco->tmpPN.get(), p);
        EXPECT_EQ(loco->currentPathNode, p->idx);
        EXPECT_EQ(loco->currentWayPoint, 2);
        EXPECT_EQ(p->nodes[0]->position().z, c.reversed ? 20.0f : 0.0f);
        EXPECT_EQ(p->nodes[0]->name, "node (0)");
    }
}

TEST(SplineWalkerStart, BlockListIsNumberedAndBlocksAreDetached) {
    RailWorld r;
    GameObject* layout = r.w.createObject("Layout");
    pathNodes* a = r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    pathNodes* b = r.straight("railBlock_1", {0, 0, 20}, {0, 0, 40});
    a->gameObject().parent()->setParent(layout);
    b->gameObject().parent()->setParent(layout);
    GameObject* wagonObj = r.w.createObject("trainVagon_0"); // another train's wagon
    wagonObj->tag = "trainVagon";
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 0);
    r.build();
    EXPECT_EQ(a->idx, 0);
    EXPECT_EQ(b->idx, 1);
    ASSERT_EQ(loco->_pathNodes.size(), 2u);
    EXPECT_EQ(loco->_pathNodes[1].get(), b);
    EXPECT_EQ(a->gameObject().parent()->parent(), nullptr);
    EXPECT_EQ(loco->allNodes.size(), 10u);
    EXPECT_EQ(loco->allRailBlock.size(), 2u);
    // A wagon in the scene, even of no train of its own, counts for the barriers' timing.
    EXPECT_TRUE(loco->locomotorHasVagons);
    EXPECT_TRUE(loco->allLocomotorVagonsList.empty());
}

TEST(SplineWalkerStart, WithoutALevelControllerTheBlockUnderTheLocomotiveGivesThePath) {
    for (bool ground : {true, false}) {
        SCOPED_TRACE(ground ? "ray hits the block under it" : "nothing under it: nearest block");
        RailWorld r;
        // The block under the locomotive has its root far away; another block's root is near.
        GameObject* under = r.block("railBlock_0", {0, 0, -80});
        pathNodes* p = r.path(under, "path", line({0, 0, 0}, {0, 0, 20}, 5));
        if (ground) {
            GameObject* slab = r.w.createObject("slab", under);
            slab->setPosition({0, -0.5f, 10});
            slab->addComponent<BoxCollider>()->size = {4, 0.5f, 20};
        }
        pathNodes* q = r.path(r.block("railBlock_1", {6, 0, 8}), "path", line({40, 0, 0}, {40, 0, 20}, 5));
        SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 0);
        loco->gameObject().addComponent<BoxCollider>(); // its own body is never hit
        r.build();
        EXPECT_EQ(loco->tmpPN.get(), ground ? p : q);
        EXPECT_EQ(loco->currentPathNode, (ground ? p : q)->idx);
    }
}

// A stand-in level controller of the test's own, so the test does not depend on the career
// subsystem: it offers what the walker reads by reflection (the static `gsh`, the start path
// `pathN`, `displaySpeed`).
class StandInLevelController : public Component {
    RR_COMPONENT(StandInLevelController, Component)
public:
    static inline Ref<StandInLevelController> gsh;
    Ref<pathNodes> pathN;
    std::vector<float> shown;
    void displaySpeed(float s) { shown.push_back(s); }
};
void StandInLevelController::bind(Binder<StandInLevelController>& b) {
    b.staticField("gsh", &StandInLevelController::gsh)
        .field("pathN", &StandInLevelController::pathN)
        .method("displaySpeed", &StandInLevelController::displaySpeed);
}
RR_REGISTER(StandInLevelController)

TEST(SplineWalkerStart, TheLevelControllerGivesTheStartPathAndSeesThePlayersSpeed) {
    // The walker reads the stand-in for this test only, whatever happens in it.
    struct UseStandIn {
        std::string real = SplineWalker::levelControllerType;
        UseStandIn() { SplineWalker::levelControllerType = "StandInLevelController"; }
        ~UseStandIn() {
            SplineWalker::levelControllerType = real;
            StandInLevelController::gsh = nullptr;
        }
    } useStandIn;
    RailWorld r;
    r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20}); // nearest to the locomotive, but not its path
    pathNodes* level = r.straight("railBlock_1", {30, 0, 0}, {30, 0, 20});
    auto* gsh = r.w.createObject("GameplayController")->addComponent<StandInLevelController>();
    gsh->pathN = level;
    StandInLevelController::gsh = gsh;
    SplineWalker* player = r.car("trainLocomotor_0", {30, 0, 7.5f}, {30, 0, 10}, 3);
    player->gameObject().tag = "Player";
    SplineWalker* other = r.car("trainLocomotor_1", {0, 0, 2.5f}, {0, 0, 10}, 5);
    r.build();
    EXPECT_EQ(player->tmpPN.get(), level);
    EXPECT_EQ(player->currentPathNode, level->idx);
    EXPECT_EQ(other->tmpPN.get(), level); // every locomotive takes the level's path
    EXPECT_EQ(player->_gsh.get(), gsh);
    r.run(0.5);
    ASSERT_FALSE(gsh->shown.empty());
    EXPECT_EQ(gsh->shown.size(), std::size_t(r.w.fixedStepCount())); // the player's steps only
    EXPECT_FLOAT_EQ(gsh->shown.back(), 3.0f);
}

// ---------------------------------------------------------------- walking

TEST(SplineWalkerMove, WalksStraightSegmentsAtItsSpeedAndTakesTheNextBlock) {
    RailWorld r;
    pathNodes* a = r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    pathNodes* b = r.straight("railBlock_1", {0, 0, 20}, {0, 0, 40});
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 5);
    r.build();
    r.run(1.0); // 50 steps of 0.1
    EXPECT_NEAR(loco->gameObject().position().z, 12.5f, 0.11f);
    EXPECT_EQ(loco->currentPathNode, a->idx);
    EXPECT_EQ(loco->currentWayPoint, 3);
    EXPECT_EQ(loco->targetWayPoint.get(), a->nodes[3].get());

    r.run(2.0); // past z 20: on railBlock_1, entered at its node (0), nothing reversed
    EXPECT_EQ(loco->currentPathNode, b->idx);
    EXPECT_EQ(loco->newPathNodeGO.get(), b->nodes[0].get());
    EXPECT_EQ(b->nodes[0]->position().z, 20.0f);
    EXPECT_GT(loco->gameObject().position().z, 20.0f);
    EXPECT_NEAR(loco->gameObject().position().x, 0.0f, 1e-4f);
}

TEST(SplineWalkerMove, EnteringAtTheFarEndReversesThePathForEveryone) {
    RailWorld r;
    r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    pathNodes* b = r.straight("railBlock_1", {0, 0, 40}, {0, 0, 20}); // stored the other way
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 10);
    r.build();
    r.run(1.5);
    EXPECT_EQ(loco->currentPathNode, b->idx);
    EXPECT_EQ(b->nodes[0]->position().z, 20.0f);
    EXPECT_EQ(b->nodes[0]->name, "node (0)");
    EXPECT_EQ(b->nodes[4]->position().z, 40.0f);
}

TEST(SplineWalkerMove, SpeedZeroNeitherMovesNorTurns) {
    RailWorld r;
    r.path(r.block("railBlock_0"), "path", {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {10, 0, 20}, {20, 0, 20}});
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 6}, {0, 0, 10}, 0);
    r.build();
    const Vec3 p0 = loco->gameObject().position();
    const Quat q0 = loco->gameObject().rotation();
    r.run(2.0);
    EXPECT_EQ(loco->gameObject().position(), p0);
    EXPECT_EQ(loco->gameObject().rotation(), q0);
    // Moving again: past node 2 the heading lags behind the 45-degree turn toward node 3.
    loco->speed = 4;
    r.run(1.5);
    ASSERT_EQ(loco->currentWayPoint, 3);
    const float turned = angle(loco->gameObject().rotation(), q0);
    EXPECT_GT(turned, 5.0f);
    EXPECT_LT(turned, 40.0f);
}

TEST(SplineWalkerMove, WithoutAnotherBlockItStaysAtItsLastNode) {
    RailWorld r;
    pathNodes* p = r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 10);
    r.build();
    r.run(3.0);
    EXPECT_NEAR(loco->gameObject().position().z, 20.0f, 1e-4f);
    EXPECT_EQ(loco->currentPathNode, p->idx);
    EXPECT_TRUE(RailWorld::logged("no other block after 'railBlock_0'"));
    logbuf::drain();
    r.run(1.0);
    EXPECT_NEAR(loco->gameObject().position().z, 20.0f, 1e-4f);
    EXPECT_FALSE(RailWorld::logged("railBlock_0")); // said once, not every step
}

TEST(SplineWalkerMove, AStepThatFailsIsLoggedAndStopsTheWalker) {
    RailWorld r;
    r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    SplineWalker* wagon = r.car("trainVagon_0", {0, 0, 5}, {0, 0, 10}, 4, nullptr);
    wagon->isLocomotor = false; // a wagon with no locomotive: nothing sets canMove again
    r.build();
    wagon->currentWayPoint = 9;
    wagon->canMove = true;
    logbuf::drain();
    r.run(0.1);
    EXPECT_TRUE(RailWorld::logged("node index 9 outside path 'railBlock_0_path' of 5 nodes : 0"));
    EXPECT_FALSE(wagon->canMove);
    logbuf::drain();
    r.run(0.5);
    EXPECT_FALSE(RailWorld::logged("node index 9"));
}

TEST(SplineWalkerMove, ObstacleRayStopsBehindAnotherTrainOnly) {
    struct Case {
        const char* ahead;
        bool stops;
    };
    for (const Case& c : {Case{"trainLocomotor_2", true}, Case{"trainVagon_7", true}, Case{"signalPost", false}}) {
        SCOPED_TRACE(c.ahead);
        RailWorld r;
        for (int i = 0; i < 4; ++i)
            r.straight("railBlock_" + std::to_string(i), {0, 0, 20.0f * i}, {0, 0, 20.0f * (i + 1)});
        SplineWalker* loco = r.car("trainLocomotor_1", {0, 0, 7.5f}, {0, 0, 10}, 10);
        loco->gameObject().addComponent<BoxCollider>();
        GameObject* other = r.w.createObject(c.ahead);
        other->setPosition({0, 0, 50});
        other->addComponent<BoxCollider>(); // front face at z 49.5
        // Both under one level object: only the locomotive's own body is out of its ray's sight.
        GameObject* level = r.w.createObject("Level");
        loco->gameObject().setParent(level);
        other->setParent(level);
        r.build();
        r.run(4.0);
        const float z = loco->gameObject().position().z;
        if (c.stops) {
            EXPECT_NEAR(z, 19.5f, 0.25f); // the 30-unit ray reaches the other train
            EXPECT_FALSE(loco->canMove);
            other->setPosition({0, 0, 500});
            r.run(0.5);
            EXPECT_TRUE(loco->canMove);
            EXPECT_GT(loco->gameObject().position().z, z + 4.0f);
        } else {
            EXPECT_GT(z, 45.0f); // drives on (into the post's place: it is no train)
        }
    }
}

// ---------------------------------------------------------------- switches and crossings

/// A switch block "railBlock_5": points end at z 20, straight branch to (0, 0, 40), diverging
/// branch to (10, 0, 40); and feeders ending at each of its three ends.
struct SwitchLayout {
    RailWorld r;
    pathNodes* A;
    pathNodes* T;
    OvRotateRailSwitch* S;
    GameObject* root;
    RailMessageProbe* gc;

    SwitchLayout() {
        root = r.block("railBlock_5", {0, 0, 20});
        A = r.path(root, "straight", line({0, 0, 20}, {0, 0, 40}, 5), State::GoAhead,
                   {{0, Side::switchSide}, {4, Side::aloneStraight}});
        T = r.path(root, "turn", line({0, 0, 20}, {10, 0, 40}, 5), State::GoTurn,
                   {{0, Side::switchSide}, {4, Side::aloneTurn}});
        S = root->addComponent<OvRotateRailSwitch>();
        r.straight("railBlock_1", {0, 0, 0}, {0, 0, 20});    // into the points end
        r.straight("railBlock_2", {0, 0, 60}, {0, 0, 40});   // into the straight branch's far end
        r.straight("railBlock_3", {10, 0, 60}, {10, 0, 40}); // into the diverging branch's far end
        gc = addGameController(r);
    }
};

TEST(SplineWalkerSwitch, EveryEntrySideTakesItsPathAndThrowsTheSwitchFromABranchEnd) {
    struct Case {
        const char* what;
        Vec3 start, facing; // the locomotive on a feeder, facing its node 2
        State before;       // switch position before the train comes
        bool takesTurn;     // path taken
        State after;        // switch position after
        int messages;       // "updateSwitchRotaion" sent
        bool reversed;      // the block's paths were reversed
    };
    const Case cases[] = {
        {"points end, straight", {0, 0, 7.5f}, {0, 0, 10}, State::GoAhead, false, State::GoAhead, 0, false},
        {"points end, turn", {0, 0, 7.5f}, {0, 0, 10}, State::GoTurn, true, State::GoTurn, 0, false},
        {"straight branch end", {0, 0, 52.5f}, {0, 0, 50}, State::GoTurn, false, State::GoAhead, 1, true},
        {"diverging branch end", {10, 0, 52.5f}, {10, 0, 50}, State::GoAhead, true, State::GoTurn, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchLayout L;
        SplineWalker* loco = L.r.car("trainLocomotor_1", c.start, c.facing, 10);
        loco->m_updateStationPanel = true;
        L.S->switchState = c.before;
        L.r.build();
        L.r.run(1.5);
        pathNodes* taken = c.takesTurn ? L.T : L.A;
        EXPECT_EQ(loco->currentPathNode, taken->idx);
        EXPECT_EQ(L.S->switchState, c.after);
        // Both paths are turned together, so they always agree on which end is node (0).
        EXPECT_EQ(L.A->nodes[0]->position().z, c.reversed ? 40.0f : 20.0f);
        EXPECT_EQ(L.T->nodes[0]->position().z, c.reversed ? 40.0f : 20.0f);
        ASSERT_EQ(int(L.gc->switches.size()), c.messages);
        if (c.messages) {
            EXPECT_EQ(L.gc->switches[0].switchState, c.after);
            EXPECT_EQ(L.gc->switches[0].senderGameObject.get(), L.root);
        }
        // The train walks the branch to its end: onto the feeder there or the points-end one.
        L.r.run(3.0);
        EXPECT_NE(loco->currentPathNode, taken->idx);
    }
}

TEST(SplineWalkerSwitch, WithoutThePanelFlagNoMessageIsSent) {
    SwitchLayout L;
    SplineWalker* loco = L.r.car("trainLocomotor_1", {10, 0, 52.5f}, {10, 0, 50}, 10);
    L.r.build();
    L.r.run(1.5);
    EXPECT_EQ(L.S->switchState, State::GoTurn);
    EXPECT_EQ(loco->currentPathNode, L.T->idx);
    EXPECT_TRUE(L.gc->switches.empty());
    EXPECT_TRUE(L.gc->blockChanges.empty());
}

/// A crossing block: "railOriz" along x and "railVert" along z, crossing at (0, 0, 30).
struct CrossingLayout {
    RailWorld r;
    pathNodes* H;
    pathNodes* V;
    CrossingLayout(Dir verticalEnds) {
        GameObject* root = r.block("railBlock_8", {0, 0, 30});
        H = r.path(root, "railOriz", line({-10, 0, 30}, {10, 0, 30}, 5), State::GoAhead, {},
                   {{0, Dir::Horizontal}, {4, Dir::Horizontal}});
        V = r.path(root, "railVert", line({0, 0, 40}, {0, 0, 20}, 5), State::GoAhead, {},
                   {{0, verticalEnds}, {4, verticalEnds}});
        r.straight("railBlock_1", {0, 0, 0}, {0, 0, 20});      // reaches railVert's node (4)
        r.straight("railBlock_2", {-30, 0, 30}, {-10, 0, 30}); // reaches railOriz's node (0)
    }
};

TEST(SplineWalkerSwitch, CrossingTakesTheStraightItsEntryNodeNames) {
    {
        CrossingLayout L(Dir::Vertical);
        SplineWalker* loco = L.r.car("trainLocomotor_1", {0, 0, 7.5f}, {0, 0, 10}, 10);
        L.r.build();
        L.r.run(1.5);
        EXPECT_EQ(loco->currentPathNode, L.V->idx);
        EXPECT_EQ(L.V->nodes[0]->position().z, 20.0f); // entered at its node (4): reversed
        EXPECT_EQ(L.H->nodes[0]->position().x, -10.0f);
    }
    {
        CrossingLayout L(Dir::Vertical);
        SplineWalker* loco = L.r.car("trainLocomotor_1", {-22.5f, 0, 30}, {-20, 0, 30}, 10);
        L.r.build();
        L.r.run(1.5);
        EXPECT_EQ(loco->currentPathNode, L.H->idx);
        EXPECT_EQ(L.H->nodes[0]->position().x, -10.0f); // entered at its node (0): kept
        EXPECT_EQ(L.V->nodes[0]->position().z, 40.0f);
    }
}

TEST(SplineWalkerSwitch, CrossingEntryNodeWithoutDirectionKeepsTheOldPath) {
    CrossingLayout L(Dir::none);
    SplineWalker* loco = L.r.car("trainLocomotor_1", {0, 0, 7.5f}, {0, 0, 10}, 10);
    L.r.build();
    const int32_t before = loco->currentPathNode;
    L.r.runUntil([&] { return loco->newPathNodeGO.get() != nullptr; }, 3.0);
    EXPECT_EQ(loco->currentPathNode, before);
    EXPECT_EQ(loco->currentWayPoint, 0); // heads for node 0 of the path it came by
    EXPECT_EQ(L.V->nodes[0]->position().z, 40.0f);
}

// ---------------------------------------------------------------- station and end stops

TEST(SplineWalkerStops, StationStopBrakesStandsAndRegainsItsSpeed) {
    RailWorld r;
    r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    pathNodes* st = r.straight("railBlock_1", {0, 0, 20}, {0, 0, 40});
    st->isRailStation = true;
    pathNodes* st2 = r.straight("railBlock_2", {0, 0, 40}, {0, 0, 100}, 7); // a second station block
    st2->isRailStation = true;
    r.straight("railBlock_3", {0, 0, 100}, {0, 0, 160}, 7);
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 4);
    loco->trainTimeToStopAtStation = 5;
    r.build();
    r.runUntil([&] { return loco->currentPathNode == st->idx; }, 5.0);
    EXPECT_FLOAT_EQ(loco->speed, 10.0f);
    EXPECT_FLOAT_EQ(loco->oldSpeed, 4.0f);
    EXPECT_TRUE(loco->isInvoking("stationController"));

    // 67 ticks of -0.15 every 0.1 s bring 10 below zero (the second station block is entered
    // on the way, during the stop, and starts nothing).
    const double braking = r.runUntil([&] { return loco->speed == 0; }, 10.0);
    EXPECT_NEAR(braking, 6.7, 0.05);
    EXPECT_EQ(loco->currentPathNode, st2->idx);
    EXPECT_FLOAT_EQ(loco->oldSpeed, 4.0f);
    EXPECT_FALSE(loco->isInvoking("stationController"));
    EXPECT_TRUE(loco->isInvoking("restartFromStation"));

    const Vec3 stood = loco->gameObject().position();
    r.run(4.9);
    EXPECT_EQ(loco->gameObject().position(), stood);
    // Then +0.2 every 0.1 s back up to 4: about 2 s.
    const double regain = r.runUntil([&] { return loco->speed == 4.0f; }, 10.0);
    EXPECT_NEAR(regain, 0.1 + 2.0, 0.15);
    EXPECT_FALSE(loco->isInvoking("restartFromStation"));
}

TEST(SplineWalkerStops, RailEndBrakesToRestBeforeTheLastNode) {
    RailWorld r;
    r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    pathNodes* end = r.straight("railBlock_1", {0, 0, 20}, {0, 0, 60}, 9);
    end->isRailEndBlock = true;
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 6);
    r.build();
    r.runUntil([&] { return loco->currentPathNode == end->idx; }, 5.0);
    EXPECT_FLOAT_EQ(loco->speed, 10.0f);
    const double t = r.runUntil([&] { return loco->speed == 0; }, 10.0);
    EXPECT_NEAR(t, 5.01, 0.05); // 501 ticks of -0.02 every 0.01 s
    EXPECT_FALSE(loco->isInvoking("stopTrainOnBlockBarrier"));
    const float z = loco->gameObject().position().z;
    EXPECT_GT(z, 40.0f);
    EXPECT_LT(z, 60.0f);
    r.run(2.0);
    EXPECT_EQ(loco->gameObject().position().z, z);
}

TEST(SplineWalkerStops, LevelCrossingBarriersOpenAfterThreeOrFiveSeconds) {
    for (bool withWagon : {false, true}) {
        SCOPED_TRACE(withWagon ? "train with a wagon" : "lone locomotive");
        RailWorld r;
        r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
        pathNodes* cross = r.straight("railBlock_1", {0, 0, 20}, {0, 0, 40});
        cross->isRoadCrossBlock = true;
        auto* barriers = cross->gameObject().parent()->addComponent<OvRailBarriersController>();
        r.straight("railBlock_2", {0, 0, 40}, {0, 0, 60});
        SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 4);
        if (withWagon) r.car("trainVagon_0", {0, 0, 1.5f}, {0, 0, 10}, 4, &loco->gameObject());
        r.build();
        r.runUntil([&] { return barriers->barrierState == OvRailBarriersController::BarrierState::isDown; }, 5.0);
        ASSERT_EQ(loco->tmpBarrierController.get(), barriers);
        const double open =
            r.runUntil([&] { return barriers->barrierState == OvRailBarriersController::BarrierState::isUp; }, 10.0);
        EXPECT_NEAR(open, withWagon ? 5.0 : 3.0, 0.02);
    }
}

// ---------------------------------------------------------------- messages

TEST(SplineWalkerMessages, BlockChangeNamesTheTrainAndTheBlockId) {
    RailWorld r;
    r.straight("railBlock_17", {0, 0, 0}, {0, 0, 20});
    r.straight("railBlock_18_station", {0, 0, 20}, {0, 0, 40});
    SplineWalker* loco = r.car("trainLocomotor_3", {0, 0, 7.5f}, {0, 0, 10}, 10);
    loco->m_updateStationPanel = true;
    RailMessageProbe* gc = addGameController(r);
    r.build();
    r.run(2.0); // nodes at z 10, 15, 20 (the last of railBlock_17), then 20 and 25 of the next block
    // One per node reached within a path, none for a path's last node.
    EXPECT_EQ(gc->blockChanges, (std::vector<std::string>{"trainLocomotor_3#17", "trainLocomotor_3#17",
                                                          "trainLocomotor_3#18", "trainLocomotor_3#18"}));
}

TEST(SplineWalkerMessages, NoControllerOrNoMethodDropsTheMessage) {
    RailWorld r;
    r.straight("railBlock_1", {0, 0, 0}, {0, 0, 20});
    r.straight("railBlock_2", {0, 0, 20}, {0, 0, 40});
    SplineWalker* loco = r.car("trainLocomotor_1", {0, 0, 7.5f}, {0, 0, 10}, 10);
    loco->m_updateStationPanel = true;
    r.build();
    r.run(1.0);
    GameObject* gc = r.w.createObject("GameController"); // has no receiver
    gc->tag = "GameController";
    r.run(1.0);
    EXPECT_EQ(loco->_gameController.get(), gc);
    EXPECT_EQ(loco->currentPathNode, 1);
    EXPECT_FALSE(RailWorld::logged("[error]"));
}

// ---------------------------------------------------------------- trains

TEST(SplineWalkerTrain, WagonsFollowTheLocomotiveAndKeepTheirSpacing) {
    RailWorld r;
    // Node 2 of the start path lies ahead of every car: they all head for it first.
    r.path(r.block("railBlock_0", {0, 0, -20}), "start",
           {{0, 0, -20}, {0, 0, -15}, {0, 0, 10}, {0, 0, 15}, {0, 0, 20}});
    pathNodes* b = r.path(r.block("railBlock_1", {0, 0, 20}), "curve",
                          {{0, 0, 40}, {5, 0, 36}, {8, 0, 30}, {6, 0, 24}, {0, 0, 20}}); // stored backwards
    r.straight("railBlock_2", {0, 0, 40}, {0, 0, 100}, 13);
    GameObject* train = r.w.createObject("Train");
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 4}, {0, 0, 10}, 6);
    SplineWalker* w1 = r.car("trainVagon_1", {0, 0, -3}, {0, 0, 10}, 0, &loco->gameObject());
    SplineWalker* w2 = r.car("trainVagon_2", {0, 0, -10}, {0, 0, 10}, 0, &loco->gameObject());
    for (auto* c : {loco, w1, w2}) c->gameObject().setParent(train);
    r.build();
    EXPECT_EQ(loco->allLocomotorVagonsList.size(), 2u);
    EXPECT_TRUE(w1->locomotorHasVagons);
    EXPECT_EQ(w1->gameObject().parent(), nullptr); // wagons detach themselves
    EXPECT_EQ(w2->currentWayPoint, loco->currentWayPoint);
    EXPECT_EQ(w2->currentPathNode, loco->currentPathNode);

    // Through the curve the locomotive reversed, the wagons enter at its node (0) and keep it.
    r.runUntil([&] { return w2->currentPathNode == 2; }, 20.0);
    EXPECT_EQ(b->nodes[0]->position().z, 20.0f);
    EXPECT_EQ(loco->currentPathNode, 2);
    EXPECT_EQ(w1->currentPathNode, 2);
    const float d1 = distance(loco->gameObject().position(), w1->gameObject().position());
    const float d2 = distance(w1->gameObject().position(), w2->gameObject().position());
    EXPECT_NEAR(d1, 7.0f, 0.6f);
    EXPECT_NEAR(d2, 7.0f, 0.6f);
    EXPECT_FLOAT_EQ(w2->speed, 6.0f);
    // A stop holds the whole train.
    loco->speed = 0;
    r.run(0.1);
    const Vec3 p = w2->gameObject().position();
    r.run(1.0);
    EXPECT_EQ(w2->gameObject().position(), p);
}

TEST(SplineWalkerTrain, RespawnRestoresBothIndicesWithoutMoving) {
    RailWorld r;
    r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    r.straight("railBlock_1", {0, 0, 20}, {0, 0, 40});
    SplineWalker* loco = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 10);
    r.build();
    loco->setRespawnPoint();
    EXPECT_EQ(loco->RespawnWayPoint, 2);
    EXPECT_EQ(loco->RespawnPathNode, 0);
    r.run(2.0);
    ASSERT_EQ(loco->currentPathNode, 1);
    loco->speed = 0;
    const Vec3 here = loco->gameObject().position();
    loco->getBackToRespawnPoint();
    EXPECT_EQ(loco->currentWayPoint, 2);
    EXPECT_EQ(loco->currentPathNode, 0);
    EXPECT_EQ(loco->gameObject().position(), here);
}

} // namespace

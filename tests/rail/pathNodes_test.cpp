// The rail path model: node lists built from the children, reversal in place, and the search for
// the next block by the nearest node.
#include <gtest/gtest.h>

#include "RailKit.h"

using namespace railtest;

namespace {

TEST(PathNodes, NodesFollowTheNamesNotTheChildOrder) {
    RailWorld r;
    GameObject* b = r.block("Block");
    GameObject* p = r.w.createObject("path", b);
    p->tag = "railComponent";
    // Creation order is 3, 0, 4, 1, 2 and each child's z is its own number. Finding nodes[i] at z
    // = i shows that the list is sorted by the number in the name; child order would put z 3
    // first.
    for (int i : {3, 0, 4, 1, 2}) {
        GameObject* n = r.w.createObject("node (" + std::to_string(i) + ")", p);
        n->setPosition({0, 0, float(i)});
        n->addComponent<bNode>();
    }
    auto* pn = p->addComponent<pathNodes>();
    r.build();
    ASSERT_EQ(pn->nodes.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pn->nodes[i]->position().z, float(i));
    EXPECT_EQ(pn->idx, -1);
}

TEST(PathNodes, MissingNodeIsReportedWithItsBlockAndLeftOut) {
    RailWorld r;
    GameObject* b = r.block("railBlock_9");
    GameObject* p = r.w.createObject("path", b);
    // The gap at 2 ends the list: node (3) exists as a child, yet the expected names stop at node
    // (1).
    for (const char* name : {"node (0)", "node (1)", "node (3)"}) r.w.createObject(name, p)->addComponent<bNode>();
    auto* pn = p->addComponent<pathNodes>();
    r.build();
    EXPECT_TRUE(RailWorld::logged("railBlock_9"));
    EXPECT_TRUE(RailWorld::logged("no child 'node (2)'"));
    EXPECT_EQ(names(*pn), (std::vector<std::string>{"node (0)", "node (1)"}));
}

TEST(PathNodes, ReversalRenamesKeepsIdxAndUndoesItself) {
    RailWorld r;
    pathNodes* p = r.straight("railBlock_1", {0, 0, 0}, {0, 0, 20});
    SplineWalker* loco = r.car("trainLocomotor_1", {0, 0, 2.5f}, {0, 0, 10}, 0);
    r.build();
    const int32_t idx = p->idx;
    // Pointers identify the objects themselves, because reversal changes both their names and
    // their slots.
    GameObject* first = p->nodes[0];
    GameObject* last = p->nodes[4];

    loco->checkForNodesOrder(p);
    EXPECT_EQ(p->nodes[0].get(), last);
    EXPECT_EQ(last->name, "node (0)");
    EXPECT_EQ(first->name, "node (4)");
    EXPECT_EQ(names(*p), (std::vector<std::string>{"node (0)", "node (1)", "node (2)", "node (3)", "node (4)"}));
    EXPECT_EQ(p->idx, idx);

    // Reversing the reversed path must give the first object back both slot 0 and its name.
    loco->checkForNodesOrder(p);
    EXPECT_EQ(p->nodes[0].get(), first);
    EXPECT_EQ(first->name, "node (0)");
    EXPECT_EQ(p->nodes[4]->position().z, 20.0f);
}

TEST(PathNodes, NextNodeSkipsSameNamedBlocksHoweverFarTheRestIs) {
    RailWorld r;
    pathNodes* a = r.straight("Twin", {0, 0, 0}, {0, 0, 20});
    r.straight("Twin", {0, 0, 20}, {0, 0, 40}); // touches a's end, but has a's name
    pathNodes* far = r.straight("Far", {500, 0, 20}, {500, 0, 40});
    SplineWalker* loco = r.car("trainLocomotor_1", {0, 0, 7.5f}, {0, 0, 10}, 0);
    r.build();
    // The second Twin has an end at distance 0 from the start node, while Far's nearest node is
    // 500 units away in x. Far still wins, so the name rules a block out before distance counts.
    EXPECT_EQ(loco->getClosestNodeFromLastBNode(a->nodes[4]), far->nodes[0].get());
}

TEST(PathNodes, NextNodeTieGoesToTheEarlierGatheredNode) {
    RailWorld r;
    pathNodes* a = r.straight("A", {0, 0, 0}, {0, 0, 20});
    // Left and Right begin 3 units either side of a's end at (0, 0, 20), so their first nodes tie
    // exactly. Letting an equal distance replace the best one would return Right.
    pathNodes* left = r.straight("Left", {-3, 0, 20}, {-3, 0, 40});
    r.straight("Right", {3, 0, 20}, {3, 0, 40});
    SplineWalker* loco = r.car("trainLocomotor_1", {0, 0, 7.5f}, {0, 0, 10}, 0);
    r.build();
    EXPECT_EQ(loco->getClosestNodeFromLastBNode(a->nodes[4]), left->nodes[0].get());
    // Nothing else in the world: no next node.
    RailWorld lone;
    pathNodes* only = lone.straight("Only", {0, 0, 0}, {0, 0, 20});
    SplineWalker* l2 = lone.car("trainLocomotor_1", {0, 0, 7.5f}, {0, 0, 10}, 0);
    lone.build();
    EXPECT_EQ(l2->getClosestNodeFromLastBNode(only->nodes[4]), nullptr);
}

TEST(PathNodes, NearestBlockQueries) {
    RailWorld r;
    r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    pathNodes* b1 = r.straight("railBlock_1", {0, 0, 20}, {0, 0, 40});
    pathNodes* b2 = r.straight("railBlock_2", {0, 0, 40}, {0, 0, 60});
    SplineWalker* loco = r.car("trainLocomotor_1", {0, 0, 7.5f}, {0, 0, 10}, 0);
    r.build();
    ASSERT_EQ(loco->currentPathNode, 0);
    // The walker's own path is skipped; railBlock_1's root (z 20) is nearest to z 7.5.
    EXPECT_EQ(loco->FindClosesRailBlock(), b1->gameObject().root());
    // Skipping blocks named like the node's root: from a node of railBlock_1, block 0 is nearest.
    EXPECT_EQ(loco->getClosestBlockFromLastBNode(b1->nodes[0])->name, "railBlock_0");
    // Distance is measured from the walker, not from the node passed in. At z 7.5 block 0's root
    // is 7.5 away and railBlock_1's 12.5; from the node at z 40, railBlock_1 would be nearer.
    EXPECT_EQ(loco->getClosestBlockFromLastBNode(b2->nodes[0])->name, "railBlock_0");
}

TEST(PathNodes, SetYValueTakesTheHeightOfThePlayersTrain) {
    RailWorld r;
    pathNodes* p = r.straight("railBlock_0", {4, 0, 0}, {4, 0, 20});
    // A second object tagged Player, created first and at height 9. The expected 2.5 shows that
    // the tag alone does not pick the train.
    GameObject* other = r.w.createObject("bus");
    other->tag = "Player";
    other->setPosition({0, 9, 0});
    GameObject* train = r.w.createObject("trainLocomotor_0");
    train->tag = "Player";
    train->setPosition({1, 2.5f, 1});
    r.build();
    p->setYValue();
    // Only y is taken over: x 4 and z 0 stay the path's own, although the train stands at x 1, z
    // 1.
    EXPECT_EQ(p->gameObject().position(), (Vec3{4, 2.5f, 0}));
}

} // namespace

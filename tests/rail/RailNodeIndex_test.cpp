// The grid behind the next-node search answers exactly what a scan of every node answers: the
// nearest node of another block (by name), the earlier one on a tie, however far; and it follows
// blocks that move, nodes that go and blocks that are renamed.
#include <gtest/gtest.h>

#include <random>

#include "RailKit.h"
#include "rail/RailNodeIndex.h"

using namespace railtest;

namespace {

struct RandomNetwork {
    RailWorld r;
    std::vector<GameObject*> blocks;
    RailNodeIndex::NodeList nodes;

    /// Spread blocks over 600 m, or (clustered) most of them in a 60 m patch and a few over 4 km,
    /// so that the nearest node is often several grid cells away.
    explicit RandomNetwork(unsigned seed, bool clustered = false) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> xz(-300, 300), patch(-30, 30), wide(-2000, 2000), step(-8, 8);
        std::uniform_int_distribution<int> count(2, 6), pick(0, 9);
        for (int b = 0; b < 120; ++b) {
            // Some blocks share a name; some sit on a grid so that nodes coincide (ties).
            const std::string name = pick(rng) == 0 ? "Twin" : "railBlock_" + std::to_string(b);
            Vec3 p = pick(rng) < 3 ? Vec3{float(b % 7) * 10, 0, float(b % 5) * 10} : Vec3{xz(rng), 0, xz(rng)};
            if (clustered) p = b % 4 == 0 ? Vec3{wide(rng), 0, wide(rng)} : Vec3{patch(rng), 0, patch(rng)};
            std::vector<Vec3> pts;
            for (int i = 0, n = count(rng); i < n; ++i) {
                pts.push_back(p);
                p += {step(rng), pick(rng) == 0 ? 1.5f : 0.0f, step(rng)};
            }
            blocks.push_back(r.path(r.block(name), "path", pts)->gameObject().parent());
        }
        // A lone far-away block: the nearest node of everything else is very far from it.
        blocks.push_back(r.straight("Far", {5000, 0, 5000}, {5000, 0, 5020})->gameObject().parent());
        r.build();
        for (GameObject* g : r.w.findAllWithTag("railSingleNode")) nodes.emplace_back(g);
    }

    /// Every node as a query: the index and the scan agree.
    void expectAgreement(RailNodeIndex::Index& index) {
        int checked = 0;
        for (auto& ref : nodes) {
            GameObject* q = ref.get();
            if (!q) continue;
            const std::string own = q->root()->name;
            ASSERT_EQ(index.nearest(r.w, q, own), RailNodeIndex::nearestByScan(nodes, q, own)) << q->path();
            ++checked;
        }
        EXPECT_GT(checked, 100);
    }
};

TEST(RailNodeIndex, AgreesWithTheScanOnEveryNode) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        RandomNetwork net(seed, seed > 3);
        RailNodeIndex::Index index(net.nodes);
        net.expectAgreement(index);
        EXPECT_EQ(index.builds(), 1);
    }
}

TEST(RailNodeIndex, FollowsMovedBlocksDestroyedNodesAndRenames) {
    RandomNetwork net(7);
    RailNodeIndex::Index index(net.nodes);
    net.expectAgreement(index);

    net.blocks[3]->setPosition(net.blocks[3]->position() + Vec3{250, 0, -40});
    net.blocks[10]->child(0)->child(0)->setLocalPosition({9000, 0, 0}); // one node far outside
    net.r.run(0.05);
    net.expectAgreement(index);
    EXPECT_EQ(index.builds(), 2);

    net.r.w.destroy(net.blocks[5]);
    net.blocks[8]->name = net.blocks[9]->name; // now the two never lead into each other
    net.r.run(0.05);
    net.expectAgreement(index);
    EXPECT_EQ(index.builds(), 3);

    net.r.run(0.5); // nothing moved: no rebuild
    net.expectAgreement(index);
    EXPECT_EQ(index.builds(), 3);
}

TEST(RailNodeIndex, WalkersWithTheSameNodesShareOneIndex) {
    RailWorld r;
    r.straight("railBlock_0", {0, 0, 0}, {0, 0, 20});
    r.straight("railBlock_1", {0, 0, 20}, {0, 0, 40});
    SplineWalker* a = r.car("trainLocomotor_0", {0, 0, 7.5f}, {0, 0, 10}, 0);
    SplineWalker* b = r.car("trainLocomotor_1", {0, 0, 2.5f}, {0, 0, 10}, 0);
    r.build();
    auto* service = r.w.service<RailNodeIndex>();
    ASSERT_TRUE(service);
    EXPECT_EQ(service->indexFor(a->allNodes), service->indexFor(b->allNodes));
    EXPECT_EQ(a->getClosestNodeFromLastBNode(a->_pathNodes[0]->nodes[4]), b->_pathNodes[1]->nodes[0].get());
}

} // namespace

// Trains on a rail network: 200 trains of 4 cars (a locomotive and three wagons, each with a
// box collider) on rings of 10 blocks, one train per ring, with empty rings added to grow the
// network. The argument is the number of blocks (2,000 = one ring per train). Each iteration is
// one frame of exactly one physics step: every walker's step (the locomotives' obstacle rays,
// moves, node changes with their next-node search) and the physics service's own step.
// `per_car_step` is the cost of one car for one physics step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "rail/SplineWalker.h"
#include "rail/bNode.h"
#include "rail/pathNodes.h"

using namespace engine;
using namespace Ostrel::Ferrawick;

namespace {

constexpr int kTrains = 200;
constexpr int kCarsPerTrain = 4;
constexpr int kBlocksPerRing = 10;
constexpr float kRingPitch = 120; // rings stand on a grid this far apart

struct Network {
    World w;
    std::vector<SplineWalker*> cars;
    int blocks = 0;
    bool withTrains = true;

    void block(Vec3 origin, const std::vector<Vec3>& points) {
        GameObject* b = w.createObject("railBlock_" + std::to_string(blocks++));
        b->tag = "railBlock";
        b->setPosition(origin + points.front());
        GameObject* p = w.createObject("rail", b);
        p->tag = "railComponent";
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* n = w.createObject("node (" + std::to_string(i) + ")", p);
            n->tag = "railSingleNode";
            n->setPosition(origin + points[i]);
            n->addComponent<bNode>();
        }
        p->addComponent<pathNodes>();
    }

    // An 80 m x 40 m ring of 10 blocks of 5 nodes, walked counter-clockwise seen from above.
    // The first block's nodes bunch at its ends so that a whole train fits before its node 2.
    void ring(Vec3 o) {
        auto seg = [&](Vec3 a, Vec3 b) {
            std::vector<Vec3> pts;
            for (int i = 0; i < 5; ++i) pts.push_back(lerp(a, b, float(i) / 4));
            block(o, pts);
        };
        block(o, {{0, 0, 0}, {1, 0, 0}, {38, 0, 0}, {39, 0, 0}, {40, 0, 0}});
        seg({40, 0, 0}, {80, 0, 0});
        seg({80, 0, 0}, {80, 0, 20});
        seg({80, 0, 20}, {80, 0, 40});
        for (float x : {80.f, 60.f, 40.f, 20.f}) seg({x, 0, 40}, {x - 20, 0, 40});
        seg({0, 0, 40}, {0, 0, 20});
        seg({0, 0, 20}, {0, 0, 0});
    }

    SplineWalker* car(const std::string& name, Vec3 pos, GameObject* loco) {
        GameObject* g = w.createObject(name);
        g->setPosition(pos);
        g->setRotation(Quat::lookRotation(Vec3::right()));
        g->addComponent<BoxCollider>()->size = {2.8f, 3.4f, 11.5f};
        auto* sw = g->addComponent<SplineWalker>();
        sw->speed = 10;
        sw->isLocomotor = !loco;
        if (loco) {
            g->tag = "trainVagon";
            sw->theLocomotor = loco;
        }
        cars.push_back(sw);
        return sw;
    }

    Network(int totalBlocks, bool trains) : withTrains(trains) {
        logbuf::setEcho(false);
        w.beginBuild();
        const int rings = totalBlocks / kBlocksPerRing;
        int perRow = 1;
        while (perRow * perRow < rings) ++perRow;
        for (int r = 0; r < rings; ++r) {
            const Vec3 o{float(r % perRow) * kRingPitch, 0, float(r / perRow) * kRingPitch};
            ring(o);
            if (r >= kTrains || !trains) continue;
            const std::string id = std::to_string(r);
            SplineWalker* loco = car("trainLocomotor_" + id, o + Vec3{36, 0, 0}, nullptr);
            for (int k = 1; k < kCarsPerTrain; ++k)
                car("trainVagon_" + id + "_" + std::to_string(k), o + Vec3{36.0f - 12.0f * float(k), 0, 0},
                    &loco->gameObject());
        }
        w.endBuild(std::vector<GameObject*>(w.roots().begin(), w.roots().end()));
        // A few laps' worth of warm-up so every train runs in its steady state.
        for (int i = 0; i < 250; ++i) w.frame(w.fixedDeltaTime());
        logbuf::drain();
    }
};

// Building a network takes a while (every car gathers the scene's tagged objects), so one is kept
// for all the runs of one size. The last one is left to the process's end: torn down by a static
// destructor it would outlive statics its world relies on.
Network& network(int blocks, bool trains = true) {
    static Network* net = nullptr;
    if (!net || net->blocks != blocks || net->withTrains != trains) {
        delete net;
        net = new Network(blocks, trains);
    }
    return *net;
}

void BM_TrainsOnNetwork(benchmark::State& state) {
    Network& net = network(int(state.range(0)));
    const std::size_t cars = net.cars.size();
    const uint64_t steps0 = net.w.fixedStepCount();
    for (auto _ : state) net.w.frame(net.w.fixedDeltaTime());
    const double steps = double(net.w.fixedStepCount() - steps0);
    state.counters["blocks"] = double(net.blocks);
    state.counters["cars"] = double(cars);
    state.counters["per_car_step"] =
        benchmark::Counter(steps * double(cars), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The trains must really be running, and every one on its own ring.
    int moving = 0;
    for (auto* c : net.cars) moving += c->canMove && c->speed > 0;
    state.counters["moving"] = double(moving);
}

// The walkers' own share: one physics step of every car (its fixedUpdate, with the obstacle ray
// against colliders the physics brings up to date), without the rest of the frame.
void BM_WalkerSteps(benchmark::State& state) {
    Network& net = network(int(state.range(0)));
    for (auto _ : state)
        for (SplineWalker* c : net.cars) c->fixedUpdate();
    state.counters["per_car_step"] = benchmark::Counter(double(state.iterations()) * double(net.cars.size()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same frame over the same network without trains: what the engine spends on the layout's
// objects whatever moves on it.
void BM_EmptyNetwork(benchmark::State& state) {
    Network& net = network(int(state.range(0)), false);
    for (auto _ : state) net.w.frame(net.w.fixedDeltaTime());
    state.counters["blocks"] = double(net.blocks);
}

// The next-node search alone: from the last node of a block, among every node of the network.
void BM_NextNodeSearch(benchmark::State& state) {
    Network& net = network(int(state.range(0)));
    SplineWalker* loco = net.cars.front();
    pathNodes* p = loco->_pathNodes[1];
    GameObject* last = p->nodes.back();
    for (auto _ : state) benchmark::DoNotOptimize(loco->getClosestNodeFromLastBNode(last));
    state.counters["nodes"] = double(loco->allNodes.size());
}

// Grouped by network size, so each network is built once for the benchmarks that share it.
const bool registered = [] {
    for (int blocks : {2000, 4000, 8000, 16000}) {
        benchmark::RegisterBenchmark("BM_TrainsOnNetwork", BM_TrainsOnNetwork)
            ->Arg(blocks)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_WalkerSteps", BM_WalkerSteps)->Arg(blocks)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_NextNodeSearch", BM_NextNodeSearch)
            ->Arg(blocks)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_EmptyNetwork", BM_EmptyNetwork)->Arg(blocks)->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

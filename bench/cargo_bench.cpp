// Falling load on one loading spot: 500 pieces (spheres on dynamic bodies with gravity, each with
// its landing report) dropped from up to 20 m onto a "Ground" slab around a parking spot. One
// iteration is one fixed physics step (0.02 s) with everything a step does: bodies falling,
// contacts against the ground, pair reports and the landing reports. The heap is lifted again
// every 150 steps, so the measure mixes falling, landing and resting pieces.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "cargo/LoadItems.h"
#include "cargo/ObjectDropScript.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

struct Heap {
    World world;
    std::vector<GameObject*> pieces;
    std::vector<Vec3> starts;

    explicit Heap(int count) {
        logbuf::setEcho(false);
        GameObject* ground = world.createObject("Ground");
        ground->tag = "Ground";
        ground->setPosition({0, -0.5f, 0});
        ground->addComponent<BoxCollider>()->size = {200, 1, 200};
        GameObject* spot = world.createObject("LoadItems");
        spot->addComponent<BoxCollider>()->isTrigger = true;
        spot->getComponent<BoxCollider>()->size = {6, 3, 10};
        spot->addComponent<LoadItems>()->isLoad = true;
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> xz(-5, 5), y(1, 20);
        for (int i = 0; i < count; ++i) {
            GameObject* p = world.createObject("Rock (" + std::to_string(i) + ")");
            starts.push_back({xz(rng), y(rng), xz(rng)});
            p->setPosition(starts.back());
            p->addComponent<SphereCollider>()->radius = 0.4f;
            p->addComponent<Rigidbody>();
            p->addComponent<ObjectDropScript>();
            pieces.push_back(p);
        }
        world.frame(0); // start every component
    }
    void lift() {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            pieces[i]->setPosition(starts[i]);
            pieces[i]->getComponent<Rigidbody>()->velocity = {};
        }
    }
};

void BM_FallingPiecesStep(benchmark::State& state) {
    Heap heap(int(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        heap.world.frame(heap.world.fixedDeltaTime());
        if (++step % 150 == 0) {
            state.PauseTiming();
            heap.lift();
            logbuf::drain();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["pieces"] = double(state.range(0));
    logbuf::drain();
}
BENCHMARK(BM_FallingPiecesStep)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace

// Physics queries over 2,000 colliders (boxes, spheres, capsules, some turned, on a 400 m x 400 m
// yard with a ground slab): ray casts (50 m like the train's obstacle ray, and unlimited),
// overlap spheres and boxes, and a whole fixed step with 50 moving kinematic bodies. Each
// benchmark runs with the spatial grid (arg 0) and with the brute-force baseline (arg 1), which
// tests every collider. items_per_second is queries (or steps) per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Includes the ground slab: the loop in Yard starts at 1 and adds the other 1,999.
constexpr int kColliders = 2000;

// The scene that all the benchmarks here share. The fixed seed makes the layout repeat from run to
// run, but every value comes from one generator in sequence, so adding, removing or moving a
// single draw changes everything placed after it.
struct Yard {
    World world;
    Physics* physics = nullptr;
    std::vector<GameObject*> objects;
    // Bodies moved by BM_FixedStep, taken at i = 40, 80 and so on up to 1960, which makes 49.
    // Those indices are also multiples of 4 and of 10, so every mover is a box and a trigger.
    std::vector<Rigidbody*> movers;
    struct Ray {
        Vec3 origin, dir;
    };
    // Rays, points and turns hold 1,024 entries each, a power of two, so that `i & 1023` can cycle
    // through them without a division. Changing the count means changing the mask in each
    // benchmark.
    std::vector<Ray> rays;
    std::vector<Vec3> points;
    std::vector<Quat> turns;

    Yard() {
        physics = world.service<Physics>();
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> xz(-200, 200), y(0, 10), size(0.5f, 4), angle(0, 360), u(-1, 1);
        world.createObject("Ground")->addComponent<BoxCollider>()->size = {420, 1, 420};
        for (int i = 1; i < kColliders; ++i) {
            GameObject* g = world.createObject("C" + std::to_string(i));
            g->setPosition({xz(rng), y(rng) + 1, xz(rng)});
            if (i % 3 == 0) g->setEulerAngles({0, angle(rng), 0});
            // Two of the four cases are boxes, so about half the colliders are boxes and a quarter
            // each are spheres and capsules.
            switch (i % 4) {
            case 0:
            case 1:
                g->addComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
                break;
            case 2:
                g->addComponent<SphereCollider>()->radius = size(rng) * 0.5f;
                break;
            case 3: {
                auto* c = g->addComponent<CapsuleCollider>();
                c->radius = size(rng) * 0.3f;
                c->height = size(rng) * 2;
                break;
            }
            }
            // Asks for the base type, as the switch above may have added any of the three shapes.
            if (i % 10 == 0) g->getComponent<Collider>()->isTrigger = true;
            if (i % 40 == 0) {
                auto* rb = g->addComponent<Rigidbody>();
                rb->isKinematic = true;
                movers.push_back(rb);
            }
            objects.push_back(g);
        }
        for (int i = 0; i < 1024; ++i) {
            // The vertical part is scaled to a tenth, which keeps most rays close to level and so
            // running through the yard instead of leaving it upwards or hitting the ground at
            // once.
            Vec3 d{u(rng), u(rng) * 0.1f, u(rng)};
            // A vector shorter than 0.01 gives hardly any direction to cast along, so it is
            // replaced by a fixed one.
            if (d.sqrMagnitude() < 1e-4f) d = Vec3::forward();
            rays.push_back({{xz(rng), y(rng) + 1, xz(rng)}, d});
            points.push_back({xz(rng), y(rng) + 1, xz(rng)});
            turns.push_back(Quat::euler(0, angle(rng), 0));
        }
        world.runFrames(2);
    }
};

// Built on the first call and kept until the process ends, so repeated runs of a benchmark do not
// rebuild it. Callers fetch it before their timed loop, which leaves construction out of the
// measurement. Whatever a benchmark changes in it is seen by the next one.
Yard& yard() {
    static auto* y = new Yard();
    return *y;
}

void raycasts(benchmark::State& state, float length) {
    Yard& y = yard();
    // A non-zero argument selects the brute-force baseline. The setting belongs to the shared
    // yard, so each benchmark puts it back to false at the end.
    y.physics->setBruteForce(state.range(0) != 0);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& r = y.rays[i++ & 1023];
        RaycastHit hit;
        hits += y.physics->raycast(r.origin, r.dir, length, hit);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The hits are summed as 0 or 1 per cast, so 250 hits in 1,000 casts give 25. The lower bound
    // of 1 avoids a division by zero.
    state.counters["hit%"] = 100.0 * double(hits) / double(std::max<int64_t>(1, int64_t(state.iterations())));
    y.physics->setBruteForce(false);
}

void BM_Raycast50m(benchmark::State& state) { raycasts(state, 50); }
void BM_RaycastUnlimited(benchmark::State& state) { raycasts(state, Physics::kInfinity); }

void BM_RaycastAll50m(benchmark::State& state) {
    Yard& y = yard();
    y.physics->setBruteForce(state.range(0) != 0);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& r = y.rays[i++ & 1023];
        benchmark::DoNotOptimize(y.physics->raycastAll(r.origin, r.dir, 50));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    y.physics->setBruteForce(false);
}

void BM_OverlapSphere(benchmark::State& state) {
    Yard& y = yard();
    y.physics->setBruteForce(state.range(0) != 0);
    std::size_t i = 0, found = 0;
    for (auto _ : state) found += y.physics->overlapSphere(y.points[i++ & 1023], 3).size();
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The average number of colliders per query, not a total.
    state.counters["found"] = double(found) / double(std::max<int64_t>(1, int64_t(state.iterations())));
    y.physics->setBruteForce(false);
}

void BM_OverlapBox(benchmark::State& state) {
    Yard& y = yard();
    y.physics->setBruteForce(state.range(0) != 0);
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t k = i++ & 1023;
        benchmark::DoNotOptimize(y.physics->overlapBox(y.points[k], {2, 2, 3}, y.turns[k]));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    y.physics->setBruteForce(false);
}

// A pose change between queries costs the grid one pass over every collider (pose versions),
// after which queries are cheap again: one move, then one ray, per iteration.
void BM_MoveThenRaycast(benchmark::State& state) {
    Yard& y = yard();
    y.physics->setBruteForce(state.range(0) != 0);
    std::size_t i = 0;
    for (auto _ : state) {
        std::size_t k = i++ & 1023;
        GameObject* g = y.objects[k];
        // Sets the object to where it already is: the layout stays as it was, while the write
        // still counts as a pose change. The index stays below 1,024, within the 1,999 objects.
        g->setPosition(g->position());
        const auto& r = y.rays[k];
        RaycastHit hit;
        benchmark::DoNotOptimize(y.physics->raycast(r.origin, r.dir, 50, hit));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    y.physics->setBruteForce(false);
}

// One physics step: 50 kinematic bodies move, then every pair is found and compared.
void BM_FixedStep(benchmark::State& state) {
    Yard& y = yard();
    y.physics->setBruteForce(state.range(0) != 0);
    float t = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (std::size_t k = 0; k < y.movers.size(); ++k) {
            Vec3 p = y.movers[k]->gameObject().position();
            // Offsetting the phase by k makes the bodies sway differently in x, while they share
            // the same motion in z. Each target is relative to the body's current position, so the
            // moves add up over the steps.
            y.movers[k]->movePosition(p + Vec3{std::sin(t + float(k)) * 0.1f, 0, 0.2f * std::cos(t)});
        }
        // Called directly rather than through a world frame, so only the physics service's step is
        // timed, along with the moves above.
        y.physics->onFixedStep();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The count as it stands after the last step, not an average over the run.
    state.counters["contacts"] = double(y.physics->contactCount());
    y.physics->setBruteForce(false);
}

} // namespace

BENCHMARK(BM_Raycast50m)->Arg(0)->Arg(1);
BENCHMARK(BM_RaycastUnlimited)->Arg(0)->Arg(1);
BENCHMARK(BM_RaycastAll50m)->Arg(0)->Arg(1);
BENCHMARK(BM_OverlapSphere)->Arg(0)->Arg(1);
BENCHMARK(BM_OverlapBox)->Arg(0)->Arg(1);
BENCHMARK(BM_MoveThenRaycast)->Arg(0)->Arg(1);
// Registered last because it moves bodies in the shared yard; the benchmarks before it query the
// layout as it was built.
BENCHMARK(BM_FixedStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

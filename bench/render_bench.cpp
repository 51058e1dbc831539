// Renders 2,000 lit boxes at 1280×720 through the window backend (software OpenGL here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "engine/World.h"
#include "engine/backend/window/Draw.h"
#include "engine/backend/window/GlRenderer.h"
#include "engine/backend/window/WindowApp.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

// The quickest repetition: on a busy machine it shows the renderer's own cost best.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// 2,000 boxes in a 50 × 40 grid under one camera and one sun.
void buildBoxes(engine::World& world) {
    auto* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({0, 40, -60});
    cam->setEulerAngles({35, 0, 0});
    cam->addComponent<engine::Camera>();
    world.createObject("Sun")->addComponent<engine::Light>();
    for (int i = 0; i < 2000; ++i) {
        auto* b = world.createObject("Box");
        b->setPosition({float(i % 50) * 2.0f - 50, 0, float(i / 50) * 2.0f});
        auto* m = b->addComponent<engine::MeshRenderer>();
        m->color = {0.3f + 0.0003f * float(i), 0.5f, 0.7f, 1};
    }
}

bool openWindow(engine::WindowApp& app, benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string err;
    engine::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    if (app.open(o, err)) return true;
    state.SkipWithError(err.c_str());
    return false;
}

// Whole frames of the world that build() lays out: input, the world's frame, scene, UI, swap.
// Arguments: the quality level (2, the middle one, draws sun shadows; 1 is the same without them)
// and the anti-aliasing samples.
// `move`, when given, changes the world before each frame.
void renderFrames(benchmark::State& state, void (*build)(engine::World&), void (*move)(engine::World&) = nullptr) {
    engine::World world;
    engine::WindowApp app;
    if (!openWindow(app, state)) return;
    build(world);
    auto* rs = world.service<engine::RenderSettings>();
    rs->setQualityLevel(int(state.range(0)));
    rs->setAntiAliasing(int(state.range(1)));
    for (auto _ : state) {
        if (move) move(world);
        app.step(world, engine::World::kHeadlessFrame);
        glFinish();
    }
    state.SetLabel(std::string(state.range(0) >= 2 ? "shadows" : "no shadows") + ", " +
                   std::to_string(state.range(1)) + "x AA");
}

void BM_Render2000Boxes(benchmark::State& state) { renderFrames(state, buildBoxes); }
BENCHMARK(BM_Render2000Boxes)
    ->Args({2, 4})
    ->Args({1, 4})
    ->Args({1, 0})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

// The same with one box moving, so the sun's shadow map is drawn again every frame.
void BM_Render2000BoxesOneMoving(benchmark::State& state) {
    renderFrames(state, buildBoxes, [](engine::World& world) {
        static float t = 0;
        world.findPath("/Box")->setPosition({std::sin(t += 0.05f) * 3 - 50, 0, 0});
    });
}
BENCHMARK(BM_Render2000BoxesOneMoving)
    ->Args({2, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

// A lineside view as levels have it: a grass ground, 1,500 trees and 200 houses spread over
// 600 × 600 m, 60 pieces of track and a train, seen from the cab height.
void buildScenery(engine::World& world) {
    auto* cam = world.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->setPosition({2, 6, -20});
    cam->setEulerAngles({8, 0, 0});
    cam->addComponent<engine::Camera>()->farClipPlane = 800;
    world.createObject("Sun")->setEulerAngles({50, -30, 0});
    world.findPath("/Sun")->addComponent<engine::Light>();
    auto place = [&](const char* mesh, engine::Vec3 at, float yaw = 0, engine::Vec3 scale = {1, 1, 1}) {
        auto* g = world.createObject(mesh);
        g->setPosition(at);
        g->setEulerAngles({0, yaw, 0});
        g->setLocalScale(scale);
        g->addComponent<engine::MeshRenderer>()->mesh = mesh;
    };
    place("ground", {0, 0, 0}, 0, {60, 1, 60});
    uint32_t h = 1;
    auto next = [&] { return float((h = h * 1664525u + 1013904223u) >> 8) / float(1u << 24); };
    for (int i = 0; i < 1500; ++i) {
        float x = next() * 600 - 300, z = next() * 600 - 300;
        if (std::fabs(x) < 8) x += 16;
        place("tree", {x, 0, z});
    }
    for (int i = 0; i < 200; ++i) place("house", {next() * 600 - 300 + 20, 0, next() * 600 - 300}, next() * 360);
    for (int i = 0; i < 60; ++i) place("rail", {0, 0, -295.0f + 10.0f * float(i)});
    place("locomotive", {0, 0, 0});
    for (int i = 1; i <= 3; ++i) place("wagon", {0, 0, -12.5f * float(i)});
}

// Arguments as above.
void BM_RenderScenery(benchmark::State& state) { renderFrames(state, buildScenery); }
BENCHMARK(BM_RenderScenery)
    ->Args({2, 4})
    ->Args({2, 0})
    ->Args({1, 4})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The scene pass alone (gathering, batching, drawing), to see where a frame's time goes.
void BM_DrawScene2000Boxes(benchmark::State& state) {
    engine::World world;
    engine::WindowApp app;
    if (!openWindow(app, state)) return;
    buildBoxes(world);
    engine::gl::GlRenderer r;
    std::string err;
    if (!r.init(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto _ : state) {
        engine::drawScene(world, r, 1280, 720);
        glFinish();
    }
}
BENCHMARK(BM_DrawScene2000Boxes)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5)->ReportAggregatesOnly(true);

// The scenery's scene pass with the triangles it draws (a measure the machine's load leaves alone).
void BM_DrawSceneScenery(benchmark::State& state) {
    engine::World world;
    engine::WindowApp app;
    if (!openWindow(app, state)) return;
    buildScenery(world);
    world.service<engine::RenderSettings>()->setQualityLevel(int(state.range(0)));
    engine::gl::GlRenderer r;
    std::string err;
    if (!r.init(err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (auto _ : state) {
        engine::drawScene(world, r, 1280, 720);
        glFinish();
    }
    state.counters["triangles"] = double(r.triangles());
}
BENCHMARK(BM_DrawSceneScenery)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(1);

} // namespace

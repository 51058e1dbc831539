// Renders 2,000 lit boxes at 1280×720 through the window backend (software OpenGL here).
#include <benchmark/benchmark.h>

#include <algorithm>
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

// A whole frame: input, the world's frame, scene, UI, swap. Arguments: the quality level (2, the
// middle one, draws sun shadows; 1 is the same without them) and the anti-aliasing samples.
void BM_Render2000Boxes(benchmark::State& state) {
    engine::World world;
    engine::WindowApp app;
    if (!openWindow(app, state)) return;
    buildBoxes(world);
    auto* rs = world.service<engine::RenderSettings>();
    rs->setQualityLevel(int(state.range(0)));
    rs->setAntiAliasing(int(state.range(1)));
    for (auto _ : state) {
        app.step(world, engine::World::kHeadlessFrame);
        glFinish();
    }
    state.SetLabel(std::string(state.range(0) >= 2 ? "shadows" : "no shadows") + ", " +
                   std::to_string(state.range(1)) + "x AA");
}
BENCHMARK(BM_Render2000Boxes)
    ->Args({2, 4})
    ->Args({1, 4})
    ->Args({1, 0})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->Repetitions(5)
    // The quickest repetition too: on a busy machine it shows the renderer's own cost best.
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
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

} // namespace

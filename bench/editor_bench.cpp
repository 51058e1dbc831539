// The rail framework: building a full 140-cell grid (the work per cell, without the editor's
// one-cell-per-frame pacing) and run mode with 40 trains, headless.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "editor/DemoGameController.h"
#include "editor/OvOnCreateBaseController.h"
#include "editor/OvTrainGameController.h"
#include "editor/RailPartCatalogue.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"
#include "engine/render/SpriteRenderer.h"

using namespace Ostrel::Ferrawick;

namespace {

std::filesystem::path content() { return std::filesystem::path(RAILRUN_SOURCE_DIR) / "content"; }

void loadScene(engine::World& w, const std::string& name) {
    std::string err;
    if (!w.loadSceneNow(*w.scenes().byName(name), err)) engine::logError(err);
    w.runFrames(1);
}

// Seven narrow loops side by side, two columns each; the west column of each runs north and
// holds the train starts (no wagons), six or five per loop: 40 trains.
std::vector<std::string> fortyTrains() {
    using namespace railgrid;
    std::vector<std::string> lines;
    auto add = [&](int col, int row, const std::string& part) {
        lines.push_back("base(" + std::to_string(row * kColumns + col) + ")#" + part);
    };
    int trains = 0;
    for (int k = 0; k < 7; ++k) {
        const int w = 2 * k, e = w + 1;
        add(w, 0, "railCurve_0");
        add(e, 0, "railCurve_1");
        add(e, kRows - 1, "railCurve_2");
        add(w, kRows - 1, "railCurve_3");
        const int here = k < 5 ? 6 : 5;
        for (int r = 1; r < kRows - 1; ++r) {
            const bool train = r <= here && trains < 40;
            add(w, r, train ? "rail_train@0@N" : "railStraight_0");
            if (train) ++trains;
            add(e, r, "railStraight_0");
        }
    }
    return lines;
}

// Every cell of the editor's grid holds a part: straights, curves, switches, stations, crossings
// and train starts in turn.
void fillGrid(engine::World& w, OvTrainGameController& ctrl) {
    const auto& parts = railParts();
    for (int i = 0; i < railgrid::kCells; ++i) {
        engine::GameObject* cell = ctrl.gridCell(i);
        const RailPart& p = parts[std::size_t(i) % (parts.size() - 1)]; // no car: one at most
        cell->getComponent<engine::SpriteRenderer>()->sprite =
            w.resources().get<engine::Sprite>("RailAndRoadImages/" + p.name);
        cell->getComponent<OvOnCreateBaseController>()->isEmpty = false;
    }
}

void BM_BuildFullGrid(benchmark::State& state) {
    engine::logbuf::setEcho(false);
    engine::World w;
    w.dataFolder = std::filesystem::temp_directory_path() / "railrun-editor-bench";
    engine::loadProjectContent(w, content());
    for (auto _ : state) {
        state.PauseTiming();
        loadScene(w, "createTrackScenePlayMode");
        auto* ctrl = w.findObjectOfType<OvTrainGameController>();
        fillGrid(w, *ctrl);
        state.ResumeTiming();
        engine::GameObject* base = ctrl->copyBaseModel();
        ctrl->resetBuild();
        for (int i = 0; i < railgrid::kCells; ++i) ctrl->buildCell(i, ctrl->gridCell(i), base);
        benchmark::DoNotOptimize(ctrl->builtBlocks().size());
        engine::logbuf::drain();
    }
    state.SetItemsProcessed(state.iterations() * railgrid::kCells);
    state.counters["cell_us"] = benchmark::Counter(double(state.iterations() * railgrid::kCells),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildFullGrid)->Unit(benchmark::kMillisecond)->Iterations(5);

// Run mode: 40 trains on the loops, one second of game time (60 headless frames) per iteration;
// "x_realtime" is game seconds per second of wall time.
void BM_RunModeFortyTrains(benchmark::State& state) {
    engine::logbuf::setEcho(false);
    engine::World w;
    w.dataFolder = std::filesystem::temp_directory_path() / "railrun-editor-bench";
    engine::loadProjectContent(w, content());
    loadScene(w, "CreateGameUsingCreatedTrackAndChoice");
    auto* ctrl = w.findObjectOfType<DemoGameControllerWithChoice>(true);
    ctrl->tracksDataContainer->tracksDataList[0].TracksData = fortyTrains();
    engine::GameObject* pick = w.createObject(ctrl->tracksDataContainer->tracksDataList[0].trackname);
    ctrl->gotLoadAssetButtonClick(pick);
    w.runFrames(60);
    if (ctrl->builtLocomotives().size() != 40) state.SkipWithError("the layout did not build 40 trains");
    for (auto _ : state) w.runFrames(60);
    state.counters["trains"] = double(ctrl->builtLocomotives().size());
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunModeFortyTrains)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

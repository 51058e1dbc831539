// Scene files and the frame loop at scale: loading a generated file of 10,000 objects (parse,
// two passes, references, awake), and 10,000 components updated for 1,000 headless frames.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "engine/Reflect.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace {

/// A small component with the kinds of fields scene files set most: numbers, a vector, a
/// reference; its update does a little arithmetic.
class BenchSpinner : public engine::Component {
    RR_COMPONENT(BenchSpinner, engine::Component)
public:
    float speed = 1;
    engine::Vec3 axis{0, 1, 0};
    engine::Ref<engine::GameObject> target;
    float angle = 0;
    void update() override { angle += speed * float(world().deltaTime()); }
};

void BenchSpinner::bind(engine::Binder<BenchSpinner>& b) {
    b.field("speed", &BenchSpinner::speed).field("axis", &BenchSpinner::axis).field("target", &BenchSpinner::target);
}
RR_REGISTER(BenchSpinner)

constexpr int kGroups = 100, kPerGroup = 100;  // 100 roots with 99 children each: 10,000 objects

/// Removes the generated scene when the process ends.
struct TempFile {
    std::filesystem::path path;
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};

/// The generated scene, written once per process.
const std::filesystem::path& sceneFile() {
    static const TempFile file{[] {
        auto p = std::filesystem::temp_directory_path() / ("railrun-scene-bench-" + std::to_string(::getpid()) + ".json");
        std::ofstream out(p);
        out << "{\"scene\": \"Bench\", \"objects\": [\n";
        for (int g = 0; g < kGroups; ++g) {
            out << (g ? ",\n" : "") << "{\"name\": \"Group " << g << "\", \"position\": [" << g << ", 0, 0], "
                << "\"components\": [{\"type\": \"BenchSpinner\", \"speed\": 1.5}], \"children\": [";
            for (int c = 1; c < kPerGroup; ++c)
                out << (c > 1 ? ", " : "") << "{\"name\": \"Item " << c << "\", \"tag\": \"item\", \"position\": [0, "
                    << c << ", 0], \"rotation\": [0, " << c << ", 0], \"components\": [{\"type\": \"BenchSpinner\", "
                    << "\"speed\": " << c * 0.5 << ", \"axis\": [0, 0, 1], \"target\": {\"ref\": \"/Group " << g
                    << "\"}}]}";
            out << "]}";
        }
        out << "\n]}\n";
        return p;
    }()};
    return file.path;
}

void loadOrFail(engine::World& w, benchmark::State& state) {
    std::string err;
    if (!engine::loadSceneFile(w, sceneFile(), err)) state.SkipWithError(err.c_str());
}

void BM_LoadScene10kObjects(benchmark::State& state) {
    sceneFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<engine::World>();
        state.ResumeTiming();
        loadOrFail(*w, state);
        state.PauseTiming();
        if (w->objectCount() != std::size_t(kGroups * kPerGroup)) state.SkipWithError("wrong object count");
        w.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(kGroups * kPerGroup);
}
BENCHMARK(BM_LoadScene10kObjects)->Unit(benchmark::kMillisecond);

void BM_Update10kComponentsFor1000Frames(benchmark::State& state) {
    engine::World w;
    loadOrFail(w, state);
    w.runFrames(1);  // every component has started
    for (auto _ : state) w.runFrames(1000);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Update10kComponentsFor1000Frames)->Unit(benchmark::kMillisecond);

} // namespace

// The key-value store: cached reads, and durable writes (one fsynced transaction each) to a
// file in $TMPDIR (default /tmp). Write rates depend on the file system's fsync cost.
#include "engine/Store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh store file for one benchmark run, removed afterwards.
class ScratchStore {
public:
    // The directory must exist before the store is opened on a path inside it, so store_ is an
    // optional filled in last.
    ScratchStore() {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp overwrites the six X characters in place, so
        // templ holds the real directory name afterwards.
        std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/railrun-store-bench-XXXXXX";
        if (!mkdtemp(templ.data())) std::abort();
        dir_ = templ;
        store_.emplace(file());
    }
    ~ScratchStore() {
        // Close the store before its directory is deleted, since members would otherwise be
        // destroyed only after this body.
        store_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    engine::Store& operator*() { return *store_; }
    fs::path file() const { return dir_ / engine::kStoreFileName; }
    // Leaves the optional empty, so operator* must not be used afterwards; file() still works
    // because dir_ stays.
    void close() { store_.reset(); }

private:
    fs::path dir_;
    std::optional<engine::Store> store_;
};

// Wraps at 200 keys: 5 and 205 both give "level_5_stars". After fill(), the writing benchmarks
// therefore overwrite existing keys and the store doesn't grow.
std::string keyOf(int64_t i) { return "level_" + std::to_string(i % 200) + "_stars"; }

void fill(engine::Store& s) {
    for (int i = 0; i < 200; ++i) s.setInt(keyOf(i), i);
}

void BM_StoreGetInt(benchmark::State& state) {
    engine::Store s; // reads never touch the file
    fill(s);
    // Keys are built up front so that the loop times the lookup and not the string formatting.
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) keys.push_back(keyOf(i));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.getInt(keys[i], -1));
        i = (i + 1) % keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetString(benchmark::State& state) {
    engine::Store s;
    s.setString("player_name", "Driver of the Night Express");
    const std::string key = "player_name";
    for (auto _ : state) benchmark::DoNotOptimize(s.getString(key));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetString);

void BM_StoreSetIntMemory(benchmark::State& state) {
    engine::Store s;
    int32_t v = 0;
    for (auto _ : state) s.setInt(keyOf(v), v++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetIntMemory);

void BM_StoreSetIntDurable(benchmark::State& state) {
    ScratchStore s;
    fill(*s);
    int32_t v = 0;
    for (auto _ : state) (*s).setInt(keyOf(v), v++);
    state.SetItemsProcessed(state.iterations());
}
// Waiting for the disk uses little processor time, so the rates are taken from wall-clock time.
BENCHMARK(BM_StoreSetIntDurable)->UseRealTime();

void BM_StoreSetStringDurable(benchmark::State& state) {
    ScratchStore s;
    fill(*s);
    const std::string text(static_cast<size_t>(state.range(0)), 'q');
    int64_t i = 0;
    for (auto _ : state) (*s).setString(keyOf(i++), text);
    state.SetItemsProcessed(state.iterations());
    // Counts the value's bytes only, not the key's: 4096 per write for the larger argument.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreSetStringDurable)->Arg(16)->Arg(4096)->UseRealTime();

// Opening reads, checks and loads the whole file: the start-up cost of a well-filled store.
void BM_StoreOpen(benchmark::State& state) {
    ScratchStore s;
    for (int64_t i = 0; i < state.range(0); ++i) (*s).setString("key" + std::to_string(i), std::string(40, 'v'));
    // Closed so that each pass below opens the finished file with no other store holding it.
    s.close();
    for (auto _ : state) {
        // Constructed and destroyed within the loop, so closing is timed along with opening.
        engine::Store reopened(s.file());
        benchmark::DoNotOptimize(reopened.has("key0"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StoreOpen)->Arg(100)->Arg(5000)->UseRealTime();

} // namespace

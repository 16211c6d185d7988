/*
 * Times saving and loading a player's metrics with 100 high scores, and reading and writing single
 * counters. The save and load benchmarks work on a real temporary folder, so disk access is part
 * of their result. The counter benchmark uses no folder and also acts as a check: it fails if the
 * calls allocate memory.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "run/GameMetrics.h"

using Frostrun::GameMetrics;
using C = Frostrun::GameMetrics::MetricContainer;

namespace {

// A temp data folder for the length of one benchmark.
struct BenchFolder {
    // mkdtemp replaces the X characters in the buffer it is given, so it needs a writable string,
    // and the finished name is copied to path before that string goes away.
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "frostrun-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
    }
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// The index is split into two numbers from 1 to 10, so no pair repeats: 0 gives (1, 1) with 1000,
// 57 gives (6, 8) with 3109 and 99 gives (10, 10) with 4663.
void FillHundredLevels(GameMetrics& metrics) {
    for (int i = 0; i < 100; ++i) metrics.HighScores().SetHighScore(1 + i / 10, 1 + i % 10, 1000 + 37 * i);
    metrics.SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 123456);
}

} // namespace

static void BM_SaveUserMetrics100Levels(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the metrics and the folder object that
    // use the directory.
    BenchFolder temp;
    Frostrun::Platform::DiskDataFolder folder(temp.path);
    GameMetrics metrics(&folder, nullptr);
    FillHundredLevels(metrics);
    for (auto _ : state) benchmark::DoNotOptimize(metrics.SaveUserMetrics());
}
BENCHMARK(BM_SaveUserMetrics100Levels);

static void BM_LoadUserMetrics100Levels(benchmark::State& state) {
    BenchFolder temp;
    Frostrun::Platform::DiskDataFolder folder(temp.path);
    GameMetrics metrics(&folder, nullptr);
    FillHundredLevels(metrics);
    // One save before the loop puts the data on disk for every load to read.
    metrics.SaveUserMetrics();
    for (auto _ : state) {
        metrics.LoadUserMetrics();
        benchmark::DoNotOptimize(metrics.HighScores().HighScoreList().data());
    }
}
BENCHMARK(BM_LoadUserMetrics100Levels);

// What the rider and pickups do every frame: read and write counters by name.
static void BM_MetricGetSetByName(benchmark::State& state) {
    GameMetrics metrics(nullptr, nullptr);
    std::uint64_t before = Engine::AllocationCounter::Count();
    for (auto _ : state) {
        metrics.AddInt(C::WAYPOINT, GameMetrics::SCORE_KEY, 10);
        metrics.AddFloat(C::WAYPOINT, GameMetrics::DIST_KEY, 0.25f);
        metrics.SetLongJump(C::WAYPOINT, 3.0f);
        benchmark::DoNotOptimize(metrics.GetValue<int>(C::WAYPOINT, GameMetrics::COINS_KEY));
    }
    // Taken before the counters are filled in, so that allocations made by the reporting are not
    // counted.
    std::uint64_t allocations = Engine::AllocationCounter::Count() - before;
    state.counters["allocs_per_iter"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // A single allocation in the whole run is enough to fail, even where the average per pass
    // would round to zero.
    if (allocations != 0) state.SkipWithError("metric get/set allocated");
}
BENCHMARK(BM_MetricGetSetByName);

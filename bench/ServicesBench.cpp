/*
 * Times one analytics flush against an events file that already holds 1, 512 or 5000 kilobytes.
 * Each pass restores the file and hands over four events with the timer paused, so the flush alone
 * is measured.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "platform/DataFolderAnalytics.h"
#include "platform/DiskDataFolder.h"
#include "platform/WallClock.h"

// A suspend's telemetry flush: a few events appended to an events file of
// state.range(0) kilobytes (the file is read and written whole, atomically).
static void BM_TelemetryFlush(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "frostrun-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Engine::Log::SetPrintToStderr(false);
    {
        Frostrun::Platform::DiskDataFolder folder(pattern);
        Frostrun::Platform::SystemWallClock clock;
        Frostrun::Platform::DataFolderAnalytics analytics(folder, clock);
        // EventLine builds the filler, so the existing file has the format of real events.
        const std::string line = Frostrun::Platform::DataFolderAnalytics::EventLine(
                                     clock.UtcNowTicks(), "UserDied",
                                     {{"worldId", 1}, {"levelId", 2}, {"sequenceId", 3}, {"gridId", 4}, {"playDuration", 60}}) +
                                 "\n";
        // Grows by whole lines until it reaches the target: for Arg(1) that is 1024 bytes,
        // overshot by less than one line.
        std::string existing;
        while (existing.size() < static_cast<size_t>(state.range(0)) * 1024) existing += line;
        for (auto _ : state) {
            state.PauseTiming();
            // Without this rewrite the events of earlier flushes would pile up and the file would
            // outgrow the size being measured.
            folder.WriteAtomic(Frostrun::Platform::DataFolderAnalytics::EVENTS_FILE, existing);
            for (int i = 0; i < 4; ++i) analytics.CustomEvent("AppDuration", {{"appDuration", i}});
            state.ResumeTiming();
            analytics.Flush();
        }
    }
    std::filesystem::remove_all(pattern);
    Engine::Log::SetPrintToStderr(true);
}
BENCHMARK(BM_TelemetryFlush)->Arg(1)->Arg(512)->Arg(5000)->Unit(benchmark::kMillisecond);

/*
 * Times saving a small set of preferences to disk in a throwaway folder under the system's
 * temporary directory. The store is filled once, then each pass changes one float and saves. The
 * folder object and the store live in an inner scope, which ends before the folder itself is
 * deleted.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/JsonPreferenceStore.h"

// An options-screen save: about twenty keys written atomically (fsync included).
static void BM_PreferenceStoreSave(benchmark::State& state) {
    // mkdtemp overwrites the six X's in place, so from here on pattern holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "frostrun-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    Engine::Log::SetPrintToStderr(false); // the first load warns about the missing file
    {
        Frostrun::Platform::DiskDataFolder folder(pattern);
        Frostrun::Platform::JsonPreferenceStore prefs(folder);
        for (int i = 0; i < 8; ++i) prefs.SetInt("IntKey" + std::to_string(i), i * 11);
        for (int i = 0; i < 8; ++i) prefs.SetFloat("FloatKey" + std::to_string(i), -0.5f * static_cast<float>(i));
        for (int i = 0; i < 4; ++i) prefs.SetString("StringKey" + std::to_string(i), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
        float volume = 0.0f;
        for (auto _ : state) {
            volume -= 0.25f;
            prefs.SetFloat("MusicVolume", volume); // a real change, so Save writes
            if (!prefs.Save()) {
                // SkipWithError does not leave the loop by itself, hence the break.
                state.SkipWithError("save failed");
                break;
            }
        }
        state.counters["writes"] = prefs.WriteCount();
    }
    Engine::Log::SetPrintToStderr(true);
    std::error_code ec;
    // The error_code overload reports a failed delete through ec instead of throwing.
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_PreferenceStoreSave)->Unit(benchmark::kMicrosecond);

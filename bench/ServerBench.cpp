/*
 * Times two manifest operations on generated JSON of 200 entries: building a Manifest from parsed
 * text, and comparing the manifest on disk with one handed to the server. Both draw their text
 * from the same generator. The comparison works in a temporary folder, removed once the server and
 * its folder object are gone.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/resources/Json.h"
#include "platform/DiskDataFolder.h"
#include "platform/CurlHttpClient.h"
#include "server/Manifest.h"
#include "server/Server.h"

namespace {

// A manifest of 200 files, as a full server publishes: data sets and level files.
std::string ManifestOf200(int version) {
    std::string text = "[";
    for (int i = 0; i < 200; ++i) {
        if (i) text += ",";
        // The index keeps names unique: 0 to 19 give data0.json to data19.json, and 20 to 199 give
        // level20.json to level199.json in the levels folder.
        std::string name = (i < 20 ? "data" : "level") + std::to_string(i) + ".json";
        std::string folder = i < 20 ? "gamedata/" : "gamedata/levels/";
        text += R"({"fileName":")" + name + R"(","path":")" + folder + name + R"(","version":)" +
                std::to_string(version + (i % 3 == 0 ? 1 : 0)) + R"(,"timestamp":638400000000000000})";
    }
    return text + "]";
}

} // namespace

static void BM_ManifestLoad200(benchmark::State& state) {
    // Parsed once, outside the loop, so only the Manifest's construction and destruction are
    // timed.
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(ManifestOf200(1));
    for (auto _ : state) {
        VelmoraServer::Manifest manifest(&*parsed.value);
        benchmark::DoNotOptimize(manifest.Count());
    }
}
BENCHMARK(BM_ManifestLoad200)->Unit(benchmark::kMicrosecond);

// DiffDiskAndServerManifest over two 200-entry manifests, a third of the files changed.
static void BM_ManifestDiff200(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "frostrun-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        Frostrun::Platform::DiskDataFolder folder(pattern);
        folder.WriteAtomic("gamedata/manifest.json", ManifestOf200(1));
        Frostrun::Platform::CurlHttpClient http;
        VelmoraServer::Server server(folder, http);
        server.UpdateServerManifest(ManifestOf200(2));
        for (auto _ : state) {
            // Both results start empty on each pass, so nothing carries over from the pass before.
            VelmoraServer::Manifest diff;
            VelmoraServer::Manifest remove;
            server.DiffDiskAndServerManifest(diff, remove);
            benchmark::DoNotOptimize(diff.Count());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_ManifestDiff200)->Unit(benchmark::kMicrosecond);

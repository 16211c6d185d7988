// The pool's lend-and-return pair and the catalogue's look-ups by name and by
// GUID, as the treadmill and the rider use them during a run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "toolbox/Guid.h"

namespace {
// 200 plain templates and 12 characters, named like the shipped manifests.
Engine::Json MakeManifest() {
    // Every entry has an initialnum of 0, so the look-up benchmarks can load this manifest without
    // giving the loader a pool.
    Engine::Json doc = Engine::Json::array();
    for (int i = 0; i < 200; ++i)
        doc.push_back({{"assetname", "Template" + std::to_string(i)}, {"initialnum", 0}, {"pointvalue", i}});
    for (int i = 0; i < 12; ++i) {
        // A GUID in text form takes 36 characters and a terminator, so 40 bytes are enough. The
        // index fills the last twelve digits, padded with zeros: 11 gives 000000000011.
        char guid[40];
        std::snprintf(guid, sizeof guid, "00000000-0000-4000-8000-%012d", i);
        doc.push_back({{"assetname", "Character" + std::to_string(i)}, {"initialnum", 0}, {"isavatar", true},
                       {"avatarguid", guid}});
    }
    return doc;
}
} // namespace

static void BM_PoolLendAndReturn(benchmark::State& state) {
    Engine::Log::SetPrintToStderr(false);
    // The registry outlives a single benchmark and another one may have filled it already. One
    // known component name stands for the whole set.
    if (!Engine::ComponentRegistry::IsRegistered("RaycastAdjustPosition")) Frostrun::RegisterGameComponents();
    Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
    Frostrun::AssetLoader loader;
    Frostrun::ObjectPool pool(runtime.GetScene(), &loader);
    // Loader and pool refer to each other: the pool takes the loader's address when built, and the
    // loader gets the pool here, before the manifest that asks for four initial copies is loaded.
    loader.SetObjectPool(&pool);
    Engine::Json manifest = Engine::JsonReader::Parse(R"([{"assetname": "_test/PoolChunk", "initialnum": 4, "zdepth": 2}])").value.value();
    loader.LoadFromJSON(&manifest);
    Engine::GameObject* piece = runtime.GetScene().CreateGameObject("Piece");
    // One lend, a frame and a return come before the counting starts, so the cost of first use
    // does not show up in the allocations per pair.
    Engine::GameObject* warm = pool.GetGameObject("_test/PoolChunk", piece);
    runtime.RunFrame();
    pool.Recycle(warm);
    std::uint64_t before = Engine::AllocationCounter::Count();
    for (auto _ : state) {
        Engine::GameObject* go = pool.GetGameObject("_test/PoolChunk", piece);
        benchmark::DoNotOptimize(go);
        pool.Recycle(go);
    }
    // The difference is divided by the number of passes, so 0 means that lending and returning did
    // not allocate.
    state.counters["allocs/pair"] = benchmark::Counter(static_cast<double>(Engine::AllocationCounter::Count() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolLendAndReturn);

static void BM_CatalogueAssetByName(benchmark::State& state) {
    Frostrun::AssetLoader loader;
    Engine::Json manifest = MakeManifest();
    loader.LoadFromJSON(&manifest);
    // The first, a middle and the last template, then a name that is not in the manifest, so hits
    // and a miss weigh equally. The mask in the loop relies on there being exactly four: i runs 0,
    // 1, 2, 3 and then starts over.
    const char* names[] = {"Template0", "Template117", "Template199", "Missing"};
    int i = 0;
    for (auto _ : state) {
        // Set to null on each pass so that the result of an earlier look-up cannot be taken for
        // this one's.
        const Frostrun::AssetInfo* info = nullptr;
        benchmark::DoNotOptimize(loader.GetAssetByName(names[i++ & 3], info));
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_CatalogueAssetByName);

static void BM_CatalogueAvatarByGuid(benchmark::State& state) {
    Frostrun::AssetLoader loader;
    Engine::Json manifest = MakeManifest();
    loader.LoadFromJSON(&manifest);
    // Has to match the GUID that MakeManifest gives to character 11; with a different number of
    // characters it would no longer be the last.
    const Frostrun::Guid last = Frostrun::Guid::Parse("00000000-0000-4000-8000-000000000011").value();
    for (auto _ : state) {
        const Frostrun::CharAssetInfo* info = nullptr;
        benchmark::DoNotOptimize(loader.GetAvatarByGuid(last, info)); // the last character: a full walk
        benchmark::DoNotOptimize(info);
    }
}
BENCHMARK(BM_CatalogueAvatarByGuid);

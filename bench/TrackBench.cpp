// Loading levels and dealing planes: the biggest shipped level and the largest
// level a file may describe (2048 planes), and one plane dealt as the track
// lays a piece, with and without the piece's copy of it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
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
#include "track/Grid.h"
#include "track/GridConstants.h"
#include "track/LevelBuilder.h"
#include "track/LevelFile.h"
#include "track/TreadMillChunk.h"

namespace {

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The asset catalogue, loaded on the first call and shared by the benchmarks here. It is never
// deleted, so pointers to it held by other statics, such as the builder in LoadedBuilder, stay
// valid until the process ends. If the JSON does not parse, the catalogue is returned with nothing
// loaded.
const Frostrun::AssetLoader& Catalogue() {
    static Frostrun::AssetLoader* catalogue = [] {
        auto* loader = new Frostrun::AssetLoader();
        auto parsed = Engine::JsonReader::Parse(ReadFile(std::string(FROSTRUN_ASSET_DIR) + "/data/levelassets.json"));
        if (parsed.value) loader->LoadFromJSON(&*parsed.value);
        return loader;
    }();
    return *catalogue;
}

// The largest file in assets/levels.
std::string BiggestShippedLevel() {
    // Stays empty when the folder holds no file larger than zero bytes, and ReadFile then returns
    // an empty string.
    std::string biggest;
    std::uintmax_t size = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(FROSTRUN_ASSET_DIR) + "/levels"))
        if (entry.file_size() > size) {
            // Only a strictly larger file replaces the current one, so the first of equals wins.
            size = entry.file_size();
            biggest = entry.path().string();
        }
    return ReadFile(biggest);
}

// The most a level may hold: 32 chunks of 64 planes, 24 objects a plane.
std::string LargestAllowedLevel() {
    const char* objects[] = {"Coin", "HazardTree", "HazardLog", "RampSmall", "CoinBig", "PickupQuestionMark"};
    std::string text = "[";
    for (int c = 0; c < 32; ++c) {
        text += std::string(c ? "," : "") + R"({"metadata":{"name":"c)" + std::to_string(c) +
                R"(","sequence":)" + std::to_string(c) + R"(},"grid":[)";
        for (int i = 0; i < 64 * 24; ++i) {
            // Each run of 24 objects fills one band of 20 rows: objects 0 to 19 take rows 0 to 19,
            // 20 to 23 go back to rows 0 to 3, and object 24 starts the next band at row 20. Two
            // objects on the same row are 20 apart in i, which puts their x 16 columns apart
            // modulo 31, so no cell is used twice.
            const int row = (i / 24) * 20 + (i % 24) % 20;
            text += std::string(i ? "," : "") + R"({"object":")" + objects[i % 6] + R"(","x":)" +
                    std::to_string((i * 7) % 31) + R"(,"y":)" + std::to_string(row) + "}";
        }
        text += "]}";
    }
    return text + "]";
}

// Times parsing and chunk loading together, since both sit inside the loop. One builder is reused
// for all passes.
void LoadText(benchmark::State& state, const std::string& text) {
    Engine::Log::SetPrintToStderr(false);
    Frostrun::LevelBuilder builder;
    builder.SetSources(nullptr, &Catalogue(), nullptr);
    for (auto _ : state) {
        auto parsed = Engine::JsonReader::Parse(text);
        benchmark::DoNotOptimize(builder.LoadChunks(&*parsed.value));
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    // Counted after timing by walking what the builder holds: each sequence's controller, its
    // segments, and the planes in each segment.
    std::size_t planes = 0;
    for (const auto& [sequence, controller] : builder.LevelSegmentControllers())
        for (const auto& [id, segment] : controller.LevelSegments()) planes += segment.mLevelChunks.size();
    state.counters["planes"] = static_cast<double>(planes);
}

// Hands out one static builder, so every call reloads the same object and a reference from an
// earlier call then sees the new level. Parsing and loading finish before the caller starts
// timing.
Frostrun::LevelBuilder& LoadedBuilder(const std::string& text, bool bEndless) {
    static Frostrun::LevelBuilder builder;
    Engine::Log::SetPrintToStderr(false);
    builder.SetSources(nullptr, &Catalogue(), nullptr);
    // A fixed seed keeps random choices the same from run to run.
    builder.SetSeed(1);
    // A constant distance. In EndlessLevel it falls inside tier 2 (50 to 200) and tier 3 (100 to
    // 300), and on the lower edge of tier 4 (150 to 400), so the tiers overlap where planes are
    // dealt.
    builder.SetDistanceSource([] { return 150.0f; });
    auto parsed = Engine::JsonReader::Parse(text);
    builder.LoadChunks(&*parsed.value);
    builder.GetSequenceTracker().SetEndless(bEndless);
    builder.ResetLevelSegmentControllers();
    return builder;
}

// An endless level of a run-in and six overlapping tiers, two segments each.
std::string EndlessLevel() {
    // Each segment holds a single coin, whose row sets how far the segment reaches. Tier s has it
    // at row 20 * s - 1, so row 19 for tier 1 and row 119 for tier 6, the last row of the s-th
    // band of 20.
    std::string text = R"([{"metadata":{"name":"runin","sequence":0},"grid":[{"object":"Coin","x":3,"y":59}]})";
    for (int s = 1; s <= 6; ++s)
        for (int alt = 0; alt < 2; ++alt)
            text += R"(,{"metadata":{"name":"t)" + std::to_string(s) + R"(","sequence":)" + std::to_string(s) +
                    R"(,"mindistance":)" + std::to_string((s - 1) * 50) + R"(,"maxdistance":)" +
                    std::to_string(s * 100) + R"(},"grid":[{"object":"Coin","x":3,"y":)" + std::to_string(20 * s - 1) +
                    "}]}";
    return text + "]";
}

// Times dealing one plane and updating the sequence tracker, plus a copy of the plane when bCopy
// is set. The builder must already be loaded and reset, as LoadedBuilder leaves it.
void Deal(benchmark::State& state, Frostrun::LevelBuilder& builder, bool bCopy) {
    Frostrun::Grid carried;
    // One plane is dealt and copied before counting starts, so carried already owns some storage
    // and its first fill is not charged to the loop.
    const Frostrun::Grid* warm = builder.GetNextLevelChunk();
    if (warm) carried = *warm;
    const std::uint64_t before = Engine::AllocationCounter::Count();
    for (auto _ : state) {
        const Frostrun::Grid* plane = builder.GetNextLevelChunk();
        if (bCopy && plane) carried = *plane;
        benchmark::DoNotOptimize(plane);
        builder.GetSequenceTracker().UpdateCurrSequence();
    }
    // kAvgIterations divides the total by the number of passes, giving allocations per plane.
    state.counters["allocs/plane"] = benchmark::Counter(
        static_cast<double>(Engine::AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}

} // namespace

static void BM_LoadBiggestShippedLevel(benchmark::State& state) { LoadText(state, BiggestShippedLevel()); }
BENCHMARK(BM_LoadBiggestShippedLevel)->Unit(benchmark::kMillisecond);

static void BM_LoadLargestAllowedLevel(benchmark::State& state) { LoadText(state, LargestAllowedLevel()); }
BENCHMARK(BM_LoadLargestAllowedLevel)->Unit(benchmark::kMillisecond);

static void BM_DealPlaneFinite(benchmark::State& state) {
    Deal(state, LoadedBuilder(LargestAllowedLevel(), false), false);
}
BENCHMARK(BM_DealPlaneFinite);

static void BM_DealPlaneEndless(benchmark::State& state) { Deal(state, LoadedBuilder(EndlessLevel(), true), false); }
BENCHMARK(BM_DealPlaneEndless);

// What laying a piece costs the builder and the piece's own copy of the plane.
static void BM_DealAndCopyPlane(benchmark::State& state) {
    // Same level and settings as BM_DealPlaneFinite, so the gap between the two results is the
    // price of the copy.
    Deal(state, LoadedBuilder(LargestAllowedLevel(), false), true);
}
BENCHMARK(BM_DealAndCopyPlane);

// Laying one track piece, as the treadmill does when a piece is recycled: the
// plane copied in, every cell's object taken from the pool, placed (coins snap
// to the ground by ray) and sent "PostInit", then the stage handed back.
// Reported per lay, with its heap allocations once warm. Two planes: the
// busiest of the shipped levels, and every cell holding a coin (the worst a
// file can ask for).
namespace {

// Searches every shipped level for the plane with the most occupied cells and keeps a copy for
// later calls. If none is found the result stays empty, and the next call searches again.
const Frostrun::Grid& BusiestShippedPlane() {
    static Frostrun::Grid busiest;
    if (!busiest.GridCells().empty()) return busiest;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(FROSTRUN_ASSET_DIR) + "/levels")) {
        auto parsed = Engine::JsonReader::Parse(ReadFile(entry.path().string()));
        // A file that does not parse is passed over and the search goes on.
        if (!parsed.value) continue;
        std::vector<Frostrun::LevelChunk> chunks;
        Frostrun::LevelFile::Read(*parsed.value, &Catalogue(), chunks, nullptr);
        // The winner is copied, because chunks is destroyed before the next file is read.
        for (const Frostrun::LevelChunk& chunk : chunks)
            for (const Frostrun::Grid& plane : chunk.mPlanes)
                if (plane.GridCells().size() > busiest.GridCells().size()) busiest = plane;
    }
    return busiest;
}

const Frostrun::Grid& EveryCellACoin() {
    static Frostrun::Grid plane = [] {
        Frostrun::Grid grid;
        grid.mName = "every cell";
        for (std::int32_t y = 0; y < Frostrun::GridConstants::mGridRowsPerPlane; ++y)
            for (std::int32_t x = 0; x < Frostrun::GridConstants::mWorldWidth; ++x) grid.AddObject("Coin", x, y);
        return grid;
    }();
    return plane;
}

// Sets up a runtime, a stocked pool and one stage piece, then times the cycle of setting the grid,
// building the stage and removing it. The stage must be removed on each pass so that the next one
// finds its objects back in the pool.
void LayPiece(benchmark::State& state, const Frostrun::Grid& plane) {
    Engine::Log::SetPrintToStderr(false);
    // The library may call a benchmark function several times and two benchmarks share this one,
    // so one known name is checked to avoid registering the components again.
    if (!Engine::ComponentRegistry::IsRegistered("RaycastAdjustPosition")) Frostrun::RegisterGameComponents();
    Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
    Frostrun::ObjectPool pool(runtime.GetScene(), &Catalogue());
    std::map<std::string, int> counts;
    // Stocks exactly what the plane uses: a plane with three coins and one tree stocks 3 and 1.
    for (const auto& cell : plane.GridCells()) ++counts[*cell.name];
    for (const auto& [name, count] : counts) pool.Stock(name, count);
    Engine::GameObject* piece = pool.GetGameObject("StageChunk", nullptr);
    auto* chunk = piece ? piece->GetComponent<Frostrun::TreadMillChunk>() : nullptr;
    if (!chunk) {
        state.SkipWithError("no StageChunk with a TreadMillChunk");
        return;
    }
    chunk->SetSources({&pool, &Catalogue(), nullptr, nullptr});
    runtime.RunFrame();
    // Runs the same cycle as the timed loop, so that first-use allocations happen before the count
    // is taken.
    for (int warm = 0; warm < 3; ++warm) {
        chunk->SetGrid(plane);
        chunk->BuildStage();
        chunk->RemoveStage();
    }
    std::uint64_t before = Engine::AllocationCounter::Count();
    std::size_t placed = 0;
    for (auto _ : state) {
        chunk->SetGrid(plane);
        chunk->BuildStage();
        // Read before RemoveStage, which hands the stage back.
        placed = chunk->Stage().size();
        chunk->RemoveStage();
    }
    state.counters["objects"] = static_cast<double>(placed);
    state.counters["allocs/lay"] = benchmark::Counter(static_cast<double>(Engine::AllocationCounter::Count() - before),
                                                      benchmark::Counter::kAvgIterations);
}

} // namespace

// The plane is found before LayPiece starts, so reading the level files is not timed.
static void BM_LayPieceBusiestShippedPlane(benchmark::State& state) { LayPiece(state, BusiestShippedPlane()); }
BENCHMARK(BM_LayPieceBusiestShippedPlane)->Unit(benchmark::kMicrosecond);

static void BM_LayPieceEveryCellACoin(benchmark::State& state) { LayPiece(state, EveryCellACoin()); }
BENCHMARK(BM_LayPieceEveryCellACoin)->Unit(benchmark::kMicrosecond);

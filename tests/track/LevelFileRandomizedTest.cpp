// Randomly built and damaged level documents: whatever a file holds, loading
// never throws, every plane is 20 rows by 31 columns with its cells on the
// board, no chunk passes 64 planes, no level 2048, and a loaded level deals.
#include <gtest/gtest.h>

#include <random>

#include "FuzzBudget.h"
#include "engine/core/Log.h"
#include "track/LevelBuilder.h"
#include "track/LevelCheck.h"
#include "track/TrackTestKit.h"

using Engine::Json;

namespace {

// Mixes numbers that fit the board with ones that do not, plus a text and a null where a number is
// expected.
Json RandomNumber(std::mt19937& rng) {
    switch (rng() % 7) {
    case 0: return static_cast<int>(rng() % 31);
    // Gives -100 to 2899, which crosses both ends of the allowed rows, 0 and 2047.
    case 1: return static_cast<int>(rng() % 3000) - 100;
    case 2: return std::uniform_real_distribution<float>(-40.0f, 2100.0f)(rng);
    // Widened to 64 bits before multiplying, so the product, up to about 4.3e15, is exact and far
    // outside the 32-bit range.
    case 3: return static_cast<std::int64_t>(rng()) * 1000000;
    case 4: return "7";
    case 5: return nullptr;
    default: return static_cast<int>(rng() % 20);
    }
}

// Each field is left out now and then, so that absent, wrong and good values meet in one chunk.
Json RandomChunk(std::mt19937& rng) {
    const char* names[] = {"Coin", "HazardLog", "FinishGate", "Dragon", "", "PickupQuestionMark"};
    Json metadata = Json::object();
    // A quarter of the chunks get no sequence. The others get 0 to 4, and one in eight of those is
    // lowered by 3, which can make it negative.
    if (rng() % 4) metadata["sequence"] = static_cast<int>(rng() % 5) - (rng() % 8 == 0 ? 3 : 0);
    if (rng() % 2) metadata["name"] = "c" + std::to_string(rng() % 100);
    if (rng() % 3 == 0) metadata["randomplacement"] = true;
    if (rng() % 3 == 0) metadata["mindistance"] = RandomNumber(rng);
    if (rng() % 3 == 0) metadata["maxdistance"] = RandomNumber(rng);
    Json grid = Json::array();
    const int objects = static_cast<int>(rng() % 40);
    for (int i = 0; i < objects; ++i) {
        Json cell = Json::object();
        if (rng() % 10) cell["object"] = names[rng() % 6];
        if (rng() % 12) cell["x"] = RandomNumber(rng);
        if (rng() % 12) cell["y"] = RandomNumber(rng);
        // About one entry in thirty is a bare number instead of an object.
        grid.push_back(rng() % 30 ? cell : Json(42));
    }
    Json chunk = Json::object();
    if (rng() % 15) chunk["metadata"] = metadata;
    if (rng() % 15) chunk["grid"] = grid;
    return chunk;
}

} // namespace

TEST(LevelFileRandomized, AnyDocumentLoadsWithinTheBoardOrFailsCleanly) {
    // Damaged documents are expected to log a lot, which would bury a real failure.
    Engine::Log::SetPrintToStderr(false);
    // A fixed seed, so a failing document comes up again on the next run.
    std::mt19937 rng(2026);
    FrostrunTest::FuzzBudget budget(300);
    const Frostrun::LevelCheck check(TrackTest::ShippedCatalogue());
    int loaded = 0, failed = 0;
    while (budget.Next()) {
        Json level = Json::array();
        // Zero chunks is possible and gives an empty array.
        const int chunks = static_cast<int>(rng() % 8);
        for (int i = 0; i < chunks; ++i) level.push_back(RandomChunk(rng));
        // Puts the whole document in the failure message, so it can be copied into a test of its
        // own.
        SCOPED_TRACE(Engine::JsonReader::Dump(level));

        Frostrun::LevelBuilder builder;
        // Taken from the same generator, so the builder's random choices repeat along with the
        // documents.
        builder.SetSeed(rng());
        builder.SetSources(nullptr, &TrackTest::ShippedCatalogue(), nullptr);
        const bool bLoaded = builder.LoadChunks(&level);
        EXPECT_EQ(bLoaded, builder.IsLevelLoaded());
        std::size_t planes = 0;
        for (const auto& [sequence, controller] : builder.LevelSegmentControllers()) {
            for (const auto& [id, segment] : controller.LevelSegments()) {
                ASSERT_FALSE(segment.mLevelChunks.empty());
                ASSERT_LE(segment.mLevelChunks.size(), 64u);
                planes += segment.mLevelChunks.size();
                for (const Frostrun::Grid& plane : segment.mLevelChunks) {
                    ASSERT_EQ(plane.NumRows(), 20);
                    ASSERT_EQ(plane.NumCols(), 31);
                    for (const Frostrun::Grid::Cell& cell : plane.GridCells()) {
                        ASSERT_GE(cell.key, 0);
                        // A cell key numbers the 20 * 31 = 620 cells of a plane, so 619 is the
                        // last one.
                        ASSERT_LT(cell.key, 20 * 31);
                        ASSERT_NE(*cell.name, "Dragon"); // unknown names never reach a plane
                    }
                }
            }
        }
        ASSERT_LE(planes, 2048u);
        if (bLoaded) {
            builder.GetSequenceTracker().SetEndless(rng() % 2 == 0);
            // Done after the mode is chosen and before the first deal.
            builder.ResetLevelSegmentControllers();
            // A level has at most 7 chunks here, so 50 deals run well past its length, and the
            // builder must still hand out a plane each time.
            for (int i = 0; i < 50; ++i) {
                ASSERT_NE(builder.GetNextLevelChunk(), nullptr);
                builder.GetSequenceTracker().UpdateCurrSequence();
            }
        } else {
            EXPECT_EQ(builder.GetNextLevelChunk(), nullptr);
        }
        // The check reads the same document without throwing, and a file that
        // fails to load always has a problem to name.
        const auto lines = check.CheckText("r.json", "r.json", Engine::JsonReader::Dump(level));
        if (!bLoaded) {
            EXPECT_FALSE(lines.empty());
        }
        (bLoaded ? loaded : failed)++;
    }
    // The documents must exercise both outcomes.
    EXPECT_GT(loaded, 0);
    // Without these two counts, a generator that had drifted to all good or all bad documents
    // would leave half of the checks above unused.
    EXPECT_GT(failed, 0);
}

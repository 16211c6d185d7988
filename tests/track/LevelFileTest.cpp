// Reading level files: the chunk format, cutting chunks into planes, and every
// input a crafted or broken file may hold, refused with its exact message.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "track/LevelBuilder.h"
#include "track/LevelFile.h"
#include "track/TrackTestKit.h"

using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using Frostrun::Grid;
using Frostrun::LevelBuilder;
using Frostrun::LevelChunk;
using Frostrun::LevelFile;
using TrackTest::Parse;

namespace {

// Goes straight to the reader, without a builder. It uses EXPECT because the ASSERT macros return
// without a value and cannot be used in a function that returns one.
std::vector<LevelChunk> ReadChunks(const std::string& text) {
    std::vector<LevelChunk> chunks;
    EXPECT_TRUE(LevelFile::Read(Parse(text), &TrackTest::ShippedCatalogue(), chunks, nullptr));
    return chunks;
}

std::vector<std::string> PlaneNames(const LevelChunk& chunk) {
    std::vector<std::string> names;
    for (const Grid& plane : chunk.mPlanes) names.push_back(plane.mName);
    return names;
}

} // namespace

// Three chunks cover the three ways a field can arrive: present, absent, and present with the
// wrong type or out of range. None of them makes the read fail.
TEST(LevelFileFormat, MetadataAndDefaults) {
    const auto chunks = ReadChunks(R"([
        {"metadata": {"name": "intro", "stageobj": "IceChunk", "sequence": 2.9, "randomplacement": true,
                      "mindistance": 120.7, "maxdistance": 300}, "grid": []},
        {"metadata": {}, "grid": []},
        {"metadata": {"name": 5, "sequence": "1", "mindistance": -40, "maxdistance": 1e12}, "grid": []}
    ])");
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].mName, "intro");
    EXPECT_EQ(chunks[0].mStageObj, "IceChunk");
    // The fraction is cut off, not rounded: 2.9 gives 2, and the 120.7 below gives 120.
    EXPECT_EQ(chunks[0].mSequence, 2);
    EXPECT_TRUE(chunks[0].mbRand);
    EXPECT_EQ(chunks[0].mMinDist, 120u);
    EXPECT_EQ(chunks[0].mMaxDist, 300u);
    // The chunk's stage name is carried over to its planes. The grid is empty, so this also relies
    // on an empty chunk still having one plane.
    EXPECT_EQ(chunks[0].mPlanes.at(0).mStageChunk, "IceChunk");

    EXPECT_EQ(chunks[1].mName, "none");
    EXPECT_EQ(chunks[1].mStageObj, "StageChunk");
    // Stands for no usable sequence number. The third chunk gets the same value for a sequence
    // given as text.
    EXPECT_EQ(chunks[1].mSequence, -1);
    EXPECT_FALSE(chunks[1].mbRand);
    EXPECT_EQ(chunks[1].mMinDist, 0u);
    EXPECT_EQ(chunks[1].mMaxDist, 0u);

    EXPECT_EQ(chunks[2].mName, "none");     // not a string
    EXPECT_EQ(chunks[2].mSequence, -1);     // not a number
    EXPECT_EQ(chunks[2].mMinDist, 0u);      // negative gives 0
    EXPECT_EQ(chunks[2].mMaxDist, 4294967295u); // held inside 32 bits
}

// An object's row picks its plane by row / 20 and its place inside it by row % 20. The chunk is as
// long as its furthest object needs, and an empty grid still gives one plane.
TEST(LevelFileFormat, CuttingIntoPlanes) {
    struct Case {
        const char* name;
        const char* grid;
        // The length is the expected number of planes. An empty entry skips the literal name
        // check, which spares the 64-plane case from spelling its names out.
        std::vector<std::string> planes;
        // The row here is counted inside the plane, not from the start of the chunk.
        int cellPlane, cellX, cellY; // a cell to find in the plane, -1 for none
        const char* object;
    };
    // Row 59 is in plane 2 at row 19, and row 1279 is in plane 63 at row 19, the very last row a
    // chunk can use. Coordinates are truncated toward zero before the bounds are checked, so -0.5
    // becomes row 0 and 30.99 stays in column 30.
    const Case cases[] = {
        {"no objects: one empty plane", "[]", {"c_0"}, -1, 0, 0, nullptr},
        {"rows 0 to 19: one plane", R"([{"object":"Coin","x":3,"y":0},{"object":"Coin","x":3,"y":19}])", {"c_0"}, 0,
         3, 19, "Coin"},
        {"row 20: a second plane, the object in its row 0", R"([{"object":"HazardLog","x":15,"y":20}])",
         {"c_0", "c_1"}, 1, 15, 0, "HazardLog"},
        {"rows 0 to 59: three planes", R"([{"object":"Coin","x":0,"y":0},{"object":"RampSmall","x":30,"y":59}])",
         {"c_0", "c_1", "c_2"}, 2, 30, 19, "RampSmall"},
        {"x 4.9 truncates to column 4", R"([{"object":"Coin","x":4.9,"y":2}])", {"c_0"}, 0, 4, 2, "Coin"},
        {"y -0.5 truncates to row 0 and is placed", R"([{"object":"Coin","x":6,"y":-0.5}])", {"c_0"}, 0, 6, 0,
         "Coin"},
        {"x 30.99 is column 30", R"([{"object":"Coin","x":30.99,"y":1}])", {"c_0"}, 0, 30, 1, "Coin"},
        {"row 1279 gives 64 planes, the most one chunk holds", R"([{"object":"Coin","x":1,"y":1279}])",
         std::vector<std::string>(64, ""), 63, 1, 19, "Coin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto chunks = ReadChunks(std::string(R"([{"metadata": {"name": "c", "sequence": 0}, "grid": )") + c.grid +
                                       "}]");
        ASSERT_EQ(chunks.size(), 1u);
        const std::vector<std::string> names = PlaneNames(chunks[0]);
        // Stops before the loop, which indexes both lists by the same number.
        ASSERT_EQ(names.size(), c.planes.size());
        for (size_t i = 0; i < names.size(); ++i) {
            if (!c.planes[i].empty()) {
                EXPECT_EQ(names[i], c.planes[i]);
            }
            // Planes are named after the chunk with their index added, counting from 0.
            EXPECT_EQ(names[i], "c_" + std::to_string(i));
            EXPECT_EQ(chunks[0].mPlanes[i].NumRows(), 20);
            EXPECT_EQ(chunks[0].mPlanes[i].NumCols(), 31);
        }
        // The first case places no object, so it has no cell to look up.
        if (c.cellPlane >= 0) {
            const std::string* found = chunks[0].mPlanes[c.cellPlane].GetGameObjectName(c.cellX, c.cellY);
            // The lookup gives a null pointer for an empty cell, so this has to hold before the
            // name is read.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(*found, c.object);
        }
    }
}

// The first object to claim a cell keeps it, so the log stays and the later coin is dropped.
// Entries with no object name, or that are not objects at all, are passed over without ending the
// read.
TEST(LevelFileFormat, UnknownObjectsAndTakenCellsAreDroppedSilently) {
    LogCapture log;
    const auto chunks = ReadChunks(R"([{"metadata": {"name": "c", "sequence": 0}, "grid": [
        {"object": "Dragon", "x": 1, "y": 1},
        {"object": "HazardLog", "x": 2, "y": 2},
        {"object": "Coin", "x": 2, "y": 2},
        {"x": 3, "y": 3},
        "Coin"
    ]}])");
    ASSERT_EQ(chunks.size(), 1u);
    const Grid& plane = chunks[0].mPlanes.at(0);
    EXPECT_EQ(plane.GridCells().size(), 1u);
    EXPECT_EQ(*plane.GetGameObjectName(2, 2), "HazardLog");
    EXPECT_EQ(plane.GetGameObjectName(1, 1), nullptr);
    // Read directly like this, the reader writes nothing to the log about what it dropped.
    EXPECT_TRUE(log.Lines().empty());
}

// Compares the pointers, not the texts: both coins must refer to one stored name, even across
// planes. Row 25 is row 5 of the second plane.
TEST(LevelFileFormat, EveryCellOfATemplateSharesOneName) {
    const auto chunks = ReadChunks(R"([{"metadata": {"sequence": 0}, "grid": [
        {"object": "Coin", "x": 1, "y": 1}, {"object": "Coin", "x": 2, "y": 25}]}])");
    ASSERT_EQ(chunks.at(0).mPlanes.size(), 2u);
    EXPECT_EQ(chunks[0].mPlanes[0].GetGameObjectName(1, 1), chunks[0].mPlanes[1].GetGameObjectName(2, 5));
}

// What the builder logs for each refused input; the good object next to it is still placed.
TEST(LevelFileRefused, EachInputWithItsExactMessage) {
    struct Case {
        const char* name;
        const char* placement;
        // Negative coordinates are logged as errors by the grid's own bounds check, the other
        // refusals as warnings that name the chunk.
        LogLevel level;
        const char* expected;
    };
    // Two row limits apply. A row past 2047 refuses that one object, while row 1280 passes that
    // test but lies in plane 64, so the chunk would need 65 planes and is skipped whole. Negative
    // values are judged after truncation, so -4.5 is reported as -4, and -1e20 is held at the
    // lowest 32-bit integer.
    const Case cases[] = {
        {"column 31", R"({"object":"Coin","x":31,"y":2})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): column outside 0-30: Coin at (31, 2))"},
        {"column far off", R"({"object":"Coin","x":4e9,"y":2})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): column outside 0-30: Coin at (4000000000, 2))"},
        {"row 2048", R"({"object":"Coin","x":3,"y":2048})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): row beyond 2047: Coin at (3, 2048))"},
        {"row 1e9", R"({"object":"Coin","x":3,"y":1e9})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): row beyond 2047: Coin at (3, 1000000000))"},
        {"x as a boolean", R"({"object":"Coin","x":true,"y":2})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): coordinate is not a finite number: Coin)"},
        {"x as text", R"({"object":"Coin","x":"3","y":2})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): coordinate is not a finite number: Coin)"},
        {"y missing", R"({"object":"Coin","x":3})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): coordinate is not a finite number: Coin)"},
        {"x null", R"({"object":"Coin","x":null,"y":2})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): coordinate is not a finite number: Coin)"},
        {"negative column", R"({"object":"Coin","x":-1,"y":2})", LogLevel::Error,
         "GridBoundsCheck: Asking for a value less than 0, given grid coords(-1, 2)"},
        {"negative row", R"({"object":"Coin","x":3,"y":-4.5})", LogLevel::Error,
         "GridBoundsCheck: Asking for a value less than 0, given grid coords(3, -4)"},
        {"huge negative row", R"({"object":"Coin","x":3,"y":-1e20})", LogLevel::Error,
         "GridBoundsCheck: Asking for a value less than 0, given grid coords(3, -2147483648)"},
        {"a chunk past 64 planes", R"({"object":"Coin","x":3,"y":1280})", LogLevel::Warning,
         R"(LoadChunk: chunk "c" (element 0): chunk holds more than 64 planes, skipped: 65 planes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelBuilder builder;
        builder.SetSources(nullptr, &TrackTest::ShippedCatalogue(), nullptr);
        // The coin at (1, 1) shows that a refusal does not take its neighbours with it. The second
        // chunk, also of sequence 0, lets the level load even in the case that skips the first
        // chunk.
        const Json level = Parse(std::string(R"([{"metadata":{"name":"c","sequence":0},"grid":[{"object":"Coin","x":1,"y":1},)") +
                                 c.placement + R"(]}, {"metadata":{"name":"d","sequence":0},"grid":[]}])");
        LogCapture log;
        EXPECT_TRUE(builder.LoadChunks(&level));
        EXPECT_TRUE(log.HasExact(c.level, c.expected));
        // One refused input must give one line, with no second message from a later stage.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Lines().front().text;
        const auto& segments = builder.LevelSegmentControllers().at(0).LevelSegments();
        // This case is told apart by its name, so renaming it in the table means changing this
        // text as well.
        const bool bChunkSkipped = std::string(c.name) == "a chunk past 64 planes";
        // Both chunks share sequence 0, so they are two segments under one controller. Losing the
        // first chunk leaves one.
        ASSERT_EQ(segments.size(), bChunkSkipped ? 1u : 2u);
        if (!bChunkSkipped) {
            const Grid& plane = segments.at(0).mLevelChunks.at(0);
            EXPECT_EQ(segments.at(0).mLevelChunks.size(), 1u); // nothing refused made it longer
            ASSERT_EQ(plane.GridCells().size(), 1u);
            EXPECT_EQ(*plane.GetGameObjectName(1, 1), "Coin");
        }
    }
}

// A broken element costs just itself: the good chunk before it still loads. The message gives the
// chunk's name when the metadata has one and falls back to the element number otherwise.
TEST(LevelFileRefused, ElementsWithoutMetadataOrGridAreSkipped) {
    struct Case {
        const char* name;
        const char* element;
        const char* expected;
    };
    const Case cases[] = {
        {"no metadata", R"({"grid": []})", "LoadChunk: element 1: element without metadata or grid, skipped"},
        {"no grid", R"({"metadata": {"name": "g", "sequence": 1}})",
         R"(LoadChunk: chunk "g" (element 1): element without metadata or grid, skipped)"},
        {"grid is an object", R"({"metadata": {"sequence": 1}, "grid": {"object": "Coin"}})",
         "LoadChunk: element 1: element without metadata or grid, skipped"},
        {"metadata is a list", R"({"metadata": [], "grid": []})",
         "LoadChunk: element 1: element without metadata or grid, skipped"},
        {"not an object", "42", "LoadChunk: element 1: element without metadata or grid, skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelBuilder builder;
        const Json level = Parse(std::string(R"([{"metadata":{"name":"s","sequence":0},"grid":[]},)") + c.element + "]");
        LogCapture log;
        EXPECT_TRUE(builder.LoadChunks(&level));
        EXPECT_TRUE(log.HasExact(LogLevel::Warning, c.expected));
        // Two of the elements ask for sequence 1, and it must not be registered when its chunk was
        // skipped.
        EXPECT_EQ(builder.GetSequenceTracker().Sequences().size(), 1u);
    }
}

TEST(LevelFileRefused, ALevelHoldsAtMost2048Planes) {
    // 33 chunks of 64 planes: the first 32 fill the level, the last is refused.
    std::vector<Json> chunks;
    // 32 * 64 is exactly 2048, so the limit itself is allowed and the 33rd chunk is the first to
    // pass it. Each chunk has its own sequence number, so the number of sequences shows how many
    // were taken.
    for (int i = 0; i < 33; ++i) chunks.push_back(TrackTest::Chunk("c" + std::to_string(i), i, 64));
    const Json level = TrackTest::Level(std::move(chunks));
    LevelBuilder builder;
    LogCapture log;
    EXPECT_TRUE(builder.LoadChunks(&level));
    EXPECT_TRUE(log.HasExact(LogLevel::Warning,
                             R"(LoadChunk: chunk "c32" (element 32): level holds more than 2048 planes, chunk skipped)"));
    EXPECT_EQ(builder.GetSequenceTracker().Sequences().size(), 32u);
    // A sequence whose sole chunk was refused must not be known to the tracker, or it could be
    // chosen with nothing to deal.
    EXPECT_FALSE(builder.GetSequenceTracker().HasSequence(32));
}

TEST(LevelFileRefused, AFloodOfBadObjectsLogsTheFirstFewAndACount) {
    std::vector<Json> grid;
    // Column 40 is off the board, while i % 20 keeps the rows inside a single plane, so the column
    // is the one reason for refusal.
    for (int i = 0; i < 1000; ++i) grid.push_back(TrackTest::Put("Coin", 40, static_cast<float>(i % 20)));
    const Json level = TrackTest::Level({TrackTest::Chunk("flood", 0, 1, std::move(grid))});
    LevelBuilder builder;
    LogCapture log;
    EXPECT_TRUE(builder.LoadChunks(&level));
    // Of the 1000 refusals, 980 are not listed, so 20 are logged one by one, and the closing count
    // makes 21 warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning), LevelBuilder::MAX_LOGGED_ISSUES + 1);
    EXPECT_TRUE(log.HasExact(LogLevel::Warning, "LoadChunk: further refused objects not listed: 980"));
}

// A crafted row far down the board must not build a grid that long.
TEST(LevelFileRefused, ARowOfABillionLoadsAsOnePlane) {
    // The second row is the largest 32-bit integer, where adding to it before the bounds check
    // would overflow. The coin at row 5 is the one that should remain.
    const Json level = Parse(R"([{"metadata":{"name":"far","sequence":0},"grid":[
        {"object":"Coin","x":3,"y":1e9},{"object":"Coin","x":3,"y":2147483647},{"object":"Coin","x":3,"y":5}]}])");
    LevelBuilder builder;
    builder.SetSources(nullptr, &TrackTest::ShippedCatalogue(), nullptr);
    LogCapture log;
    ASSERT_TRUE(builder.LoadChunks(&level));
    EXPECT_EQ(log.CountContaining("row beyond 2047"), 2);
    const auto& planes = builder.LevelSegmentControllers().at(0).LevelSegments().at(0).mLevelChunks;
    // The length must come from accepted objects alone: the far rows would otherwise ask for
    // millions of planes.
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_EQ(planes[0].GridCells().size(), 1u);
    // The tracker has to agree with the segment about the length.
    EXPECT_EQ(builder.GetSequenceTracker().GetFirstSequence().numParts, 1);
}

// A refused document must leave the builder plainly empty: the load returns false, the level does
// not count as loaded, and asking for a plane gives null instead of failing.
TEST(LevelFileRefused, DocumentsThatAreNoLevel) {
    struct Case {
        const char* name;
        const char* text; // null: no document at all
    };
    const Case cases[] = {{"null document", nullptr}, {"an object", R"({"metadata": {}, "grid": []})"},
                          {"a number", "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelBuilder builder;
        LogCapture log;
        Json document = c.text ? Parse(c.text) : Json();
        // The first case passes a null pointer, not a JSON null, so the builder has to test the
        // pointer before it looks at the document.
        EXPECT_FALSE(builder.LoadChunks(c.text ? &document : nullptr));
        EXPECT_TRUE(log.HasExact(LogLevel::Error, "LoadChunk recieved invalid JSON object"));
        EXPECT_FALSE(builder.IsLevelLoaded());
        EXPECT_EQ(builder.GetNextLevelChunk(), nullptr);
    }
}

// Names come from the level file and end up in log lines, so a line break in one must not split a
// message and a long one must not flood it.
TEST(LevelFilePrintable, NamesInMessagesAreShortAndPlain) {
    EXPECT_EQ(LevelFile::Printable("Coin"), "Coin");
    // The newline and the control byte each become one question mark, so the length stays the
    // same.
    EXPECT_EQ(LevelFile::Printable("a\nb\x01"), "a?b?");
    // The limit is 64 bytes of the name, and the dots come on top of it.
    EXPECT_EQ(LevelFile::Printable(std::string(100, 'x')), std::string(64, 'x') + "...");
    // The two bytes of the accented letter fall at positions 63 and 64, so a plain cut after 64
    // bytes would keep half a character and leave invalid UTF-8. The cut moves back to 63 instead.
    const std::string accents = std::string(63, 'x') + "\xC3\xA9" + "tail"; // é straddles the cut
    EXPECT_EQ(LevelFile::Printable(accents), std::string(63, 'x') + "...");
}

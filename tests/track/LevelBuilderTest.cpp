// The level builder: sequences in file order, segments chosen per sequence,
// planes dealt in order or at random, resuming at a checkpoint, and where a
// level's text comes from (downloaded copy, shipped file, neither).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "platform/DiskDataFolder.h"
#include "platform/RecordingHttpClient.h"
#include "platform/TempFolder.h"
#include "progression/GameMap.h"
#include "server/Server.h"
#include "track/LevelBuilder.h"
#include "track/TrackTestKit.h"

using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using Frostrun::LevelBuilder;
using Frostrun::TrackSequenceInfo;
using TrackTest::Chunk;
using TrackTest::Deal;
using TrackTest::Level;

namespace {

// Turns literals into the strings that Deal returns, so that a whole run of planes can be compared
// at once.
std::vector<std::string> Names(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// The seed is set before the load and the reset, so random choices made in either follow it. The
// reset comes last because it works on the controllers of the level just loaded. The same builder
// is returned, not a copy.
LevelBuilder& Loaded(LevelBuilder& builder, const Json& level, std::uint32_t seed = 1) {
    builder.SetSeed(seed);
    EXPECT_TRUE(builder.LoadChunks(&level));
    builder.ResetLevelSegmentControllers();
    return builder;
}

} // namespace

TEST(LevelBuilderSequences, OneEntryPerSequenceInOrderOfFirstAppearance) {
    const Json level = Level({Chunk("a", 0, 1), Chunk("b", 1, 2), Chunk("c", 1, 5), Chunk("d", 2, 3)});
    LevelBuilder builder;
    ASSERT_TRUE(builder.LoadChunks(&level));
    EXPECT_TRUE(builder.IsLevelLoaded());
    const auto& list = builder.GetSequenceTracker().Sequences();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], TrackSequenceInfo(0, 1));
    EXPECT_EQ(list[1], TrackSequenceInfo(1, 2)); // the first chunk's count, though the second is longer
    EXPECT_EQ(list[2], TrackSequenceInfo(2, 3));
    // Chunks "b" and "c" share sequence 1, so they become two segments of one controller, of which
    // one is chosen to be played.
    EXPECT_EQ(builder.LevelSegmentControllers().at(1).LevelSegments().size(), 2u);
    // Each segment keeps all of its own planes: "c" has 5, although the sequence counts only 2.
    EXPECT_EQ(builder.LevelSegmentControllers().at(1).LevelSegments().at(1).mLevelChunks.size(), 5u);
    EXPECT_EQ(builder.GetSequenceTracker().GetSequence(2), TrackSequenceInfo(2, 3));
    // An unknown number gives no value rather than a default sequence.
    EXPECT_EQ(builder.GetSequenceTracker().GetSequence(9), std::nullopt);
    EXPECT_EQ(builder.GetSequenceTracker().GetFirstSequence(), TrackSequenceInfo(0, 1));
}

TEST(LevelBuilderSequences, AFiniteLevelDealsInOrderThenRepeatsItsLastSequence) {
    const Json level = Level({Chunk("a", 0, 2), Chunk("b", 1, 3)});
    LevelBuilder builder;
    Loaded(builder, level);
    // After b_2 there is no further sequence, so the tracker stays on the last one and its segment
    // starts again from its first plane.
    EXPECT_EQ(Deal(builder, 10), Names({"a_0", "a_1", "b_0", "b_1", "b_2", "b_0", "b_1", "b_2", "b_0", "b_1"}));
    // The last sequence's count ran on to -1 and stays there.
    EXPECT_EQ(builder.GetSequenceTracker().CurrentSequence(), TrackSequenceInfo(1, -1));
}

TEST(LevelBuilderSequences, TrackerPositionsAfterEachPlane) {
    const Json level = Level({Chunk("a", 0, 2), Chunk("b", 1, 1), Chunk("c", 2, 2)});
    LevelBuilder builder;
    Loaded(builder, level);
    auto& tracker = builder.GetSequenceTracker();
    // Each entry is the state before the next update. A count of 1 moves on to the next sequence,
    // so {0, 1} is followed by {1, 1} and never by {0, 0}. Only the last sequence, with nowhere to
    // go, counts on through 0 and stops at -1.
    const std::vector<TrackSequenceInfo> expected = {{0, 2}, {0, 1}, {1, 1}, {2, 2}, {2, 1}, {2, 0}, {2, -1}, {2, -1}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("plane " + std::to_string(i));
        EXPECT_EQ(tracker.CurrentSequence(), expected[i]);
        tracker.UpdateCurrSequence();
    }
    // The counter is a place in the list and stays on the last entry, 2, however many updates
    // follow.
    EXPECT_EQ(tracker.SequenceCounter(), 2);
    // The list keeps the full counts.
    EXPECT_EQ(tracker.GetSequence(2), TrackSequenceInfo(2, 2));
}

// Sequence 0 is the second entry in the file. Play starts there and moves forward through the
// list, so the entry before it, sequence 1, is never reached and "next" repeats at the end.
TEST(LevelBuilderSequences, AStartAfterSequenceOneNeverPlaysIt) {
    const Json level = Level({Chunk("late", 1, 1), Chunk("start", 0, 1), Chunk("next", 2, 1)});
    LevelBuilder builder;
    Loaded(builder, level);
    EXPECT_EQ(Deal(builder, 4), Names({"start_0", "next_0", "next_0", "next_0"}));
}

TEST(LevelBuilderSequences, ResetToSequences) {
    const Json level = Level({Chunk("a", 0, 2), Chunk("b", 1, 3), Chunk("c", 2, 1)});
    LevelBuilder builder;
    Loaded(builder, level);
    auto& tracker = builder.GetSequenceTracker();
    struct Case {
        const char* name;
        int sequence;
        TrackSequenceInfo current;
        int counter;
    };
    // The cases run on one tracker, one after the other. The unknown number 7 therefore leaves the
    // {1, 3} of the case before, while the counter runs to 3, the length of the list.
    const Case cases[] = {{"sequence 2", 2, {2, 1}, 2}, {"sequence 1", 1, {1, 3}, 1},
                          {"unknown sequence leaves the current one", 7, {1, 3}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracker.ResetToSequence(c.sequence);
        EXPECT_EQ(tracker.CurrentSequence(), c.current);
        EXPECT_EQ(tracker.SequenceCounter(), c.counter);
    }
    // Here the count is taken as given, 2 instead of the full 3, which is what a checkpoint in the
    // middle of a sequence needs.
    tracker.ResetToSequenceAndGridPos(TrackSequenceInfo(1, 2));
    EXPECT_EQ(tracker.CurrentSequence(), TrackSequenceInfo(1, 2));
    tracker.Reset();
    EXPECT_EQ(tracker.CurrentSequence(), TrackSequenceInfo(0, 2));
    EXPECT_EQ(tracker.PrevRandomSequenceIndex(), 0);
}

TEST(LevelBuilderSequences, ResumingAtACheckpointDealsFromTheSavedPlane) {
    const Json level = Level({Chunk("a", 0, 1), Chunk("b", 1, 3), Chunk("c", 2, 1)});
    LevelBuilder builder;
    Loaded(builder, level);
    const TrackSequenceInfo saved(1, 2); // sequence 1 with 2 planes left
    builder.GetSequenceTracker().ResetToSequenceAndGridPos(saved);
    // The reset rewinds the segments to their start, so it has to come before the saved position
    // is set.
    builder.ResetLevelSegmentControllers();
    builder.SetLevelSegmentControllerPosition(saved);
    // The position is the full count less the planes left: 3 - 2 = 1, so play resumes at b_1.
    EXPECT_EQ(builder.LevelSegmentControllers().at(1).Position(), 1);
    EXPECT_EQ(Deal(builder, 3), Names({"b_1", "b_2", "c_0"}));
}

// Three planes less seven left would be position -4, which no segment has. The segment then begins
// at plane 0 rather than reading outside its list.
TEST(LevelBuilderSequences, AStalePositionStartsTheSegmentOver) {
    const Json level = Level({Chunk("a", 0, 1), Chunk("b", 1, 3)});
    LevelBuilder builder;
    Loaded(builder, level);
    const TrackSequenceInfo saved(1, 7); // more planes left than the sequence has
    builder.GetSequenceTracker().ResetToSequenceAndGridPos(saved);
    builder.SetLevelSegmentControllerPosition(saved);
    EXPECT_EQ(Deal(builder, 2), Names({"b_0", "b_1"}));
}

TEST(LevelBuilderSegments, ASingleSegmentIsAlwaysChosen) {
    const Json level = Level({Chunk("only", 0, 2)});
    // Several seeds are tried, since a single one could land on the right segment by luck.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        LevelBuilder builder;
        Loaded(builder, level, seed);
        EXPECT_EQ(builder.LevelSegmentControllers().at(0).CurrentSegmentId(), 0u);
        EXPECT_EQ(Deal(builder, 2), Names({"only_0", "only_1"}));
    }
}

TEST(LevelBuilderSegments, SeveralSegmentsAreChosenByTheSeededSource) {
    const Json level = Level({Chunk("s", 0, 1), Chunk("x", 1, 1), Chunk("y", 1, 1), Chunk("z", 1, 1)});
    std::map<std::string, int> firstChoices;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        LevelBuilder builder;
        Loaded(builder, level, seed);
        // The first plane is s_0 for every seed; the second one shows which segment of sequence 1
        // was chosen.
        auto names = Deal(builder, 2);
        // Counted under the plane's name, so "y_0" stands for a run that chose segment "y".
        firstChoices[names[1]]++;
        // The same seed replays the same choice.
        LevelBuilder again;
        Loaded(again, level, seed);
        // Compared with a second builder that shares nothing with the first but the level and the
        // seed.
        EXPECT_EQ(Deal(again, 2), names);
    }
    // Segment 0 is avoided by the first choice unless six draws in a row hit it.
    EXPECT_GT(firstChoices["y_0"], 60);
    EXPECT_GT(firstChoices["z_0"], 60);
    // With even draws, six in a row hit segment 0 about once in 729 times, so in 200 seeds it
    // should hardly occur. The other two then share the rest at about 100 each, well above their
    // bound of 60.
    EXPECT_LT(firstChoices["x_0"], 10);
    EXPECT_EQ(firstChoices["x_0"] + firstChoices["y_0"] + firstChoices["z_0"], 200);
}

TEST(LevelBuilderSegments, ARandomChunkMayDealAPlaneTwiceInARow) {
    const Json level = Level({Chunk("r", 0, 3, {}, Json{{"randomplacement", true}})});
    LevelBuilder builder;
    Loaded(builder, level, 11);
    const auto names = Deal(builder, 200);
    bool bRepeat = false;
    std::map<std::string, int> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        seen[names[i]]++;
        // Dealing three planes in turn never gives the same one twice running, so a single repeat
        // proves that the planes are drawn at random.
        if (i > 0 && names[i] == names[i - 1]) bRepeat = true;
    }
    EXPECT_TRUE(bRepeat);
    // All three planes must come up, which rules out a draw that is stuck on one of them.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(builder.LevelSegmentControllers().at(0).Position(), 0); // not used by random chunks
}

TEST(LevelBuilderLoad, ALevelWithoutSequenceZeroIsAFailedLoad) {
    const Json level = Level({Chunk("a", 1, 2), Chunk("b", 2, 1)});
    LevelBuilder builder;
    LogCapture log;
    EXPECT_FALSE(builder.LoadChunks(&level));
    EXPECT_TRUE(log.HasExact(LogLevel::Error, "LoadChunks: level has no sequence 0 with a plane"));
    EXPECT_FALSE(builder.IsLevelLoaded());
    // A failed load leaves no half-built level behind: asking for a plane gives null, and the list
    // of sequences is empty.
    EXPECT_EQ(builder.GetNextLevelChunk(), nullptr);
    EXPECT_TRUE(builder.GetSequenceTracker().Sequences().empty());
}

// The text is a valid array, but with no chunk in it there is no sequence 0 to start from.
TEST(LevelBuilderLoad, AnEmptyArrayIsAFailedLoad) {
    const Json level = Json::array();
    LevelBuilder builder;
    EXPECT_FALSE(builder.LoadChunks(&level));
    EXPECT_FALSE(builder.IsLevelLoaded());
}

TEST(LevelBuilderLoad, ANewLoadReplacesTheOldLevel) {
    const Json first = Level({Chunk("a", 0, 1), Chunk("b", 1, 1)});
    const Json second = Level({Chunk("n", 0, 2)});
    LevelBuilder builder;
    Loaded(builder, first);
    Loaded(builder, second);
    EXPECT_EQ(builder.GetSequenceTracker().Sequences().size(), 1u);
    // The first level had a sequence 1 and the second has none. A controller left over from the
    // old level would still be found here.
    EXPECT_EQ(builder.LevelSegmentControllers().count(1), 0u);
    EXPECT_EQ(Deal(builder, 3), Names({"n_0", "n_1", "n_0"}));
}

TEST(LevelBuilderLoad, FileNamesStayInsideTheLevelsFolder) {
    struct Case {
        const char* name;
        // A std::string because one case contains a NUL byte, at which a C string would end. The
        // length of 8 given there counts "a", the NUL and "b.json".
        std::string file;
        bool bSafe;
    };
    const Case cases[] = {
        {"plain", "frostpine_01.json", true},
        {"sub-folder", "extra/frostpine_01.json", true},
        {"parent", "../data/worlds.json", false},
        {"parent inside", "a/../../x.json", false},
        {"absolute", "/etc/passwd", false},
        {"backslash", "..\\x.json", false},
        {"backslash alone", "a\\b.json", false},
        {"drive", "C:x.json", false},
        {"empty", "", false},
        {"NUL byte", std::string("a\0b.json", 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The check looks only at the name, so it needs neither a builder nor a file on disk.
        EXPECT_EQ(LevelBuilder::IsSafeLevelFileName(c.file), c.bSafe);
    }
}

// A game-data cache in a temporary data folder, the shipped levels of the
// asset folder and a world map built per test.
class LevelSources : public ::testing::Test {
protected:
    // The data folder comes first because the server is built on it. The level lookup reads the
    // files map only when it is called, so a test can fill the map after SetUp. A pair that is not
    // in the map gives no entry, as for a level the world map does not know.
    void SetUp() override {
        data = std::make_unique<Frostrun::Platform::DiskDataFolder>(folder / "data");
        server = std::make_unique<VelmoraServer::Server>(*data, http);
        builder.SetSources(
            [this](std::int32_t world, std::int32_t level) -> std::optional<Frostrun::LevelFileEntry> {
                auto it = files.find({world, level});
                if (it == files.end()) return std::nullopt;
                // The second value says whether the level is endless, which none of these levels
                // is.
                return Frostrun::LevelFileEntry{it->second, false};
            },
            &TrackTest::ShippedCatalogue(), server.get());
    }
    // The asset root is shared by the whole process, so a test that moved it must not leave it
    // pointing into a deleted folder.
    void TearDown() override { Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR); }

    // Puts a file where the builder looks for downloaded levels, without any request being made. A
    // second call with the same name replaces the first text.
    void Download(const std::string& name, const std::string& text) {
        ASSERT_TRUE(data->WriteAtomic("gamedata/levels/" + name, text));
    }
    // An asset folder of our own, for shipped files that are broken on purpose.
    void ShipInOwnAssets(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder / "assets/levels");
        folder.WriteRaw("assets/levels/" + name, text);
        // From here on only the files written into this folder count as shipped, until TearDown
        // restores the real root.
        Engine::Resources::SetRoot(folder / "assets");
    }
    // Rewinds the segments before dealing. With no level loaded it returns "<null>", so a mismatch
    // shows up as a readable comparison and not as a crash.
    std::string FirstPlane() {
        builder.ResetLevelSegmentControllers();
        const Frostrun::Grid* plane = builder.GetNextLevelChunk();
        return plane ? plane->mName : "<null>";
    }

    // Declared first and therefore destroyed last, after the data folder and the server that use
    // files inside it.
    FrostrunTest::TempFolder folder;
    FrostrunTest::RecordingHttpClient http; // nothing is downloaded here
    std::unique_ptr<Frostrun::Platform::DataFolder> data;
    std::unique_ptr<VelmoraServer::Server> server;
    std::map<std::pair<int, int>, std::string> files;
    LevelBuilder builder;
};

// About the smallest text that loads: one chunk in sequence 0 with an empty grid, which still
// yields one plane, named "downloaded_0".
const char* DOWNLOADED_LEVEL = R"([{"metadata": {"name": "downloaded", "sequence": 0}, "grid": []}])";

TEST_F(LevelSources, TheShippedLevelWhenNothingIsDownloaded) {
    files[{1, 1}] = "tutorial.json";
    EXPECT_TRUE(builder.LoadLevel(1, 1));
    // The run-in's name comes from the shipped tutorial, so it tells which of the two sources was
    // read.
    EXPECT_EQ(FirstPlane(), "tut_runin_0");
}

TEST_F(LevelSources, ADownloadedLevelComesBeforeTheShippedOne) {
    files[{1, 1}] = "tutorial.json";
    Download("tutorial.json", DOWNLOADED_LEVEL);
    EXPECT_TRUE(builder.LoadLevel(1, 1));
    EXPECT_EQ(FirstPlane(), "downloaded_0");
    // GetLevel hands back the text itself, unchanged, and follows the same order of sources as
    // LoadLevel.
    EXPECT_EQ(builder.GetLevel(1, 1), DOWNLOADED_LEVEL);
}

TEST_F(LevelSources, AnUnusableDownloadFallsBackToTheShippedLevel) {
    struct Case {
        const char* name;
        const char* text;
        const char* logged;
    };
    // The three texts fail at different stages: the parser, the search for sequence 0 and the
    // check that the level is an array. Each must lead to the shipped file.
    const Case cases[] = {
        {"does not parse", "[{\"metadata\": ", "LoadLevel: level does not parse: gamedata/levels/tutorial.json: "},
        {"no sequence 0", R"([{"metadata": {"name": "x", "sequence": 3}, "grid": []}])",
         "LoadChunks: level has no sequence 0 with a plane"},
        {"not an array", R"({"metadata": {}})", "LoadChunk recieved invalid JSON object"},
    };
    files[{1, 1}] = "tutorial.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Download("tutorial.json", c.text);
        LogCapture log;
        EXPECT_TRUE(builder.LoadLevel(1, 1));
        // Only part of the line is compared, because the parser's own message follows the file
        // name in the first case.
        EXPECT_TRUE(log.Contains(c.logged));
        // The cause is logged first, and this warning then says that the builder has moved on to
        // its second source.
        EXPECT_TRUE(log.HasExact(LogLevel::Warning,
                                 "LoadLevel: downloaded level is not usable, trying the shipped one: "
                                 "gamedata/levels/tutorial.json"));
        EXPECT_TRUE(builder.IsLevelLoaded());
        EXPECT_EQ(FirstPlane(), "tut_runin_0");
    }
}

TEST_F(LevelSources, ABrokenShippedLevelFailsCleanly) {
    struct Case {
        const char* name;
        const char* shipped; // null: no shipped file
        const char* download; // null: none
    };
    const Case cases[] = {
        {"shipped does not parse", "[[", nullptr},
        {"shipped has no sequence 0", R"([{"metadata": {"sequence": 1}, "grid": []}])", nullptr},
        {"shipped empty", "", nullptr},
        {"neither parses", "[[", "{{"},
        {"neither exists", nullptr, nullptr},
    };
    files[{2, 5}] = "broken.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied and made again for each case, so the broken file of the case
        // before cannot stand in for a missing one.
        std::filesystem::remove_all(folder / "assets");
        std::filesystem::create_directories(folder / "assets");
        Engine::Resources::SetRoot(folder / "assets");
        if (c.shipped) ShipInOwnAssets("broken.json", c.shipped);
        // Removes the download of the case before, which the last case, with neither file, depends
        // on.
        data->Delete("gamedata/levels/broken.json");
        if (c.download) Download("broken.json", c.download);
        // A level loaded before must not survive a failed load.
        const Json good = Level({Chunk("old", 0, 1)});
        // A good level is loaded first, so that the checks below can tell a cleared builder from
        // one that never held anything.
        ASSERT_TRUE(builder.LoadChunks(&good));
        LogCapture log;
        EXPECT_FALSE(builder.LoadLevel(2, 5));
        // Whatever went wrong, in either source, the last word is this one error with the bare
        // file name.
        EXPECT_TRUE(log.HasExact(LogLevel::Error, "LoadLevel could not load level file broken.json"));
        EXPECT_FALSE(builder.IsLevelLoaded());
        EXPECT_EQ(builder.GetNextLevelChunk(), nullptr);
    }
}

TEST_F(LevelSources, UnknownLevelsAndUnsafeNamesAreRefused) {
    // One name climbs out of the levels folder and the other is absolute. Both are refused by
    // their form, before any file is opened.
    files[{1, 9}] = "../data/worlds.json";
    files[{1, 8}] = "/tmp/level.json";
    LogCapture log;
    EXPECT_FALSE(builder.LoadLevel(1, 9));
    EXPECT_TRUE(log.HasExact(LogLevel::Error, "LoadLevel refused level file name \"../data/worlds.json\""));
    EXPECT_FALSE(builder.LoadLevel(1, 8));
    EXPECT_TRUE(log.HasExact(LogLevel::Error, "LoadLevel refused level file name \"/tmp/level.json\""));
    // No entry exists for 4:4, so the lookup itself fails and no file name is ever judged.
    EXPECT_FALSE(builder.LoadLevel(4, 4));
    EXPECT_TRUE(log.HasExact(LogLevel::Error, "LoadLevel found no level 4:4 in the world map"));
    // GetLevel applies the same refusal and answers with empty text.
    EXPECT_EQ(builder.GetLevel(1, 9), "");
    EXPECT_FALSE(log.Contains("Resources could not read")); // nothing was looked for outside
}

// The shipped world map names the shipped level files.
TEST(LevelBuilderWorldMap, ShippedLevelsLoadByWorldAndLevel) {
    // Declared before the builder and so destroyed after it, because the lookup handed to the
    // builder keeps a reference to this map.
    Frostrun::GameMap gameMap;
    const Json worlds = TrackTest::Parse(TrackTest::ReadAsset("data/worlds.json"));
    gameMap.LoadWorlds(&worlds);
    LevelBuilder builder;
    // The same kind of lookup as in the fixture, but answered by the real world map. The null
    // server at the end leaves the shipped files as the only source.
    builder.SetSources(
        [&gameMap](std::int32_t world, std::int32_t level) -> std::optional<Frostrun::LevelFileEntry> {
            const Frostrun::LevelInfo* info = gameMap.GetLevel(world, level);
            if (!info) return std::nullopt;
            return Frostrun::LevelFileEntry{info->LevelFilename(), info->Endless()};
        },
        &TrackTest::ShippedCatalogue(), nullptr);
    struct Case {
        const char* name;
        int world, level;
        const char* firstPlane;
    };
    const Case cases[] = {{"tutorial", 1, 1, "tut_runin_0"}, {"first tracks", 1, 2, "fp01_runin_0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ASSERT_TRUE(builder.LoadLevel(c.world, c.level));
        // The shipped levels must load without a single warning, not merely load.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
        EXPECT_FALSE(builder.GetSequenceTracker().IsEndless());
        builder.ResetLevelSegmentControllers();
        ASSERT_NE(builder.GetNextLevelChunk(), nullptr);
        // One plane has been dealt, so a restart must take back both parts: the tracker says which
        // sequence is playing, and the controllers hold the place inside its segment.
        builder.GetSequenceTracker().ResetToSequence(0);
        builder.ResetLevelSegmentControllers();
        // The level must open with its run-in again after the restart, which also ties the level
        // number to the right file.
        EXPECT_EQ(builder.GetNextLevelChunk()->mName, c.firstPlane);
    }
}

// Endless levels: the next sequence is picked at random among those whose
// distance window holds the run distance, never the run-in, not the last pick
// again when there is a choice, the latest windows once every window is passed.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "track/LevelBuilder.h"
#include "track/TrackTestKit.h"

using Engine::Json;
using Engine::LogCapture;
using Engine::LogLevel;
using Frostrun::LevelBuilder;
using Frostrun::SequenceTracker;
using TrackTest::Chunk;
using TrackTest::Level;

namespace {

// Both ends belong to the window: at distance 300 a window of 0 to 300 still qualifies.
Json Window(std::uint32_t low, std::uint32_t high) { return Json{{"mindistance", low}, {"maxdistance", high}}; }

// Has to match the logged text character for character, because one test looks for it with
// HasExact.
constexpr const char* NO_CANDIDATES =
    "GetRandomSequenceNoDuplicate() called, trackSeqIndices has 0 entries. Failed to get next sequence.";

// An endless builder whose run distance the test sets.
class EndlessRun : public ::testing::Test {
protected:
    // The distance is handed over as a function that reads the fixture's field, so a test can
    // change it between picks without loading again. The seed is set before anything is loaded or
    // reset. When the load fails, the ASSERT leaves this helper before the tracker is made
    // endless.
    void Load(const Json& level, std::uint32_t seed = 7) {
        builder.SetSeed(seed);
        builder.SetDistanceSource([this] { return distance; });
        ASSERT_TRUE(builder.LoadChunks(&level));
        builder.GetSequenceTracker().SetEndless(true);
        builder.ResetLevelSegmentControllers();
    }
    // Runs planes until the tracker has picked `picks` sequences; returns their numbers.
    std::vector<int> Picks(int picks) {
        std::vector<int> numbers;
        SequenceTracker& tracker = builder.GetSequenceTracker();
        while (static_cast<int>(numbers.size()) < picks) {
            // numParts is the number of planes left, this one included, so it must be read before
            // the update. A run-in of two planes reads 2, then 1, and the update after the 1 makes
            // the pick.
            const int before = tracker.CurrentSequence().numParts;
            EXPECT_NE(builder.GetNextLevelChunk(), nullptr);
            // Dealing a plane does not move the tracker on; this separate call does.
            tracker.UpdateCurrSequence();
            // After the update the current sequence is the new pick. The sequence that was running
            // when Picks was called is played out but not recorded.
            if (before == 1) numbers.push_back(tracker.CurrentSequence().mSequenceIndex);
        }
        return numbers;
    }

    LevelBuilder builder;
    float distance = 0;
};

// Sequences 0 (run-in), 1 and 2 (0-300), 3 (250-1000).
Json TieredLevel() {
    // The windows overlap from 250 to 300, where all three sequences qualify. At 100 only 1 and 2
    // do, at 600 only 3, and beyond 1000 none.
    return Level({Chunk("runin", 0, 2), Chunk("easyA", 1, 2, {}, Window(0, 300)), Chunk("easyB", 2, 1, {}, Window(0, 300)),
                  Chunk("hard", 3, 3, {}, Window(250, 1000))});
}

} // namespace

// The cases share one tracker and follow on from each other without a new load, as a run does when
// its distance grows.
TEST_F(EndlessRun, PicksStayInsideTheirWindowOverManyPasses) {
    Load(TieredLevel(), 12345);
    struct Case {
        const char* name;
        float distance;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {"early", 100, {1, 2}},
        {"overlap", 280, {1, 2, 3}},
        {"window edge 300", 300, {1, 2, 3}},
        {"only the hard tier", 600, {3}},
        {"past every window: the latest", 1200, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the picks, so that even the first one recorded sees the new distance,
        // although the sequence still running was chosen at the old one.
        distance = c.distance;
        std::map<int, int> seen;
        // Taken from the tracker so that the ban on repeats is also tested across the change from
        // one case to the next.
        int previous = builder.GetSequenceTracker().PrevRandomSequenceIndex();
        for (int pick : Picks(400)) {
            EXPECT_TRUE(c.allowed.count(pick)) << pick;
            EXPECT_NE(pick, 0); // the run-in is never picked again
            // With a single candidate a repeat is the only possible result, so it is allowed
            // there.
            if (c.allowed.size() > 1) {
                EXPECT_NE(pick, previous) << "picked twice in a row";
            }
            previous = pick;
            seen[pick]++;
        }
        // Each pick was already checked against the allowed set, so equal sizes mean equal sets.
        EXPECT_EQ(seen.size(), c.allowed.size()); // every candidate comes up
    }
}

TEST_F(EndlessRun, TheSameSeedReplaysTheSamePicks) {
    Load(TieredLevel(), 99);
    distance = 280;
    const std::vector<int> first = Picks(50);
    for (std::uint32_t seed : {99u, 100u}) {
        SCOPED_TRACE(seed);
        // Also sets the last pick back to 0. Left over from the first run, it would bar one
        // candidate and could change the replay under the same seed.
        builder.GetSequenceTracker().Reset();
        Load(TieredLevel(), seed);
        const std::vector<int> replay = Picks(50);
        // Seed 100 is the counter-check: if the picks ignored the seed, the first half of this
        // test would pass as well.
        if (seed == 99u) EXPECT_EQ(replay, first);
        else EXPECT_NE(replay, first);
    }
}

TEST_F(EndlessRun, APickedSequenceComesWithItsFullCountAndItsSegmentCarriesOn) {
    Load(Level({Chunk("runin", 0, 1), Chunk("only", 1, 3, {}, Window(0, 100))}));
    distance = 50;
    std::vector<std::string> names = TrackTest::Deal(builder, 8);
    // Eight planes are one of the run-in, two full passes of three and the start of a third pass.
    // The sequence must get its count of 3 back on each pick, and its segment must start again at
    // only_0.
    EXPECT_EQ(names, (std::vector<std::string>{"runin_0", "only_0", "only_1", "only_2", "only_0", "only_1", "only_2",
                                               "only_0"}));
    EXPECT_EQ(builder.GetSequenceTracker().CurrentSequence().mSequenceIndex, 1);
}

// Sequence 1 has two chunks, and the window of the first, 500 to 600, stands for the whole
// sequence. At distance 50 the second chunk's window is therefore ignored and only the filler
// qualifies.
TEST_F(EndlessRun, OnlyTheFirstChunksWindowCounts) {
    Load(Level({Chunk("runin", 0, 1), Chunk("later", 1, 1, {}, Window(500, 600)), Chunk("alt", 1, 1, {}, Window(0, 100)),
                Chunk("filler", 2, 1, {}, Window(0, 2000))}));
    std::vector<std::int32_t> candidates;
    const SequenceTracker& tracker = builder.GetSequenceTracker();
    struct Case {
        const char* name;
        std::int64_t distance;
        std::vector<std::int32_t> positions;
    };
    const Case cases[] = {{"inside the second chunk's window only", 50, {2}},
                          {"inside the first chunk's window", 550, {1, 2}},
                          {"negative distance qualifies nowhere", -5, {}},
                          {"beyond every window", 5000, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result replaces what the list held: the case after the one that finds two positions
        // expects an empty list.
        tracker.GetSequenceIndexByDistance(c.distance, candidates);
        EXPECT_EQ(candidates, c.positions);
    }
    tracker.GetLastSequences(candidates);
    // The latest window is the one that ends last: the filler's 2000 beats 600, although the
    // filler begins earlier.
    EXPECT_EQ(candidates, (std::vector<std::int32_t>{2}));
}

// The chunks state no window and count as ending at zero, so none holds distance 40. All three
// then tie for the latest, and the fallback has to choose among them and still leave out the
// run-in.
TEST_F(EndlessRun, WindowsOfZeroLeaveEverythingToTheFallback) {
    Load(Level({Chunk("runin", 0, 1), Chunk("a", 1, 1), Chunk("b", 2, 1), Chunk("c", 3, 1)}));
    distance = 40;
    std::set<int> seen;
    for (int pick : Picks(200)) seen.insert(pick);
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(EndlessRun, OfTwoCandidatesTheOneNotPickedLastIsReturned) {
    Load(TieredLevel());
    SequenceTracker& tracker = builder.GetSequenceTracker();
    distance = 100; // sequences 1 and 2
    int previous = tracker.GetRandomSequence().mSequenceIndex;
    for (int i = 0; i < 100; ++i) {
        const int picked = tracker.GetRandomSequence().mSequenceIndex;
        // With two candidates and the last one barred, nothing is left to chance, so the picks
        // must alternate between 1 and 2.
        EXPECT_EQ(picked, previous == 1 ? 2 : 1);
        EXPECT_EQ(tracker.PrevRandomSequenceIndex(), picked);
        previous = picked;
    }
    // A single candidate is returned even when it was the last pick.
    const std::vector<std::int32_t> one = {3};
    EXPECT_EQ(tracker.GetRandomSequenceNoDuplicate(one), 3);
}

// The run-in is the only sequence and is never a candidate, so each pick fails and the run-in is
// played again.
TEST_F(EndlessRun, NoCandidatesIsLoggedOncePerRunAndTheRunInRepeats) {
    Load(Level({Chunk("runin", 0, 2)}));
    distance = 10;
    LogCapture log;
    EXPECT_EQ(TrackTest::Deal(builder, 9),
              (std::vector<std::string>{"runin_0", "runin_1", "runin_0", "runin_1", "runin_0", "runin_1", "runin_0",
                                        "runin_1", "runin_0"}));
    // The nine planes reach the end of the two-plane run-in four times, yet the error is logged
    // only once.
    EXPECT_EQ(log.CountContaining(NO_CANDIDATES), 1);
    EXPECT_TRUE(log.HasExact(LogLevel::Error, NO_CANDIDATES));
    // A continue is the same run.
    builder.GetSequenceTracker().ResetToSequenceAndGridPos({0, 1});
    TrackTest::Deal(builder, 6);
    EXPECT_EQ(log.CountContaining(NO_CANDIDATES), 1);
    // A restart is a new run: said once more.
    builder.GetSequenceTracker().ResetToSequence(0);
    TrackTest::Deal(builder, 6);
    // One capture spans the whole test, so 2 means one message from each of the two runs.
    EXPECT_EQ(log.CountContaining(NO_CANDIDATES), 2);
}

TEST_F(EndlessRun, PrevPickSurvivesARestartButNotAReset) {
    Load(TieredLevel());
    distance = 100;
    Picks(3);
    const int last = builder.GetSequenceTracker().PrevRandomSequenceIndex();
    // If the last pick were 0 here, the check after the reset could not tell a cleared value from
    // a kept one.
    EXPECT_NE(last, 0);
    builder.GetSequenceTracker().ResetToSequence(0);
    EXPECT_EQ(builder.GetSequenceTracker().PrevRandomSequenceIndex(), last);
    builder.GetSequenceTracker().Reset();
    EXPECT_EQ(builder.GetSequenceTracker().PrevRandomSequenceIndex(), 0);
}

TEST_F(EndlessRun, ADistanceThatIsNoNumberUsesTheLatestWindows) {
    Load(TieredLevel());
    distance = std::numeric_limits<float>::quiet_NaN();
    // No window can hold such a distance, so each pick takes the fallback, just as at 1200:
    // sequence 3, whose window ends last.
    for (int pick : Picks(20)) EXPECT_EQ(pick, 3);
}

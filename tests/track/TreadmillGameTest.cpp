// The treadmill in the game scene: pausing, checkpoints committing the run's
// metrics, and the real binary scrolling the tutorial to its finish plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "app/GameSceneFixture.h"
#include "app/LevelStart.h"
#include "integration/HeadlessGame.h"
#include "engine/physics/Collider.h"
#include "run/GameMetrics.h"
#include "run/Waypoint.h"
#include "track/InfiniteTreadmill.h"
#include "track/LevelBuilder.h"
#include "track/LevelFile.h"
#include "track/TrackTestKit.h"

namespace {

using Frostrun::GameMetrics;
using Frostrun::InfiniteTreadmill;

// Runs the game scene inside the test process, so a test can set the treadmill's fields directly
// and advance the game frame by frame.
class TreadmillInGame : public FrostrunTest::GameScene {
protected:
    // Boots the game, waits for its data and starts level 1 of world 1. The checks are EXPECTs
    // because ASSERT cannot be used in a function that returns a value; callers therefore test the
    // returned pointer themselves.
    InfiniteTreadmill* StartTutorial() {
        Boot();
        // The level is started only after a data load has been counted. The limit of 600 steps
        // turns a load that never finishes into a failed check instead of a hang.
        for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
        EXPECT_GT(app->DataLoadCount(), 0);
        EXPECT_TRUE(Frostrun::StartLevel(*app, 1, 1).bOk);
        return app->Treadmill();
    }
};

TEST_F(TreadmillInGame, PausedCourseStandsStillWithZeroDelta) {
    InfiniteTreadmill* treadmill = StartTutorial();
    ASSERT_NE(treadmill, nullptr);
    EXPECT_FLOAT_EQ(treadmill->MaxSpeed, 16.0f) << "the tutorial's maxspeed";
    treadmill->CurrentSpeed = 20.0f;
    Step(2);
    // The course moves toward negative z while the rider stays in place, so a moving treadmill has
    // a negative delta.
    EXPECT_LT(treadmill->DeltaTreadmillPosition.z, 0.0f);
    app->PauseGame(true);
    // Taken after the pause with no step in between, so it is the exact position the piece must
    // keep for the next ten steps.
    const float before = treadmill->Treadmill()->Child(0)->GetTransform().Position().z;
    Step(10);
    EXPECT_FLOAT_EQ(treadmill->Treadmill()->Child(0)->GetTransform().Position().z, before);
    // The delta has to be cleared as well as the movement stopped, otherwise whatever reads it
    // during a pause would see the last frame's motion.
    EXPECT_EQ(treadmill->DeltaTreadmillPosition, Engine::Vec3());
    app->PauseGame(false);
    Step(2);
    // The speed is not set again after the pause, so the course has to pick up its movement by
    // itself.
    EXPECT_LT(treadmill->Treadmill()->Child(0)->GetTransform().Position().z, before);
}

// Enters the same checkpoint twice with different coin counts and reads which of them reached the
// MAIN container. Both cases run on the loaded tutorial, with only the endless flag switched.
TEST_F(TreadmillInGame, CheckpointSavesOnceOnAFiniteLevelEveryTimeOnAnEndlessOne) {
    struct Case {
        const char* name;
        bool bEndless;
        int expectedCoinsAfterSecondEntry;
    };
    const Case cases[] = {{"finite", false, 5}, {"endless", true, 7}};
    InfiniteTreadmill* treadmill = StartTutorial();
    ASSERT_NE(treadmill, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a current waypoint behind; clearing it makes the second case begin
        // without one.
        treadmill->ClearCurrWaypoint();
        app->LevelBuilder()->GetSequenceTracker().SetEndless(c.bEndless);
        Frostrun::TreadMillChunk* piece = treadmill->Treadmill()->Child(1)->GetComponent<Frostrun::TreadMillChunk>();
        Engine::GameObject* checkpoint = piece->AddObjectToStage("Checkpoint", {0, 0, 0});
        ASSERT_NE(checkpoint, nullptr);
        Frostrun::Waypoint* waypoint = checkpoint->GetComponentInChildren<Frostrun::Waypoint>();
        ASSERT_NE(waypoint, nullptr);
        Engine::Collider* trigger = checkpoint->GetComponentInChildren<Engine::Collider>();
        ASSERT_NE(trigger, nullptr);

        GameMetrics& metrics = *app->Metrics();
        // MAIN starts at 0 and WAYPOINT at 5, so a 5 in MAIN after the first entry can only have
        // come from the commit.
        metrics.SetValue(GameMetrics::MetricContainer::MAIN, "Coins", 0);
        metrics.SetValue(GameMetrics::MetricContainer::WAYPOINT, "Coins", 5);
        // The callback is called by hand, so the test does not depend on moving the rider through
        // the trigger.
        waypoint->OnTriggerEnter(*trigger);
        ASSERT_TRUE(treadmill->CurrWaypoint().has_value());
        EXPECT_EQ(*treadmill->CurrWaypoint(), piece->SequencePosition);
        EXPECT_EQ(metrics.GetValue<int>(GameMetrics::MetricContainer::MAIN, "Coins"), 5);

        // A different count shows whether the second entry commits again: a finite level keeps the
        // 5, an endless one takes over the 7.
        metrics.SetValue(GameMetrics::MetricContainer::WAYPOINT, "Coins", 7);
        waypoint->OnTriggerEnter(*trigger);
        EXPECT_EQ(metrics.GetValue<int>(GameMetrics::MetricContainer::MAIN, "Coins"), c.expectedCoinsAfterSecondEntry);
        // No frame passes between the cases, so the next one uses this same piece and must not
        // find the old checkpoint on it.
        piece->RemoveGameObject(checkpoint);
    }
}

// The planes of a finite level in the order the builder deals them (the shipped
// levels have one segment per sequence), up to its finish plane.
std::vector<std::string> PlanesUpToFinish(const std::string& levelFile, std::string& finishPlane) {
    // The sorted list below points into this document, so it has to stay alive until the names are
    // copied out.
    Engine::Json level = TrackTest::Parse(TrackTest::ReadAsset("levels/" + levelFile));
    std::vector<std::pair<int, const Engine::Json*>> chunks;
    for (const Engine::Json& chunk : level) chunks.emplace_back(chunk["metadata"]["sequence"].get<int>(), &chunk);
    // Sorted by sequence alone. The stable sort keeps chunks of equal sequence in file order.
    std::stable_sort(chunks.begin(), chunks.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> planes;
    for (auto& [sequence, chunk] : chunks) {
        // Starting at 20 gives a chunk with an empty grid one plane. Rows count from 0, so a cell
        // at y 40 needs 41 rows.
        int rows = 20;
        for (const Engine::Json& cell : (*chunk)["grid"]) {
            rows = std::max(rows, cell["y"].get<int>() + 1);
            // The plane index is y divided by 20, rounded down: a gate at y 65 in a chunk named A
            // gives "A_3". Without a gate the caller's string is left as it was, which is why the
            // caller checks that it is not empty.
            if (cell["object"] == "FinishGate")
                finishPlane = (*chunk)["metadata"]["name"].get<std::string>() + "_" +
                              std::to_string(cell["y"].get<int>() / 20);
        }
        // Rounds up to whole planes: 40 rows give 59 / 20 = 2, and 41 rows give 60 / 20 = 3.
        for (int i = 0; i < (rows + 19) / 20; ++i)
            planes.push_back((*chunk)["metadata"]["name"].get<std::string>() + "_" + std::to_string(i));
    }
    return planes;
}

class TreadmillBinary : public FrostrunTest::HeadlessRun {};

TEST_F(TreadmillBinary, TutorialScrollsInOrderToItsFinishPlane) {
    std::string finishPlane;
    const std::vector<std::string> expected = PlanesUpToFinish("tutorial.json", finishPlane);
    ASSERT_FALSE(finishPlane.empty());
    // The script drives the game from start to exit. Speed 30 for 6 seconds gives the 180 units
    // checked below, so those numbers have to change together.
    FrostrunTest::RunResult run = Run("frames 30\nlevel 1 1\nspeed 30\nwait 6\ndump course course.json\nquit\n");
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(folder / "data/course.json");
    std::stringstream text;
    text << in.rdbuf();
    Engine::Json dump = TrackTest::Parse(text.str());
    ASSERT_TRUE(dump.is_object()) << text.str();
    EXPECT_NEAR(dump["travelled"].get<double>(), 180.0, 1.0);

    std::vector<std::string> dealt;
    for (const Engine::Json& name : dump["dealt"]) dealt.push_back(name.get<std::string>());
    // Has to be an ASSERT before the next line: with fewer planes dealt, begin() + expected.size()
    // would run past the end.
    ASSERT_GE(dealt.size(), expected.size()) << "the finish plane is dealt";
    // Only the beginning is compared, because the dump may list planes dealt after the finish.
    EXPECT_EQ(std::vector<std::string>(dealt.begin(), dealt.begin() + expected.size()), expected);
    EXPECT_EQ(expected.back(), finishPlane);

    // Pieces nearest the camera first, end to end, each with its objects in world units.
    const Engine::Json& pieces = dump["pieces"];
    ASSERT_EQ(pieces.size(), 17u);
    bool bFinishOnCourse = false;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i]["stage"], "StageChunk");
        if (i > 0) {
            // Pieces are 20 units long, one unit for each row of a plane, so neighbours stand
            // exactly one length apart with no gap or overlap.
            EXPECT_NEAR(pieces[i]["z"].get<float>() - pieces[i - 1]["z"].get<float>(), 20.0f, 0.01f);
        }
        for (const Engine::Json& object : pieces[i]["objects"]) {
            // Half a piece length either way, so an object has to lie within the piece that lists
            // it.
            EXPECT_NEAR(object["z"].get<float>(), pieces[i]["z"].get<float>(), 10.0f);
            EXPECT_LE(std::abs(object["x"].get<float>()), 15.5f);
            // Objects in the dump carry the "(Clone)" suffix of an instantiated copy, so the bare
            // template name would not match.
            bFinishOnCourse = bFinishOnCourse || object["name"] == "FinishGate(Clone)";
        }
    }
    EXPECT_TRUE(bFinishOnCourse);
}

TEST_F(TreadmillBinary, LevelThatFailsToLoadIsAnError) {
    // This is well-formed JSON, so the refusal has to come from reading it as a level and not from
    // the parser.
    folder.WriteRaw("broken.json", "[{\"metadata\": {\"sequence\": 3}, \"grid\": []}]");
    FrostrunTest::RunResult run = Run("frames 30\nlevel 1 1 " + (folder / "broken.json") + "\nquit\n");
    // Both are needed: the exit status for scripts that run the game, and the message to say which
    // level failed.
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("level 1 1: the level did not load"), std::string::npos) << run.output;
}

TEST_F(TreadmillBinary, LevelFlagFliesAlongTheFileHeadless) {
    // The script is empty and the flags do all the work. The path is quoted because the asset
    // folder's name may contain spaces. The expected output shows that the file was recognised as
    // level 2 of world 1.
    FrostrunTest::RunResult run =
        Run("", "--level " + FrostrunTest::Quote(std::string(FROSTRUN_ASSET_DIR) + "/levels/frostpine_01.json") +
                    " --frames 120");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("level 1 2 started: 17 pieces"), std::string::npos) << run.output;
}

} // namespace

namespace {

// Where each plane of a level file stands: its sequence and its place in its chunk.
struct PlaneOrigin {
    std::int32_t sequence = -1;
    std::string chunk;
    std::size_t index = 0;
    bool bFinish = false;
};

// Indexes a level by plane name, using the game's own level reader where PlanesUpToFinish works
// the names out from the raw JSON. Names must be unique within a file, since a repeated one would
// replace the earlier entry.
std::map<std::string, PlaneOrigin> PlaneOrigins(const std::string& file) {
    std::vector<Frostrun::LevelChunk> chunks;
    Frostrun::LevelFile::Read(TrackTest::Parse(TrackTest::ReadAsset("levels/" + file)), nullptr, chunks, nullptr);
    std::map<std::string, PlaneOrigin> origins;
    for (const Frostrun::LevelChunk& chunk : chunks)
        for (std::size_t i = 0; i < chunk.mPlanes.size(); ++i) {
            PlaneOrigin origin{chunk.mSequence, chunk.mName, i, false};
            // A cell can be without a name, so the pointer is tested before it is read.
            for (const auto& cell : chunk.mPlanes[i].GridCells())
                origin.bFinish = origin.bFinish || (cell.name && *cell.name == "FinishGate");
            origins[chunk.mPlanes[i].mName] = origin;
        }
    return origins;
}

} // namespace

// Every normal level the world map names, scrolled fast: the planes come
// sequence by sequence, each sequence as one whole chunk in order, with no
// sequence skipped, until the finish plane is dealt.
TEST_F(TreadmillInGame, EveryShippedLevelDealsItsPlanesInOrderUpToItsFinish) {
    Boot();
    for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
    const Engine::Json worlds = TrackTest::Parse(TrackTest::ReadAsset("data/worlds.json"));
    int levels = 0;
    for (const Engine::Json& level : worlds[1]) {
        if (level["endless"].get<bool>()) continue;
        const std::string file = level["levelfile"].get<std::string>();
        SCOPED_TRACE(file);
        const std::map<std::string, PlaneOrigin> origins = PlaneOrigins(file);
        ASSERT_FALSE(origins.empty());
        // The levels are started one after another in the same running game. The list of dealt
        // planes has to begin anew each time, or planes of the previous level would be reported as
        // not in the file.
        ASSERT_TRUE(Frostrun::StartLevel(*app, level["worldid"].get<int>(), level["levelid"].get<int>()).bOk);
        InfiniteTreadmill* treadmill = app->Treadmill();
        ASSERT_NE(treadmill, nullptr);
        treadmill->CurrentSpeed = 240.0f; // four units a frame: a piece passes in five frames
        // Searches the list again on each call. Planes that are not in the file are passed over
        // here and reported by the check below.
        auto finishDealt = [&] {
            for (const Frostrun::Grid* plane : treadmill->Dealt())
                if (auto it = origins.find(plane->mName); it != origins.end() && it->second.bFinish) return true;
            return false;
        };
        // At four units a frame the limit allows about 8000 units, or 400 pieces, before the level
        // is judged never to reach its finish.
        for (int frame = 0; frame < 2000 && !finishDealt(); ++frame) Step(1);
        ASSERT_TRUE(finishDealt()) << "the finish plane was never dealt";

        // Starting at -1 makes the first plane belong to sequence 0, by the same plus-one rule
        // that catches a skipped sequence later.
        std::int32_t sequence = -1;
        std::string chunk;
        std::size_t next = 0;
        for (const Frostrun::Grid* plane : treadmill->Dealt()) {
            auto it = origins.find(plane->mName);
            ASSERT_NE(it, origins.end()) << plane->mName << " is not in the file";
            const PlaneOrigin& at = it->second;
            if (at.sequence != sequence) {
                EXPECT_EQ(at.sequence, sequence + 1) << plane->mName << ": a sequence was skipped or repeated";
                // next is back at 0 only when the plane before was the last of its chunk, so
                // another value here means the chunk was left halfway. The first plane has no
                // predecessor and is exempt.
                EXPECT_TRUE(sequence < 0 || next == 0) << "the previous sequence's chunk was cut short";
                sequence = at.sequence;
                chunk = at.chunk;
                next = 0;
            }
            EXPECT_EQ(at.chunk, chunk) << plane->mName << ": two chunks mixed in one sequence";
            EXPECT_EQ(at.index, next) << plane->mName << ": out of order";
            // Counts by chunk name and sequence together, so chunks that share a name in different
            // sequences are not added up.
            const auto planesInChunk = std::count_if(origins.begin(), origins.end(), [&](const auto& o) {
                return o.second.chunk == at.chunk && o.second.sequence == at.sequence;
            });
            // Index expected for the following plane. In a chunk of three planes, index 0 leads to
            // 1, 1 to 2, and 2 wraps to 0, which marks the chunk as complete.
            next = at.index + 1 == static_cast<std::size_t>(planesInChunk) ? 0 : at.index + 1;
            // Planes dealt beyond the finish are not held to the order.
            if (at.bFinish) break;
        }
        ++levels;
    }
    // Fixed number of normal levels in worlds.json. It catches a loop that skipped levels and has
    // to be updated when one is added or removed.
    EXPECT_EQ(levels, 19);
}

// Ten minutes of game time on a world's endless level: the choice keeps
// finding sequences as the distance grows (later tiers are reached) and no
// error is logged. Frames of 0.1 s keep the run short; the course moves the
// same distance per second. One world per case, so each runs in its own test.
class EndlessBinary : public FrostrunTest::HeadlessRun, public ::testing::WithParamInterface<int> {};

TEST_P(EndlessBinary, KeepsChoosingByDistanceForTenMinutes) {
    const Engine::Json worlds = TrackTest::Parse(TrackTest::ReadAsset("data/worlds.json"));
    const Engine::Json* endless = nullptr;
    for (const Engine::Json& level : worlds[1])
        if (level["endless"].get<bool>() && level["worldid"].get<int>() == GetParam()) endless = &level;
    ASSERT_NE(endless, nullptr) << "world " << GetParam() << " has no endless level";
    const Engine::Json& level = *endless;
    const std::string file = level["levelfile"].get<std::string>();
    SCOPED_TRACE(file);
    std::vector<Frostrun::LevelChunk> chunks;
    Frostrun::LevelFile::Read(TrackTest::Parse(TrackTest::ReadAsset("levels/" + file)), nullptr, chunks, nullptr);
    // The largest starting distance among the chunks, which is the tier that must be in use by the
    // end of the run.
    std::uint32_t farthestTier = 0;
    for (const Frostrun::LevelChunk& chunk : chunks) farthestTier = std::max(farthestTier, chunk.mMinDist);
    // If all chunks started at distance 0, the final check would hold without the choice ever
    // having changed.
    ASSERT_GT(farthestTier, 0u);
    const std::string script = "level " + std::to_string(level["worldid"].get<int>()) + " " +
                               std::to_string(level["levelid"].get<int>()) +
                               "\nspeed 26\nwait 600\ndump course course.json\nquit\n";
    // With steps of 0.1 s, the 600 seconds of the script take 6000 frames.
    FrostrunTest::RunResult run = Run(script, "--fixed-dt 0.1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    std::ifstream in(folder / "data/course.json");
    std::stringstream text;
    text << in.rdbuf();
    Engine::Json dump = TrackTest::Parse(text.str());
    ASSERT_TRUE(dump.is_object()) << text.str();
    // The tolerance of 30 units is a little more than one second of travel at this speed.
    EXPECT_NEAR(dump["travelled"].get<double>(), 26.0 * 600.0, 30.0);
    // The last planes dealt come from the farthest tier: 600 s at 26 u/s is
    // 12,480 units of run distance, past every tier's start.
    std::map<std::string, std::uint32_t> tierOf;
    for (const Frostrun::LevelChunk& chunk : chunks)
        for (const Frostrun::Grid& plane : chunk.mPlanes) tierOf[plane.mName] = chunk.mMinDist;
    const std::string last = dump["dealt"].back().get<std::string>();
    // Checked before the lookup below, because operator[] would insert an unknown name with tier 0
    // and hide the real cause.
    ASSERT_TRUE(tierOf.count(last)) << last;
    EXPECT_EQ(tierOf[last], farthestTier) << last;
}

// The values are world ids. A further world with an endless level is not tested until its id is
// added here, and an id without an endless level fails in the search above.
INSTANTIATE_TEST_SUITE_P(EveryWorld, EndlessBinary, ::testing::Values(1, 2, 3));

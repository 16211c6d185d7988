// The treadmill in the game scene: pausing, checkpoints committing the run's
// metrics, and the real binary scrolling the tutorial to its finish plane.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/GameSceneFixture.h"
#include "app/LevelStart.h"
#include "integration/HeadlessGame.h"
#include "engine/physics/Collider.h"
#include "run/GameMetrics.h"
#include "run/Waypoint.h"
#include "track/InfiniteTreadmill.h"
#include "track/LevelBuilder.h"
#include "track/TrackTestKit.h"

namespace {

using Frostrun::GameMetrics;
using Frostrun::InfiniteTreadmill;

class TreadmillInGame : public FrostrunTest::GameScene {
protected:
    InfiniteTreadmill* StartTutorial() {
        Boot();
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
    EXPECT_LT(treadmill->DeltaTreadmillPosition.z, 0.0f);
    app->PauseGame(true);
    const float before = treadmill->Treadmill()->Child(0)->GetTransform().Position().z;
    Step(10);
    EXPECT_FLOAT_EQ(treadmill->Treadmill()->Child(0)->GetTransform().Position().z, before);
    EXPECT_EQ(treadmill->DeltaTreadmillPosition, Engine::Vec3());
    app->PauseGame(false);
    Step(2);
    EXPECT_LT(treadmill->Treadmill()->Child(0)->GetTransform().Position().z, before);
}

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
        metrics.SetValue(GameMetrics::MetricContainer::MAIN, "Coins", 0);
        metrics.SetValue(GameMetrics::MetricContainer::WAYPOINT, "Coins", 5);
        waypoint->OnTriggerEnter(*trigger);
        ASSERT_TRUE(treadmill->CurrWaypoint().has_value());
        EXPECT_EQ(*treadmill->CurrWaypoint(), piece->SequencePosition);
        EXPECT_EQ(metrics.GetValue<int>(GameMetrics::MetricContainer::MAIN, "Coins"), 5);

        metrics.SetValue(GameMetrics::MetricContainer::WAYPOINT, "Coins", 7);
        waypoint->OnTriggerEnter(*trigger);
        EXPECT_EQ(metrics.GetValue<int>(GameMetrics::MetricContainer::MAIN, "Coins"), c.expectedCoinsAfterSecondEntry);
        piece->RemoveGameObject(checkpoint);
    }
}

// The planes of a finite level in the order the builder deals them (the shipped
// levels have one segment per sequence), up to its finish plane.
std::vector<std::string> PlanesUpToFinish(const std::string& levelFile, std::string& finishPlane) {
    Engine::Json level = TrackTest::Parse(TrackTest::ReadAsset("levels/" + levelFile));
    std::vector<std::pair<int, const Engine::Json*>> chunks;
    for (const Engine::Json& chunk : level) chunks.emplace_back(chunk["metadata"]["sequence"].get<int>(), &chunk);
    std::stable_sort(chunks.begin(), chunks.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> planes;
    for (auto& [sequence, chunk] : chunks) {
        int rows = 20;
        for (const Engine::Json& cell : (*chunk)["grid"]) {
            rows = std::max(rows, cell["y"].get<int>() + 1);
            if (cell["object"] == "FinishGate")
                finishPlane = (*chunk)["metadata"]["name"].get<std::string>() + "_" +
                              std::to_string(cell["y"].get<int>() / 20);
        }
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
    ASSERT_GE(dealt.size(), expected.size()) << "the finish plane is dealt";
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
            EXPECT_NEAR(pieces[i]["z"].get<float>() - pieces[i - 1]["z"].get<float>(), 20.0f, 0.01f);
        }
        for (const Engine::Json& object : pieces[i]["objects"]) {
            EXPECT_NEAR(object["z"].get<float>(), pieces[i]["z"].get<float>(), 10.0f);
            EXPECT_LE(std::abs(object["x"].get<float>()), 15.5f);
            bFinishOnCourse = bFinishOnCourse || object["name"] == "FinishGate(Clone)";
        }
    }
    EXPECT_TRUE(bFinishOnCourse);
}

TEST_F(TreadmillBinary, LevelThatFailsToLoadIsAnError) {
    folder.WriteRaw("broken.json", "[{\"metadata\": {\"sequence\": 3}, \"grid\": []}]");
    FrostrunTest::RunResult run = Run("frames 30\nlevel 1 1 " + (folder / "broken.json") + "\nquit\n");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("level 1 1: the level did not load"), std::string::npos) << run.output;
}

TEST_F(TreadmillBinary, LevelFlagFliesAlongTheFileHeadless) {
    FrostrunTest::RunResult run =
        Run("", "--level " + FrostrunTest::Quote(std::string(FROSTRUN_ASSET_DIR) + "/levels/frostpine_01.json") +
                    " --frames 120");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("level 1 2 started: 17 pieces"), std::string::npos) << run.output;
}

} // namespace

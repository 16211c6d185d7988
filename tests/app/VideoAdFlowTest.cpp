// Rewarded adverts in the running game, on a recording advert service: the
// game-over video and the gift video grant their reward only for an advert
// watched to the end, each advert ends once and nothing waits forever.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameSceneFixture.h"
#include "app/LevelStart.h"
#include "app/RunScreens.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordingAdverts.h"
#include "platform/RecordingHttpClient.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "services/AdVideoMobile.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/uiFinalChanceDialog.h"
#include "ui/uiGameOverExtraTry.h"
#include "ui/uiVideoAd.h"

namespace {

using Frostrun::AppCommand;
using Frostrun::AppState;
using Frostrun::Platform::AdvertResult;
using MC = Frostrun::GameMetrics::MetricContainer;

// The run used for the extra-life offer. The ordinary-level test dies in world 1, level 2 instead,
// where game over brings up an advert without a reward.
constexpr int ENDLESS_WORLD = 1, ENDLESS_LEVEL = 8;
constexpr const char* PROBE = "http://127.0.0.1:9/"; // the fixture's server base, the connection probe
constexpr int TEN_SECONDS = 600;                      // frames at the fixture's 1/60 s

// The first three are results an advert reports once shown. Offline and NeverReady are conditions
// under which none is shown; the tests create them by leaving out the probe's answer or the
// placement's readiness.
enum class Ending { Finished, Skipped, Failed, Offline, NeverReady };

class VideoAdInGame : public FrostrunTest::GameScene {
protected:
    // Hands the fixture the recording HTTP client and advert service by address, before a test
    // boots the game.
    void SetUp() override {
        http = &recordingHttp;
        adverts = &service;
    }
    // The data arrives over several frames, so this steps up to 600 of them, ten seconds at 1/60
    // s, before a test may start a run.
    void BootAndLoad() {
        Boot();
        for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
        ASSERT_GT(app->DataLoadCount(), 0);
    }
    // Frames until pred holds; false when it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Step(1);
        }
        // Checked once more because the last Step comes after the last check in the loop; a
        // condition met on exactly the final frame still counts.
        return pred();
    }
    // A started run needs frames to reach Game, and GameOver is sent only once it has.
    void StartRunAndDie(int worldId, int levelId) {
        ASSERT_TRUE(Frostrun::StartRun(*app, worldId, levelId).bOk);
        app->SetScriptedRide(true);
        ASSERT_TRUE(StepUntil([this] { return app->GetCurrentUIState() == AppState::Game; }, 600));
        app->TriggerAppState(AppCommand::GameOver, false);
    }
    Frostrun::uiVideoAd* AdScreen() const {
        Engine::GameObject* canvas = app->gameObject()->GetScene().Find("UICanvas");
        return canvas ? canvas->GetComponentInChildren<Frostrun::uiVideoAd>(true) : nullptr;
    }
    // Brings the advert the screen started to its ending; false when the game waited forever.
    bool PlayUntilTheAdScreenIsLeft(Ending ending) {
        // The state is the signal here, so this works only for adverts entered through
        // AppState::Ad.
        const auto left = [this] { return app->GetCurrentUIState() != AppState::Ad; };
        // No result can be delivered in these two cases, so the screen has to give up by itself.
        // It gets 600 + 300 = 900 frames, 15 seconds, and must not have shown an advert on the
        // way.
        if (ending == Ending::Offline || ending == Ending::NeverReady)
            return StepUntil(left, TEN_SECONDS + 300) && service.shown.empty();
        // The advert is not shown at once; the screen gets 120 frames, two seconds, to start it.
        if (!StepUntil([this] { return !service.shown.empty(); }, 120)) return false;
        // Offline and NeverReady have returned above, so the last branch stands for Failed alone.
        service.Finish(ending == Ending::Finished  ? AdvertResult::Finished
                       : ending == Ending::Skipped ? AdvertResult::Skipped
                                                   : AdvertResult::Failed);
        // No Step lies between Finish and this check: the result must move the game out of Ad
        // within the call itself.
        return left();
    }
    int Lives() const { return app->Metrics()->GetValue<int>(MC::MAIN, Frostrun::GameMetrics::AVATAR_LIVES); }

    FrostrunTest::RecordingHttpClient recordingHttp;
    FrostrunTest::RecordingAdverts service;
};

// One way an advert can go, and whether the player earns the reward; only Finished does.
struct OutcomeCase {
    const char* name;
    Ending ending;
    bool bRewarded;
};
const OutcomeCase OUTCOMES[] = {
    {"watched to the end", Ending::Finished, true}, {"skipped", Ending::Skipped, false},
    {"failed to play", Ending::Failed, false},      {"offline", Ending::Offline, false},
    {"never ready", Ending::NeverReady, false},
};

// Plays the five outcomes one after another in a single booted game: die, take the video, bring it
// to its ending, then compare state and lives. A reward resumes the run with one more life; the
// others lead to LevelComplete with the lives unchanged.
TEST_F(VideoAdInGame, TheExtraLifeVideoGrantsALifeOnlyWhenWatchedToTheEnd) {
    for (const OutcomeCase& c : OUTCOMES) {
        SCOPED_TRACE(c.name);
        // Assigning a fresh object clears the records of the previous case but keeps the address
        // given out in SetUp. It has to come before the answer and the readiness are set, or it
        // would wipe them.
        service = {};
        recordingHttp = {};
        if (c.ending != Ending::Offline) recordingHttp.AnswerGet(PROBE, "ok");
        if (c.ending != Ending::NeverReady) service.SetReady(Frostrun::AppMain::REWARD_AD_ZONE, true);
        // Only the first case boots. The doubles are prepared first, so the game already starts
        // under that case's conditions.
        if (!app) BootAndLoad();
        StartRunAndDie(ENDLESS_WORLD, ENDLESS_LEVEL);
        ASSERT_EQ(app->GetCurrentUIState(), AppState::GameOver);
        Frostrun::uiGameOverExtraTry* gameOver = app->Screens()->GameOverScreen();
        ASSERT_NE(gameOver->FinalChanceDialog(), nullptr);
        EXPECT_TRUE(gameOver->FinalChanceDialog()->btn0->gameObject()->ActiveSelf()) << "the video is offered";
        // Read after the death and before the advert, so the comparison below measures the reward
        // alone.
        const int lives = Lives();

        app->TriggerAppState(AppCommand::ViewRewardAd, true);
        ASSERT_EQ(app->GetCurrentUIState(), AppState::Ad);
        Frostrun::uiVideoAd* screen = AdScreen();
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->gameObject()->ActiveSelf());
        EXPECT_TRUE(app->Paused());
        ASSERT_TRUE(PlayUntilTheAdScreenIsLeft(c.ending)) << "the advert screen waited forever";

        EXPECT_EQ(app->GetCurrentUIState(), c.bRewarded ? AppState::Game : AppState::LevelComplete);
        EXPECT_EQ(Lives(), c.bRewarded ? lives + 1 : lives);
        EXPECT_FALSE(screen->gameObject()->ActiveSelf());
        // Passes with nothing asked; whenever a placement was asked for, it must be the rewarded
        // one.
        for (const std::string& placement : service.asked) EXPECT_EQ(placement, Frostrun::AppMain::REWARD_AD_ZONE);
        // At most one, not exactly one, because Offline and NeverReady show none.
        EXPECT_LE(service.shown.size(), 1u);
        // The cases end in either Game or LevelComplete; this brings both back to one starting
        // point for the next run.
        app->EnterCharacterSelect();
    }
}

// The same outcomes without a run: the video starts from character select, and the reward is the
// move to Gift. The other endings return to CharSelect.
TEST_F(VideoAdInGame, TheGiftVideoOpensTheGiftBoxOnlyWhenWatchedToTheEnd) {
    for (const OutcomeCase& c : OUTCOMES) {
        SCOPED_TRACE(c.name);
        service = {};
        recordingHttp = {};
        if (c.ending != Ending::Offline) recordingHttp.AnswerGet(PROBE, "ok");
        if (c.ending != Ending::NeverReady) service.SetReady(Frostrun::AppMain::REWARD_AD_ZONE, true);
        if (!app) BootAndLoad();
        app->EnterCharacterSelect();
        ASSERT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
        app->TriggerAppState(AppCommand::ViewGiftAd, true);
        ASSERT_EQ(app->GetCurrentUIState(), AppState::Ad);
        ASSERT_TRUE(PlayUntilTheAdScreenIsLeft(c.ending)) << "the advert screen waited forever";
        EXPECT_EQ(app->GetCurrentUIState(), c.bRewarded ? AppState::Gift : AppState::CharSelect);
        for (const std::string& placement : service.asked) EXPECT_EQ(placement, Frostrun::AppMain::REWARD_AD_ZONE);
    }
}

TEST_F(VideoAdInGame, AGameOverOnANormalLevelShowsAnAdvertWithoutRewardOnTheDefaultPlacement) {
    recordingHttp.AnswerGet(PROBE, "ok");
    service.SetReady("", true);
    BootAndLoad();
    Frostrun::PlayerPrefUtils::Prefs()->SetInt(Frostrun::PlayerPrefUtils::FIRST_TIME_TUTORIAL, 1);
    StartRunAndDie(1, 2);
    // The advert screen is up although the state is not Ad. PlayUntilTheAdScreenIsLeft would take
    // that as already left, so this test waits for the shown advert and finishes it directly.
    EXPECT_EQ(app->GetCurrentUIState(), AppState::GameOver) << "the machine stays in GameOver";
    Frostrun::uiVideoAd* screen = AdScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->gameObject()->ActiveSelf());
    EXPECT_EQ(screen->RewardType(), Frostrun::uiVideoAd::AdRewardType::NONE);
    const int lives = Lives();
    ASSERT_TRUE(StepUntil([this] { return !service.shown.empty(); }, 120));
    EXPECT_EQ(service.shown, std::vector<std::string>{""});
    service.Finish(AdvertResult::Finished);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
    // Watched to the end, yet nothing is granted: the reward type is NONE, and the player goes to
    // character select with the same lives.
    EXPECT_EQ(Lives(), lives);
    EXPECT_FALSE(screen->gameObject()->ActiveSelf());
}

// Shows two adverts in a row and skips both. The id of the first round's advert object is kept and
// compared in the second, so building a new object per showing would fail.
TEST_F(VideoAdInGame, EachAdvertEndsOnceAndTheScreenKeepsItsAdvertObject) {
    recordingHttp.AnswerGet(PROBE, "ok");
    service.SetReady(Frostrun::AppMain::REWARD_AD_ZONE, true);
    BootAndLoad();
    Engine::GameObjectId first;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        app->EnterCharacterSelect();
        app->TriggerAppState(AppCommand::ViewGiftAd, true);
        Frostrun::uiVideoAd* screen = AdScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(screen->videoGO);
        if (round == 0) first = screen->videoGO;
        EXPECT_EQ(screen->videoGO, first) << "the same AdVideo object serves every showing";
        ASSERT_TRUE(StepUntil([this] { return !service.shown.empty(); }, 120));
        service.Finish(AdvertResult::Skipped);
        ASSERT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
        // Late outcomes of the same advert change nothing.
        screen->TriggerAppStateOnComplete();
        screen->onAdFailed();
        EXPECT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
        // Empties the list of shown adverts, or the wait in the next round would end at once on
        // the old entry. Readiness is cleared with it and must be set again.
        service = {};
        service.SetReady(Frostrun::AppMain::REWARD_AD_ZONE, true);
    }
}

} // namespace

namespace {

// The order is the point: the advert must be showing before the game is destroyed, so that its
// result has somewhere to arrive late.
TEST_F(VideoAdInGame, AResultArrivingAfterTheGameClosedReachesNoScreen) {
    recordingHttp.AnswerGet(PROBE, "ok");
    service.SetReady(Frostrun::AppMain::REWARD_AD_ZONE, true);
    BootAndLoad();
    app->EnterCharacterSelect();
    app->TriggerAppState(AppCommand::ViewGiftAd, true);
    ASSERT_TRUE(StepUntil([this] { return !service.shown.empty(); }, 120));
    runtime.reset(); // the scene and its advert screen are gone, the advert still plays
    // Cleared so that nothing afterwards reaches the game that was just destroyed.
    app = nullptr;
    // These handlers are static and do not go away with the screen, so all four must have been
    // emptied when it was destroyed. A handler left set would be called by the Finish below.
    EXPECT_FALSE(Frostrun::AdVideoMobile::mHandleFinished || Frostrun::AdVideoMobile::mHandleSkipped ||
                 Frostrun::AdVideoMobile::mHandleFailed || Frostrun::AdVideoMobile::mOnContinue)
        << "the screen's handlers outlived it";
    // True shows the service still had an advert to end, so the late result was really delivered.
    EXPECT_TRUE(service.Finish(AdvertResult::Finished));
}

} // namespace

// The run controller in the game scene: coins, how deaths end (a continue from
// the last checkpoint, a free retry, the final chance of an endless run), the
// end of a level with its scoring, and that an ended run ends once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "app/GameSceneFixture.h"
#include "app/LevelStart.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "platform/PreferenceStore.h"
#include "rider/Avatar.h"
#include "run/GameMetrics.h"
#include "rider/CoinMagnetEffect.h"
#include "rider/StatusEffectTracker.h"
#include "run/GameWorld.h"
#include "run/HighScoreManager.h"
#include "toolbox/PlayerPrefUtils.h"
#include "track/InfiniteTreadmill.h"
#include "track/TreadMillChunk.h"

namespace {

using Frostrun::AppState;
using Frostrun::DeathCollisionType;
using Frostrun::GameOverStates;
using Frostrun::GameWorld;
using MC = Frostrun::GameMetrics::MetricContainer;

// Shared ground for the run tests: it boots the scene, starts a run and keeps pointers to the
// world and its metrics. In these tests the WAYPOINT container holds the counters of the run in
// progress, while MAIN holds the bank, the lives and the counters saved at the last checkpoint.
class RunController : public FrostrunTest::GameScene {
protected:
    void SetUp() override {
        // The sink captures this fixture, so it must be removed before the fixture goes away. The
        // text arrives as a view and is copied into a string of its own.
        mSink = Engine::Log::AddSink([this](Engine::LogLevel, std::string_view text) { log.emplace_back(text); });
    }
    void TearDown() override {
        // The sink goes first, so messages from the scene's own teardown no longer reach the log.
        Engine::Log::RemoveSink(mSink);
        GameScene::TearDown();
    }

    // Boots the game scene and starts a run of that level; the course stands still
    // (the rider steps out) unless bRide.
    void StartRun(int worldId, int levelId, bool bRide = false) {
        Boot();
        // The data load finishes over several frames. The loop gives it up to 600 steps, ten
        // seconds of game time, and the check after it turns a load that hangs into a failure
        // instead of an endless wait.
        for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
        ASSERT_GT(app->DataLoadCount(), 0);
        world = app->gameWorld();
        ASSERT_NE(world, nullptr);
        ASSERT_TRUE(Frostrun::StartRun(*app, worldId, levelId).bOk);
        ASSERT_EQ(app->GetCurrentUIState(), AppState::Game);
        if (!bRide) app->SetScriptedRide(true);
        metrics = app->Metrics();
        ASSERT_NE(metrics, nullptr);
    }

    // Turns seconds into frames at 60 a second. Adding 0.5 rounds to the nearest frame, so a
    // product that lands just under a whole number does not lose one: 2.2 seconds are 132 frames.
    void Seconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    bool Logged(const std::string& text) const {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // The free retry depends on this preference: without it a death costs a life, even near the
    // start.
    void SetTutorialPlayed() {
        Frostrun::PlayerPrefUtils::Prefs()->SetInt(Frostrun::PlayerPrefUtils::FIRST_TIME_TUTORIAL, 1);
    }

    GameWorld* world = nullptr;
    Frostrun::GameMetrics* metrics = nullptr;
    std::vector<std::string> log;

private:
    int mSink = 0;
};

TEST_F(RunController, CoinOperationsRefuseNegativeAndShortAmounts) {
    StartRun(1, 2);
    metrics->SetValue<int>(MC::MAIN, "PlayerCoinBank", 100);
    // The cases share one bank and run in order, so bankAfter is a running balance: 100 stays
    // through the refusals, drops to 0, then rises to 40. Moving a case changes what the later
    // ones must expect.
    struct Case { const char* name; bool bUse; int amount; bool bOk; int bankAfter; };
    const Case cases[] = {
        {"bank a negative amount", false, -5, false, 100},
        {"use a negative amount", true, -5, false, 100},
        {"use more than the bank", true, 101, false, 100},
        {"use exactly the bank", true, 100, true, 0},
        {"bank some", false, 40, true, 40},
        {"use zero", true, 0, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bUse ? world->UseCoins(c.amount) : world->BankCoins(c.amount), c.bOk);
        EXPECT_EQ(world->GetBankedCoinAmt(), c.bankAfter);
    }
    // Having exactly the amount counts as enough.
    EXPECT_TRUE(world->HasEnoughCoins(40));
    EXPECT_FALSE(world->HasEnoughCoins(41));
}

TEST_F(RunController, TheFinishAndAHazardInOneFrameEndTheRunOnce) {
    StartRun(1, 2);
    metrics->SetValue<int>(MC::MAIN, "PlayerCoinBank", 10);
    metrics->SetValue<int>(MC::WAYPOINT, "Coins", 7);
    metrics->SetValue<int>(MC::WAYPOINT, "Score", 1234);
    // The first call decides the outcome. The hazard and the second finish in the same frame must
    // change neither the state nor the count of sessions won.
    world->GameOver(true, DeathCollisionType::NONE);
    world->GameOver(false, DeathCollisionType::WALL_HIT);
    world->GameOver(true, DeathCollisionType::NONE);
    EXPECT_EQ(world->GameOverState(), GameOverStates::LEVELPASS_STATE);
    // The win is counted at the call itself, before the delayed end of the run.
    EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "SessionsWon"), 1);
    Seconds(1.5f);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::Game) << "the end waits two seconds";
    // Now 2.5 seconds have passed, beyond the two-second wait.
    Seconds(1.0f);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::LevelComplete);
    // 10 in the bank plus the 7 of the run; a second payout would give 24.
    EXPECT_EQ(world->GetBankedCoinAmt(), 17) << "the run's coins banked once";
    Frostrun::LevelHighScore best;
    ASSERT_TRUE(metrics->HighScores().GetHighScore(1, 2, best));
    EXPECT_EQ(best.Score, 1234);
    ASSERT_TRUE(app->LastResult().has_value());
    EXPECT_TRUE(app->LastResult()->bNewHighScore);
    EXPECT_TRUE(folder.Has("metrics.bin")) << "the run is saved at once";
}

TEST_F(RunController, ADeathOnANormalLevelContinuesFromTheCheckpoint) {
    StartRun(1, 2);
    // The checkpoint took the counters; what came after it is lost by the death.
    metrics->SetValue<int>(MC::WAYPOINT, "Score", 500);
    metrics->SetValue<int>(MC::WAYPOINT, "Coins", 5);
    // Plays the part of the checkpoint by saving the run's counters to MAIN. It has to come before
    // the higher values are set, so that 500 and 5 are what the continue brings back, not 800 and
    // 9.
    metrics->CopyMetrics(MC::MAIN, MC::WAYPOINT);
    metrics->SetValue<int>(MC::WAYPOINT, "Score", 800);
    metrics->SetValue<int>(MC::WAYPOINT, "Coins", 9);
    const int lives = metrics->GetValue<int>(MC::MAIN, "Lives");
    world->GameOver(false, DeathCollisionType::TRIP_SLIDE);
    EXPECT_EQ(world->GameOverState(), GameOverStates::LIFE_OVER_STATE);
    // The life goes at the moment of death, not when the continue happens.
    EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "Lives"), lives - 1) << "no free retry before the tutorial is played";
    EXPECT_EQ(world->ActiveCameraPreset(), "deathByPit");
    // Just past the two-second wait, so the continue has already happened.
    Seconds(2.2f);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::Game);
    EXPECT_EQ(world->GameOverState(), GameOverStates::NONE);
    EXPECT_EQ(metrics->GetValue<int>(MC::WAYPOINT, "Score"), 500);
    EXPECT_EQ(metrics->GetValue<int>(MC::WAYPOINT, "Coins"), 5);
    EXPECT_EQ(world->NumRetry(), 3) << "a life lost without a free retry resets the retries";
}

TEST_F(RunController, TheFreeRetryIsDecidedAtTheDeathAndKept) {
    StartRun(1, 2); // a second-chance window of 40 units
    SetTutorialPlayed();
    const int lives = metrics->GetValue<int>(MC::MAIN, "Lives");
    // One unit past the start lies well inside the window of 40, so this death earns a free retry.
    metrics->SetValue<float>(MC::WAYPOINT, "Distance", world->StartDistance() + 1.0f);
    world->GameOver(false, DeathCollisionType::TRIP_SLIDE);
    EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "Lives"), lives) << "a free retry costs no life";
    // The distance moving past the window before the end routine changes nothing.
    metrics->SetValue<float>(MC::WAYPOINT, "Distance", world->StartDistance() + 1000.0f);
    Seconds(2.2f);
    // One of the three retries is used up. Had the end routine measured the distance again, the
    // 1000 units would have ruled the retry out.
    EXPECT_EQ(world->NumRetry(), 2);
    EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "Lives"), lives);
}

TEST_F(RunController, AnEndlessRunOutOfLivesOffersTheFinalChanceOnce) {
    // Level 8 is an endless one, so the run starts with a single life, which is checked below
    // before it is spent.
    StartRun(1, 8);
    SetTutorialPlayed();
    metrics->SetValue<float>(MC::WAYPOINT, "Distance", world->StartDistance() + 500.0f); // past the free retry
    ASSERT_EQ(metrics->GetValue<int>(MC::MAIN, "Lives"), 1);
    world->GameOver(false, DeathCollisionType::PIT_FALL);
    // With no life left the state is GAME_OVER_STATE, where a death with lives to spare gives
    // LIFE_OVER_STATE.
    EXPECT_EQ(world->GameOverState(), GameOverStates::GAME_OVER_STATE);
    EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "Lives"), 0);
    Seconds(2.2f);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::GameOver) << "the second-chance offer";
    // Declining the offer ends the run on the level-complete screen; the offer is not made a
    // second time.
    app->TriggerAppState(Frostrun::AppCommand::Done, false);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::LevelComplete);
}

TEST_F(RunController, ARestartCancelsAPendingEnd) {
    StartRun(1, 2);
    world->GameOver(false, DeathCollisionType::TRIP_SLIDE);
    // Half of the two-second wait, so the end of the first run is still pending when the new one
    // starts.
    Seconds(1.0f);
    ASSERT_TRUE(Frostrun::StartRun(*app, 1, 2).bOk);
    app->SetScriptedRide(true);
    // Emptied after the restart, so a match below can only come from the time when the old end
    // would have fallen due.
    log.clear();
    // Three more seconds reach well past the moment the cancelled end was set for.
    Seconds(3.0f);
    EXPECT_EQ(world->GameOverState(), GameOverStates::NONE);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::Game);
    EXPECT_FALSE(Logged("Run: continue")) << "the old death's Resume never landed";
}

TEST_F(RunController, FinishingTheTutorialMarksItPlayedAndTheNextLevelIsTheMain) {
    // Level 1 is the tutorial.
    StartRun(1, 1);
    EXPECT_FALSE(world->PlayedFirstTimeTutorial());
    world->GameOver(true, DeathCollisionType::NONE);
    Seconds(2.2f);
    ASSERT_EQ(app->GetCurrentUIState(), AppState::LevelComplete);
    EXPECT_TRUE(world->PlayedFirstTimeTutorial());
    // Leaving the level-complete screen goes to the character screen, and the game plays the main level next.
    app->TriggerAppState(Frostrun::AppCommand::Back, false);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
    // No level is named here. The game picks it itself, and with the tutorial played that is level
    // 2.
    app->PlayLevel();
    EXPECT_EQ(app->GetCurrentUIState(), AppState::Game);
    EXPECT_EQ(world->CurrentWorldAndLevel().LevelId, 2);
}

TEST_F(RunController, AMidAirDeathThenAContinueAndAJumpRideOn) {
    // The rider has to take part in the run here, because the jump and the landing need the real
    // movement.
    StartRun(1, 2, true);
    Frostrun::Avatar* rider = world->avatar();
    ASSERT_NE(rider, nullptr);
    Seconds(1.0f);
    rider->Jump(Engine::Vec2{0, 0});
    // Ten frames are enough to leave the snow, so the death really strikes in mid-air.
    Step(10);
    ASSERT_TRUE(rider->CheckStatus(Frostrun::AVATAR_STATE_IN_AIR));
    world->GameOver(false, DeathCollisionType::SPLAT); // as a hazard would, in the air
    EXPECT_TRUE(rider->IsDead());
    EXPECT_EQ(rider->JumpCount(), 0) << "a death leaves no jump behind";
    Seconds(2.2f); // the continue
    ASSERT_EQ(world->GameOverState(), GameOverStates::NONE);
    EXPECT_TRUE(rider->CheckStatus(Frostrun::AVATAR_STATE_ALIVE));
    // A jump count or an air state left over from the death would show in this second jump.
    rider->Jump(Engine::Vec2{0, 0});
    Step(60);
    EXPECT_TRUE(rider->CheckStatus(Frostrun::AVATAR_STATE_ALIVE));
    const Engine::Vec3 p = rider->gameObject()->GetTransform().Position();
    // A broken jump state could leave the position infinite or not a number, which the alive check
    // alone would not show.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(RunController, AJumpPressedJustBeforeLandingIsKeptAndOneHighUpIsATrick) {
    StartRun(1, 2, true);
    // The keyboard the run controller reads; a press lands where input events do,
    // at the start of the next frame.
    struct KeyHost : Engine::Host {
        std::function<void()> pending;
        void PollEvents(Engine::Runtime&) override {
            // The exchange empties pending before the call runs, so an event is delivered once and
            // not again on later frames.
            if (pending) std::exchange(pending, {})();
        }
        void Present() override {}
        bool IsHeadless() const override { return true; }
    } host;
    Engine::Input input;
    runtime->SetHost(&host);
    Frostrun::Avatar* rider = world->avatar();
    ASSERT_NE(rider, nullptr);
    // The rider is held by the full brakes during the countdown, so a jump has to wait until they
    // are released.
    for (int i = 0; i < 600 && rider->FullBreaks(); ++i) Step(1);
    ASSERT_FALSE(rider->FullBreaks()) << "the countdown never ended";
    Seconds(0.5f);
    // The press lands in the frame stepped here. The release is merely queued and goes out at the
    // start of the next frame the caller steps, so the button is down for one frame.
    auto pressJump = [&] {
        host.pending = [&] { input.PressButton("Jump"); };
        Step(1);
        host.pending = [&] { input.ReleaseButton("Jump"); };
    };

    // High up: the press is a trick, as ever.
    rider->Jump(Engine::Vec2{0, 0});
    Step(12); // rising
    pressJump();
    EXPECT_TRUE(rider->CheckStatus(Frostrun::AVATAR_STATE_TRICK)) << "a press in the air spins a trick";
    // Rides the trick out to the landing, for at most 300 frames, and then half a second more, so
    // the second jump starts from the snow.
    for (int i = 0; i < 300 && rider->CheckStatus(Frostrun::AVATAR_STATE_IN_AIR); ++i) Step(1);
    Seconds(0.5f);

    // Coming down a hair above the snow: the press waits for the landing and jumps.
    rider->Jump(Engine::Vec2{0, 0});
    // Two frames let the rider lift off before the first height is taken.
    Step(2);
    float lastY = rider->gameObject()->GetTransform().Position().y;
    // Steps until the rider is both falling and below 0.8. Height alone would stop the loop right
    // after take-off, while the rider is low but still rising.
    for (int i = 0; i < 300; ++i) {
        Step(1);
        const float y = rider->gameObject()->GetTransform().Position().y;
        if (y < lastY && y < 0.8f) break;
        lastY = y;
    }
    // If the loop missed the moment or ran out of frames, the press would be tested on the ground
    // and mean nothing.
    ASSERT_TRUE(rider->CheckStatus(Frostrun::AVATAR_STATE_IN_AIR)) << "coming down, still in the air";
    pressJump();
    EXPECT_FALSE(rider->CheckStatus(Frostrun::AVATAR_STATE_TRICK)) << "no spin this close to the snow";
    int frames = 0;
    // The queued release goes out in the first step of this loop. The limit of 30 frames is just a
    // stop; the check after it asks for fewer than 6.
    for (; frames < 30 && rider->CheckStatus(Frostrun::AVATAR_STATE_IN_AIR); ++frames) Step(1);
    EXPECT_LT(frames, 6) << "the rider landed within the buffer";
    Step(2);
    EXPECT_TRUE(rider->IsJumping()) << "the kept press jumped on landing";
    // The host lives on this test's stack, so the runtime must let go of it before the test
    // returns.
    runtime->SetHost(nullptr);
}

TEST_F(RunController, ALevelThatFailsToLoadIsNotRememberedAsTheChoice) {
    StartRun(1, 2);
    Frostrun::Platform::PreferenceStore* prefs = Frostrun::PlayerPrefUtils::Prefs();
    // Starting the run stored level 2 as the choice; this is the value the failed load must leave
    // in place.
    ASSERT_EQ(prefs->GetInt(Frostrun::PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY), 2);
    // Level 99 cannot be loaded, so the call returns false and must not write the preferences
    // before it knows that.
    EXPECT_FALSE(world->SetCurrentWorldAndLevel(1, 99));
    EXPECT_EQ(prefs->GetInt(Frostrun::PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY), 1);
    EXPECT_EQ(prefs->GetInt(Frostrun::PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY), 2);
}

// The debug switch that empties the pool after a level does it between the runs,
// never under the next one.
TEST_F(RunController, EmptyingThePoolAfterALevelLeavesTheNextRunItsCourse) {
    StartRun(1, 2);
    // Set while the first run is under way, so the pool is emptied once this run has ended.
    app->mbDeleteObjectsAfterLevel = true;
    world->GameOver(true, DeathCollisionType::NONE);
    Seconds(2.2f);
    ASSERT_EQ(app->GetCurrentUIState(), AppState::LevelComplete);
    app->TriggerAppState(Frostrun::AppCommand::Back, false);
    ASSERT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
    app->PlayLevel();
    ASSERT_EQ(app->GetCurrentUIState(), AppState::Game) << "the next run started";
    Step(2);
    // The size and the pieces are checked separately: the number the treadmill reports and the
    // pieces it really hands out must both be 17.
    EXPECT_EQ(app->Treadmill()->GetTreadmillSize(), 17);
    std::vector<Frostrun::TreadMillChunk*> pieces;
    app->Treadmill()->GetPieces(pieces);
    EXPECT_EQ(pieces.size(), 17u) << "the new course is on the treadmill";
}

TEST_F(RunController, GodModeKeepsTheRiderFromTheApplicationsGameOverOnly) {
    StartRun(1, 2);
    world->EnableGodMode(true);
    // God mode stops a death that comes through the application, so the state is still NONE when
    // the direct call below is made.
    app->GameOver(false, DeathCollisionType::WALL_HIT);
    EXPECT_EQ(world->GameOverState(), GameOverStates::NONE);
    world->RunGameOver(false, DeathCollisionType::PIT_FALL); // a pit is not stopped by god mode
    EXPECT_EQ(world->GameOverState(), GameOverStates::LIFE_OVER_STATE);
}

TEST_F(RunController, ScoringReadsTheRunsEffectsAndAContinueKeepsTheRunsBoostsButNotItsPickups) {
    StartRun(1, 2);
    // Won for the next run: a trick multiplier and an extra life.
    auto boost = [](const char* name, Frostrun::BoostItem::ItemType type, int value) {
        // Name, type and value are what the test varies; the other arguments are the same for both
        // boosts.
        return Frostrun::BoostItem(name, "", 0, "", type, Frostrun::StatusEffectType::NONE, Frostrun::PickupType::PICKUP_NONE,
                                   value, 1.0f, false, false);
    };
    world->Boosts().AddBoost(boost("tricks", Frostrun::BoostItem::ItemType::SLOT_ITEM_MULTIPLIER_TRICK, 3));
    world->Boosts().AddBoost(boost("life", Frostrun::BoostItem::ItemType::SLOT_ITEM_PICKUP_EXTRALLIFE, 1));
    // A run takes the boosts when it starts, so they have to be added before this second start.
    // The first one was needed to bring up the scene and the world.
    ASSERT_TRUE(Frostrun::StartRun(*app, 1, 2).bOk);
    app->SetScriptedRide(true);
    Frostrun::StatusEffectTracker* effects = world->Effects();
    ASSERT_NE(effects, nullptr);
    // The multipliers are read through the interface the world offers to the rider's side, the
    // same route scoring uses.
    const Frostrun::AvatarRunHooks& hooks = *world;
    EXPECT_EQ(hooks.StatusEffectValue(Frostrun::StatusEffectType::TRICKMULTIPLY), 3);
    // Effects that are not active give a neutral value: 0 where it is added and 1 where it is
    // multiplied.
    EXPECT_EQ(hooks.StatusEffectValue(Frostrun::StatusEffectType::TRICKADD), 0);
    EXPECT_EQ(hooks.StatusEffectValue(Frostrun::StatusEffectType::SLALOMMULTIPLY), 1);
    EXPECT_TRUE(world->Boosts().IsEmpty()) << "the run took the spinner's boosts";

    // Thirty seconds is far longer than the frames stepped below, so it is the death that ends the
    // shield and not its own clock.
    effects->StartTimedEffect(Frostrun::StatusEffectType::SHIELD, 30.0f);
    EXPECT_TRUE(world->GodMode());
    // This direct call gets past the god mode that the shield gives.
    world->RunGameOver(false, DeathCollisionType::PIT_FALL);
    Step(2);
    EXPECT_TRUE(effects->Effects().empty()) << "the game over ends every effect";
    EXPECT_FALSE(world->GodMode()) << "and the shield's god mode with it";
    // Taken after the death has had its cost, so the later comparison shows just what the continue
    // does to the lives.
    const int livesAfterDeath = metrics->GetValue<int>(MC::MAIN, "Lives");
    // Called directly, two frames after the death, without waiting out the two seconds.
    world->ContinueGame();
    Step(2);
    EXPECT_EQ(hooks.StatusEffectValue(Frostrun::StatusEffectType::TRICKMULTIPLY), 3) << "the boost rides on";
    EXPECT_FALSE(effects->IsActive(Frostrun::StatusEffectType::SHIELD)) << "a pickup's shield does not come back";
    EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "Lives"), livesAfterDeath) << "the extra life is not given again";

    // Cleaning up ends the run for good, so the boosts that outlived the continue go too.
    app->CleanUpLevel();
    EXPECT_TRUE(effects->Effects().empty());
    EXPECT_TRUE(world->RunBoosts().IsEmpty());
}

TEST_F(RunController, AMagnetLetsGoOfCoinsThatNeverReachTheRider) {
    StartRun(1, 2); // the rider steps out of the run: nothing ever touches a pulled coin
    Frostrun::StatusEffectTracker* effects = world->Effects();
    ASSERT_NE(effects, nullptr);
    const int coinsBefore = metrics->GetValue<int>(MC::WAYPOINT, "Coins");
    effects->StartTimedEffect(Frostrun::StatusEffectType::COINMAGNET, 0.5f);
    // Six frames give the magnet time to take coins while its half second is still running.
    Seconds(0.1f);
    const auto* magnet = dynamic_cast<const Frostrun::CoinMagnetEffect*>(effects->GetStatusEffect(Frostrun::StatusEffectType::COINMAGNET));
    ASSERT_NE(magnet, nullptr);
    // Kept in a local because the effect has ended by the time the payout is compared.
    const int taken = magnet->PulledCoinCount();
    ASSERT_GT(taken, 0) << "the level has coins near its start";
    // Pulled coins hang under the run's object on their own layer, out of the ground ray's mask.
    int pulled = 0;
    for (Engine::GameObject* child : world->gameObject()->Children()) {
        // Only children whose name begins with "Coin" count, as other objects may hang under the
        // run too.
        if (child->Name().find("Coin") != 0) continue;
        ++pulled;
        // The layer is set on the parts below the coin object, so those are what is checked.
        for (Engine::GameObject* part : child->Children()) EXPECT_EQ(part->Layer(), Frostrun::CoinMagnetEffect::PULLED_LAYER);
    }
    EXPECT_EQ(pulled, taken);
    // Wrapping one side in a std::string compares the text of the names and not their addresses.
    EXPECT_NE(Frostrun::CoinMagnetEffect::PULLED_LAYER, std::string(Frostrun::Avatar::GROUND_LAYER));
    Seconds(3.0f);
    EXPECT_FALSE(effects->IsActive(Frostrun::StatusEffectType::COINMAGNET)) << "the magnet does not hold on for ever";
    // The coins are paid although none touched the rider. Paying one on release and again on
    // removal would push the sum above coinsBefore + taken.
    EXPECT_EQ(metrics->GetValue<int>(MC::WAYPOINT, "Coins"), coinsBefore + taken) << "each coin it took is paid once";
}

} // namespace

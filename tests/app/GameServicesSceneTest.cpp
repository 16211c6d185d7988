// The game scene with a game-service and an analytics double: the board's
// button follows the sign-in, the board shows what the service holds, and the
// screen flow's moments reach the telemetry without changing the game.
#include <gtest/gtest.h>

#include "app/GameSceneFixture.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingGameServices.h"
#include "platform/RecordingPreferences.h"
#include "run/GameMetrics.h"
#include "run/HighScoreManager.h"
#include "services/GameCenter.h"
#include "services/TelemetryManager.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/uiGameCenterBoard.h"
#include "ui/uiMainMenu.h"

namespace {

using Frostrun::AppCommand;
using Frostrun::AppState;
using Frostrun::GameCenter;

// Each matching record adds a bool, so 1 or 0. Records of other kinds for the same clip are left
// out, and the count goes back to the last ClearRecords.
int StartsOf(const Engine::HeadlessAudioBackend& backend, const std::string& clip) {
    int n = 0;
    for (const auto& r : backend.Records()) n += r.kind == Engine::PlayRecord::Kind::Start && r.clipName == clip;
    return n;
}

// Runs the scene with all three doubles handed in through the base fixture's pointers. They are
// members, so they outlive the runtime that TearDown destroys, and a test can fill them before
// booting or read them at any time.
class ServicesScene : public FrostrunTest::GameScene {
protected:
    // The flag has to be in the store before Boot. When it is not wanted nothing is written at
    // all, so the game meets a missing key as on a first start.
    void BootPlayed(bool bTutorialPlayed = true) {
        if (bTutorialPlayed) preferences.SetInt(Frostrun::PlayerPrefUtils::FIRST_TIME_TUTORIAL, 1);
        prefsDouble = &preferences;
        gameServices = &service;
        analytics = &sink;
        Boot();
        // The menu shows once the data is in.
        for (int i = 0; i < 600 && !MenuShown(); ++i) Step(1);
        ASSERT_TRUE(MenuShown());
    }
    // ActiveInHierarchy also needs the parents to be active, so a menu under a hidden parent does
    // not count as shown. The null check covers frames in which the canvas or the menu is not
    // there yet.
    bool MenuShown() {
        auto* menu = Menu();
        return menu && menu->gameObject()->ActiveInHierarchy();
    }
    // The `true` makes the search include inactive objects. Without it the menu could not be
    // looked up before it shows, nor the board while it is closed.
    Frostrun::uiMainMenu* Menu() {
        Engine::GameObject* o = runtime->GetScene().FindRoot("UICanvas");
        return o ? o->GetComponentInChildren<Frostrun::uiMainMenu>(true) : nullptr;
    }
    Frostrun::uiGameCenterBoard* Board() {
        Engine::GameObject* o = runtime->GetScene().FindRoot("UICanvas");
        return o ? o->GetComponentInChildren<Frostrun::uiGameCenterBoard>(true) : nullptr;
    }
    std::string Label(const std::string& path) {
        Engine::GameObject* o = Board()->gameObject()->FindChild(path);
        const Engine::UiText* t = o ? o->GetComponent<Engine::UiText>() : nullptr;
        return t ? t->Text() : "<none>";
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& e : sink.events) names.push_back(e.name);
        return names;
    }

    FrostrunTest::RecordingPreferences preferences;
    FrostrunTest::RecordingGameServices service;
    FrostrunTest::RecordingAnalytics sink;
};

TEST_F(ServicesScene, TheBoardButtonFollowsTheSignIn) {
    struct Case {
        const char* name;
        bool bTutorialPlayed;
        bool bSignInSucceeds;
        bool bShown;
        std::vector<std::string> calls;
    };
    // In the last case the sign-in would succeed, yet the call list is expected to be empty:
    // before the tutorial has been played the game does not even ask.
    const Case cases[] = {
        {"signed in", true, true, true, {"signin"}},
        {"sign-in refused", true, false, false, {"signin"}},
        {"tutorial not played", false, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The doubles live as long as the fixture, so calls and stored values from the previous
        // case have to be wiped before the next boot. Assigning in place keeps their addresses,
        // which BootPlayed hands over again.
        service = {};
        service.bSignInSucceeds = c.bSignInSucceeds;
        preferences = {};
        BootPlayed(c.bTutorialPlayed);
        EXPECT_EQ(service.calls, c.calls);
        ASSERT_NE(Menu()->btnLeaderboards, nullptr);
        EXPECT_EQ(Menu()->btnLeaderboards->gameObject()->ActiveSelf(), c.bShown);
        EXPECT_EQ(app->CanOpenLeaderBoard(), c.bShown);
        // Called in every case on purpose: where CanOpenLeaderBoard is false, opening has to leave
        // the board hidden by itself, since the hidden button is not the sole way in.
        app->OpenLeaderBoard();
        Step(1);
        EXPECT_EQ(Board()->gameObject()->ActiveSelf(), c.bShown);
        // Each case boots a scene of its own, so the old one is taken down here. gtest calls
        // TearDown once more after the last case, which works because resetting an empty pointer
        // does nothing.
        TearDown();
    }
}

TEST_F(ServicesScene, TheBoardShowsTheServicesProgressAndScores) {
    service.records[GameCenter::ACHIEVEMENT_ID_TUTORIAL_FINISHED] = {GameCenter::ACHIEVEMENT_ID_TUTORIAL_FINISHED, 100.0, true};
    // 40.5 is expected on the board as "40%". The bronze medal is row 1; row 2 gets no record here
    // and has to read "0%".
    service.records[GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL] = {GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL, 40.5, false};
    // Of the two scores the row has to show 4200 and not 1200. The other two endless levels have
    // no entry, which the board words as "no score yet" in row 1.
    service.scores["lb_frostpine_endless"] = {1200, 4200};
    BootPlayed();
    // Starts the sound count at this click, so the ones below mean one sound for opening and one
    // for closing.
    Recorder().ClearRecords();
    Menu()->btnLeaderboards->Click();
    Step(2);
    ASSERT_TRUE(Board()->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(StartsOf(Recorder(), "ui_forward"), 1) << "opening is heard";
    struct Row {
        const char* path;
        std::string text;
    };
    const Row rows[] = {
        {"Panel/Achievement0/Percent", "100%"},
        {"Panel/Achievement0/Title", "fresh tracks"},
        {"Panel/Achievement1/Percent", "40%"},
        {"Panel/Achievement2/Percent", "0%"},
        {"Panel/Achievement4/Title", "diamond medal"},
        {"Panel/Score0/Name", "endless pines"},
        {"Panel/Score0/Value", Tinmoth::Toolbox::LocalizationDatabase::FormatNumber(4200)},
        {"Panel/Score1/Value", "no score yet"},
        {"Panel/Score2/Name", "endless aurora"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(Label(r.path), r.text);
    }
    EXPECT_FALSE(Board()->gameObject()->FindChild("Panel/Score3")->ActiveSelf()) << "three endless levels, three rows";

    Board()->btnOK->Click();
    Step(1);
    EXPECT_FALSE(Board()->gameObject()->ActiveSelf());
    EXPECT_EQ(StartsOf(Recorder(), "ui_back"), 1) << "closing is heard";
    EXPECT_EQ(app->GetCurrentUIState(), AppState::MainMenu);
}

TEST_F(ServicesScene, LeavingTheMainMenuTakesTheBoardAlong) {
    BootPlayed();
    app->OpenLeaderBoard();
    Step(1);
    ASSERT_TRUE(Board()->gameObject()->ActiveSelf());
    app->TriggerAppState(AppCommand::Select, false); // the menu's play, as the autopilot presses it
    Step(1);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
    EXPECT_FALSE(Board()->gameObject()->ActiveSelf()) << "no board over the character screen";
}

TEST_F(ServicesScene, TheScreenFlowReportsToTheTelemetryWithoutStoringScores) {
    BootPlayed();
    // Drops what start-up reported, so the indices used below count from the character screen.
    sink.events.clear();
    app->TriggerAppState(AppCommand::Select, false); // the character screen
    app->SetCurrentWorldAndLevel(1, 2);              // a level, as the level select would start it
    Step(5);
    ASSERT_EQ(app->GetCurrentUIState(), AppState::Game);
    // The score is put into the waypoint values during the run, and the exit event has to carry
    // this 900. events[2] is LevelExitNotFinished, third in the expected list.
    app->Metrics()->SetValue<int>(Frostrun::GameMetrics::MetricContainer::WAYPOINT, "Score", 900);
    app->TriggerAppState(AppCommand::Pause, false);
    app->TriggerAppState(AppCommand::Back, false); // the pause menu's way to the main menu
    app->OnApplicationPause(true);
    app->OnApplicationPause(false);
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"AvatarSelected", "LevelStart", "LevelExitNotFinished",
                                                      "AppDuration", "AppDuration"}));
    EXPECT_EQ(FrostrunTest::RecordingAnalytics::IntParam(sink.events[2], "score"), 900);
    EXPECT_EQ(FrostrunTest::RecordingAnalytics::IntParam(sink.events[2], "ExitReason"), 2);
    EXPECT_EQ(app->Metrics()->HighScores().GetHighScore(1, 2), 0) << "an unfinished level stores no high score";
    // One flush for the pause and the resume together, although the list ends with two AppDuration
    // events.
    EXPECT_EQ(sink.flushes, 1) << "flushed on suspend";

    // Switching telemetry off has to hold at once and be remembered: the next suspend adds no
    // event to the five, and the preference reads 0. The default of 1 in GetInt makes a missing
    // key fail the check.
    app->SetTelemetryEnabled(false);
    app->OnApplicationPause(true);
    EXPECT_EQ(sink.events.size(), 5u);
    EXPECT_EQ(preferences.GetInt(Frostrun::TelemetryManager::TELEMETRY_PLAYERPREF_FIELD, 1), 0);
}

} // namespace

/*
 * Boots the whole game through the scene fixture and checks its screen flow, music, pausing,
 * stored settings, language, input and tuning. A test drives the app with commands, suspends or
 * tuning edits, then reads the result from the app, the preferences, the mixer or the recorded
 * sounds. Files that a launch should pick up are written before Boot. Tests of a relaunch call
 * TearDown and Boot again over the same folder, which outlives the app.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameSceneFixture.h"
#include "app/TuningManager.h"
#include "audio/sfxMusicController.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "rider/InputMapper.h"
#include "run/GameMetrics.h"
#include "run/HighScoreManager.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"

using Frostrun::AppCommand;
using Frostrun::AppMain;
using Frostrun::AppState;
using Frostrun::PlayerPrefUtils;
using Engine::LogLevel;
using Track = Frostrun::sfxMusicController::Track;

namespace {

// One expected transition: command, given in state from, leads to state to. The pair of from and
// command is the key, so a pair listed twice would upset the count check below.
struct Edge {
    AppState from;
    AppCommand command;
    AppState to;
};

// The whole screen flow: every edge the game has.
const Edge EDGES[] = {
    {AppState::MainMenu, AppCommand::Info, AppState::Credits},
    {AppState::MainMenu, AppCommand::Select, AppState::CharSelect},
    {AppState::MainMenu, AppCommand::Options, AppState::GameOptionsMM},
    {AppState::MainMenu, AppCommand::Gift, AppState::Gift},
    {AppState::MainMenu, AppCommand::ViewGiftAd, AppState::Ad},
    {AppState::Gift, AppCommand::Back, AppState::MainMenu},
    {AppState::Gift, AppCommand::BackToLevelComplete, AppState::LevelComplete},
    {AppState::Gift, AppCommand::BackToCharSelect, AppState::CharSelect},
    {AppState::Credits, AppCommand::Back, AppState::MainMenu},
    {AppState::CharSelect, AppCommand::Select, AppState::BoostSpinner},
    {AppState::CharSelect, AppCommand::New, AppState::Game},
    {AppState::CharSelect, AppCommand::Back, AppState::MainMenu},
    {AppState::CharSelect, AppCommand::Rate, AppState::RateGame},
    {AppState::CharSelect, AppCommand::ViewCrossPromoAd, AppState::Ad},
    {AppState::CharSelect, AppCommand::ViewGiftAd, AppState::Ad},
    {AppState::CharSelect, AppCommand::Gift, AppState::Gift},
    {AppState::BoostSpinner, AppCommand::Select, AppState::LevelSelect},
    {AppState::BoostSpinner, AppCommand::Back, AppState::CharSelect},
    {AppState::BoostSpinner, AppCommand::New, AppState::Game},
    {AppState::LevelSelect, AppCommand::New, AppState::Game},
    {AppState::LevelSelect, AppCommand::Back, AppState::BoostSpinner},
    {AppState::Game, AppCommand::Pause, AppState::Paused},
    {AppState::Game, AppCommand::GameOver, AppState::GameOver},
    {AppState::Game, AppCommand::Resume, AppState::Game},
    {AppState::Game, AppCommand::Done, AppState::LevelComplete},
    {AppState::Game, AppCommand::Tutorial, AppState::TutorialDialog},
    {AppState::TutorialDialog, AppCommand::Done, AppState::Game},
    {AppState::Paused, AppCommand::Resume, AppState::Game},
    {AppState::Paused, AppCommand::New, AppState::Game},
    {AppState::Paused, AppCommand::Options, AppState::GameOptions},
    {AppState::Paused, AppCommand::Controls, AppState::ControlOptions},
    {AppState::Paused, AppCommand::Debug, AppState::Debug},
    {AppState::Paused, AppCommand::Back, AppState::MainMenu},
    {AppState::Paused, AppCommand::Select, AppState::CharSelect},
    {AppState::ControlOptions, AppCommand::Back, AppState::Paused},
    {AppState::GameOver, AppCommand::ViewRewardAd, AppState::Ad},
    {AppState::GameOver, AppCommand::Resume, AppState::Game},
    {AppState::GameOver, AppCommand::New, AppState::Game},
    {AppState::GameOver, AppCommand::Done, AppState::LevelComplete},
    {AppState::GameOver, AppCommand::Select, AppState::CharSelect},
    {AppState::Ad, AppCommand::Resume, AppState::Game},
    {AppState::Ad, AppCommand::Done, AppState::LevelComplete},
    {AppState::Ad, AppCommand::Select, AppState::CharSelect},
    {AppState::Ad, AppCommand::Gift, AppState::Gift},
    {AppState::LevelComplete, AppCommand::Back, AppState::CharSelect},
    {AppState::LevelComplete, AppCommand::Gift, AppState::Gift},
    {AppState::LevelComplete, AppCommand::ViewGiftAd, AppState::Ad},
    {AppState::RateGame, AppCommand::Back, AppState::CharSelect},
    {AppState::Debug, AppCommand::Back, AppState::Paused},
    {AppState::GameOptions, AppCommand::Back, AppState::Paused},
    {AppState::GameOptions, AppCommand::Done, AppState::MainMenu},
    {AppState::GameOptions, AppCommand::Language, AppState::LanguageSelect},
    {AppState::GameOptionsMM, AppCommand::Back, AppState::MainMenu},
    {AppState::GameOptionsMM, AppCommand::Done, AppState::MainMenu},
    {AppState::GameOptionsMM, AppCommand::Language, AppState::LanguageSelect},
    {AppState::LanguageSelect, AppCommand::Back, AppState::GameOptionsMM},
    {AppState::LanguageSelect, AppCommand::Done, AppState::GameOptions},
};

// Counts the recorded starts of one clip. The && is worked out before the +=, so each record adds
// 1 or 0. The count covers what was recorded since the last ClearRecords.
int StartsOf(const Engine::HeadlessAudioBackend& backend, const std::string& clip) {
    int n = 0;
    for (const auto& r : backend.Records()) n += r.kind == Engine::PlayRecord::Kind::Start && r.clipName == clip;
    return n;
}

} // namespace

using AppMainScene = FrostrunTest::GameScene;

TEST_F(AppMainScene, StartsInTheMainMenuWithEveryEdgeWired) {
    Boot();
    EXPECT_EQ(app->GetCurrentUIState(), AppState::MainMenu);
    const auto& machine = app->StateMachine();
    // Equal totals and the lookups below work together: the loop finds each listed edge, and the
    // count leaves no room for an edge that is not in the table. A new edge in the game therefore
    // needs a new row above.
    EXPECT_EQ(machine.TransitionCount(), std::size(EDGES));
    for (const Edge& e : EDGES) {
        SCOPED_TRACE(std::string(Frostrun::EnumName(e.from)) + " + " + Frostrun::EnumName(e.command));
        auto state = machine.states.find(e.from);
        // ASSERT rather than EXPECT, because the next line reads through the iterator and end()
        // must not be dereferenced.
        ASSERT_NE(state, machine.states.end());
        auto edge = state->second.commands.find(e.command);
        ASSERT_NE(edge, state->second.commands.end());
        EXPECT_EQ(edge->second.toState, e.to);
    }
    // None of these four has a row in the table, and the machine must not hold even an empty entry
    // for them.
    for (AppState empty : {AppState::NONE, AppState::Loading, AppState::LoadMenu, AppState::NewGame})
        EXPECT_FALSE(machine.states.contains(empty));
}

TEST_F(AppMainScene, MenuMusicPlaysAndScreensSwitchTracks) {
    Boot();
    Frostrun::sfxMusicController* music = app->sfxMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->CurrentTrack(), Track::MainMenu);
    EXPECT_EQ(StartsOf(Recorder(), "music_mainmenu"), 1);
    // The path here is main menu, character select, boost spinner, then New straight into the run.
    app->TriggerAppState(AppCommand::Select, true);
    EXPECT_EQ(music->CurrentTrack(), Track::SelectionScreen);
    app->TriggerAppState(AppCommand::Select, true); // boost spinner keeps the same track playing
    // Still one start after two screens: asking for the track that is already playing must not
    // restart its clip.
    EXPECT_EQ(StartsOf(Recorder(), "music_selection"), 1);
    app->TriggerAppState(AppCommand::New, true);
    // Entering the run ends the menu music, so no track is current.
    EXPECT_EQ(music->CurrentTrack(), Track::NONE);
}

TEST_F(AppMainScene, InterfaceSoundOnlyWhenAsked) {
    Boot();
    // Drops whatever the launch recorded, so the counts below begin at zero.
    Recorder().ClearRecords();
    app->TriggerAppState(AppCommand::Info, false);
    EXPECT_EQ(StartsOf(Recorder(), "ui_forward"), 0);
    // Opened only now, so that it holds the errors of the refused command and nothing from the
    // launch.
    Engine::LogCapture capture;
    app->TriggerAppState(AppCommand::Pause, true); // no edge from Credits: the sound still plays
    EXPECT_EQ(StartsOf(Recorder(), "ui_forward"), 1);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::Credits);
    // Exactly two errors are expected for one refused command; a change in how refusals are logged
    // shows up here.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
}

TEST_F(AppMainScene, PauseStopsGameTimeAndDucksTheMixer) {
    Boot();
    // Character select has its own New edge to the game, so two commands are enough to start a
    // run.
    for (AppCommand c : {AppCommand::Select, AppCommand::New}) app->TriggerAppState(c, true);
    Step(3);
    double before = Engine::Time::Time();
    app->TriggerAppState(AppCommand::Pause, true);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::Paused);
    EXPECT_TRUE(app->Paused());
    EXPECT_EQ(audio->Mixer().CurrentSnapshot(), Engine::MixerSnapshot::Paused);
    Step(10);
    // Compared with the time before the pause: ten stepped frames must add nothing to game time.
    EXPECT_DOUBLE_EQ(Engine::Time::Time(), before);
    app->TriggerAppState(AppCommand::Resume, true);
    EXPECT_FALSE(app->Paused());
    EXPECT_EQ(audio->Mixer().CurrentSnapshot(), Engine::MixerSnapshot::Unpaused);
    Step(10);
    // Only growth is checked, to show that the clock runs again after Resume.
    EXPECT_GT(Engine::Time::Time(), before);
}

TEST_F(AppMainScene, SuspendPausesOnlyARun) {
    Boot();
    runtime->Suspend();
    runtime->Resume();
    EXPECT_EQ(app->GetCurrentUIState(), AppState::MainMenu);
    // The unchanged state alone would not tell whether the suspend had sent something; the last
    // command still being NONE adds that check.
    EXPECT_EQ(app->StateMachine().LastCommand(), AppCommand::NONE);
    for (AppCommand c : {AppCommand::Select, AppCommand::New}) app->TriggerAppState(c, true);
    // The two commands above asked for the interface sound, which would spoil the silence check
    // below.
    Recorder().ClearRecords();
    runtime->Suspend();
    EXPECT_EQ(app->GetCurrentUIState(), AppState::Paused);
    EXPECT_EQ(StartsOf(Recorder(), "ui_forward"), 0); // the automatic pause is silent
    runtime->Resume();
    // Coming back to the app does not continue the run: the player stays on the pause screen until
    // a Resume command.
    EXPECT_EQ(app->GetCurrentUIState(), AppState::Paused);
}

TEST_F(AppMainScene, SuspendWritesChangedSettingsAtOnce) {
    Boot();
    prefs->SetInt("MusicVolumeMuted", 1);
    runtime->Suspend();
    // Looks in the file itself, since the point is what reached the disk, and the test calls no
    // Save. The match includes the space after the colon, so it also depends on how the file is
    // laid out.
    EXPECT_NE(folder.ReadRaw("prefs.json").find("\"MusicVolumeMuted\": 1"), std::string::npos);
}

TEST_F(AppMainScene, ASecondControllerDestroysItself) {
    Boot();
    Engine::GameObject* first = app->gameObject();
    // Loads the game's scene a second time while the first controller is alive, which brings in a
    // rival for AppMain::global.
    ASSERT_TRUE(runtime->GetScene().Load("Game"));
    Step(2);
    EXPECT_EQ(AppMain::global, app);
    EXPECT_EQ(app->gameObject(), first);
    // Counts the root objects that carry an AppMain. Two would mean the newcomer survived, none
    // that the first was lost with the scene change.
    int controllers = 0;
    for (Engine::GameObject* root : runtime->GetScene().Roots())
        controllers += root->GetComponent<AppMain>() != nullptr;
    EXPECT_EQ(controllers, 1);
}

TEST_F(AppMainScene, FirstLaunchStoresDefaults) {
    Boot();
    // The fallback of -1 differs from the expected 0, so a key that was never stored fails the
    // check instead of passing as a default.
    EXPECT_EQ(prefs->GetInt(PlayerPrefUtils::LOWPOWERMODE_PLAYERPREF_FIELD, -1), 0);
    EXPECT_EQ(prefs->GetInt(PlayerPrefUtils::MUSIC_MUTED_PLAYERPREF_FIELD, -1), 0);
    // The expected music volume is read from the mixer instead of being written here, so the test
    // still holds when the mix is changed. The fallback of 99 again marks a missing key.
    float designed = 0;
    ASSERT_TRUE(audio->Mixer().GetFloat("MusicChannelVolume", designed));
    EXPECT_FLOAT_EQ(prefs->GetFloat(PlayerPrefUtils::MUSIC_VOL_PLAYERPREF_FIELD, 99), designed);
    EXPECT_EQ(prefs->GetString(PlayerPrefUtils::CURR_SELECTED_LANG), "English");
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
}

TEST_F(AppMainScene, StoredVolumesReachTheMixer) {
    // Music is not muted, so its -20 must reach the mixer as it stands. Sound effects are muted,
    // so their stored -3 must give way to VOL_OFF_DB.
    folder.WriteRaw("prefs.json", R"({"MusicVolume": -20.0, "MusicVolumeMuted": 0, "SFXVolume": -3.0,
                                     "SFXVolumeMuted": 1, "LowPowerModeToggle": 1})");
    Boot();
    float music = 0, sfx = 0;
    audio->Mixer().GetFloat("MusicChannelVolume", music);
    audio->Mixer().GetFloat("SoundFXVolume", sfx);
    EXPECT_FLOAT_EQ(music, -20.0f);
    EXPECT_FLOAT_EQ(sfx, AppMain::VOL_OFF_DB);
    EXPECT_EQ(Engine::Time::TargetFrameRate(), -1); // low-power mode leaves the rate unlimited
}

TEST_F(AppMainScene, LanguageComesFromThePreferenceOrTheDevice) {
    // An empty prefsJson means that no preference file is written for the case; device is the
    // locale handed to Boot.
    struct Case { const char* name; const char* prefsJson; const char* device; const char* expected; };
    const Case cases[] = {
        {"stored language wins", R"({"CurrSelectedLanguage": "German"})", "fr_FR", "German"},
        {"device language when none stored", "", "pt_BR", "Portugese"},
        {"unknown device language is English", "", "ja_JP", "English"},
        {"a stored name we do not know is replaced", R"({"CurrSelectedLanguage": "Klingon"})", "it", "Italian"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the first Boot as well, and the test framework calls it once more at the
        // end, so TearDown has to bear being called with nothing running.
        TearDown();
        // Each launch stores the language it settled on. Left in place, the German of the first
        // case would win over the pt_BR device of the second.
        std::filesystem::remove(folder / "prefs.json");
        if (*c.prefsJson) folder.WriteRaw("prefs.json", c.prefsJson);
        Boot(c.device);
        EXPECT_STREQ(Tinmoth::Toolbox::EnumName(app->LocStringDB()->CurrentLanguage), c.expected);
        // The choice must be stored as well as used: "Klingon" on an Italian device ends as
        // Italian in both places.
        EXPECT_EQ(prefs->GetString(PlayerPrefUtils::CURR_SELECTED_LANG), c.expected);
    }
}

TEST_F(AppMainScene, FlicksLastOneFrame) {
    Boot();
    Frostrun::InputMapper* input = app->InputMapping();
    ASSERT_NE(input, nullptr);
    input->SimulateAxisInput(Frostrun::InputMapper::Control::flick_HORIZONTAL, 0.7f);
    input->SimulateAxisInput(Frostrun::InputMapper::Control::Steering, 0.4f);
    // One frame is enough to tell the two kinds of input apart: the flick of 0.7 falls back to 0,
    // while steering keeps its 0.4 until something changes it.
    Step(1);
    EXPECT_EQ(input->GetAxisValue(Frostrun::InputMapper::Control::flick_HORIZONTAL), 0.0f);
    EXPECT_FLOAT_EQ(input->GetAxisValue(Frostrun::InputMapper::Control::Steering), 0.4f);
}

// --- tuning -------------------------------------------------------------------

TEST_F(AppMainScene, SavedTuningFileDoesNotFireDebugActionsAtLaunch) {
    // Three launches over one folder. The first saves a tuning file and then makes progress, the
    // second must still find that progress although the file lists the debug actions, and the
    // third checks that a deletion asked for by hand lasts.
    Boot();
    ASSERT_TRUE(app->GlobalTuningManager()->SerializeTuningManager()); // holds "Set Played Tutorial" = 0
    // Set after the tuning file was written, so the file says 0 and the preference 1; applying the
    // file's entry at launch would undo the 1.
    prefs->SetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, 1);             // the player finishes the tutorial later
    prefs->Save();
    app->Metrics()->SetValue<int>(Frostrun::GameMetrics::MetricContainer::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK, 1234);
    app->Metrics()->HighScores().SetHighScore(1, 2, 900);
    ASSERT_TRUE(app->Metrics()->SaveUserMetrics());
    TearDown();
    Boot();
    EXPECT_TRUE(folder.Has("metrics.bin"));
    EXPECT_EQ(app->Metrics()->GetValue<int>(Frostrun::GameMetrics::MetricContainer::MAIN,
                                            Frostrun::GameMetrics::PLAYER_COINBANK), 1234);
    EXPECT_EQ(app->Metrics()->HighScores().GetHighScore(1, 2), 900);
    EXPECT_EQ(prefs->GetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL), 1);
    // Editing the action on the debug screen does run it.
    app->GlobalTuningManager()->EditTuningVariable("Delete User Data", 0);
    // The edit passed the value 0 and the data still went, so it is the edit that fires the action
    // and not a non-zero value.
    EXPECT_EQ(app->Metrics()->HighScores().GetHighScore(1, 2), 0);
    TearDown();
    Boot(); // the save now holds a fresh record
    EXPECT_EQ(app->Metrics()->GetValue<int>(Frostrun::GameMetrics::MetricContainer::MAIN,
                                            Frostrun::GameMetrics::PLAYER_COINBANK), 0);
}

TEST_F(AppMainScene, TuningFileValuesApplyAtLaunch) {
    // One file with four cases: a plain number, a name nobody registered, a flag given as 1 and a
    // string where a number belongs.
    folder.WriteRaw("tuning.json",
                    R"({"Swipe Min Distance": 30, "Never Registered": 5, "Display Jump Graph": 1, "Tune Swipe Vel": "x"})");
    Boot();
    EXPECT_FLOAT_EQ(app->swipeMinDistance, 30.0f);
    // Absent from the file, so the registered 45 stands.
    EXPECT_FLOAT_EQ(app->swipeAllowedVariance, 45.0f);
    EXPECT_TRUE(app->ShowJumpGraph);
    EXPECT_FLOAT_EQ(app->mSwipeMaxVelocity, 0.0f); // a member that is not a number gives 0
    Frostrun::TuningData data;
    // Naming a variable in the file does not create it; only registered names can be looked up.
    EXPECT_FALSE(app->GlobalTuningManager()->GetTuningVariable("Never Registered", data));
}

TEST_F(AppMainScene, BrokenTuningFileLeavesRegisteredValues) {
    // An object cut off before its closing brace, valid JSON of the wrong kind, and text that is
    // no JSON at all must all end the same way.
    for (const char* text : {"{\"Swipe Min Distance\": 3", "[1,2]", "not json"}) {
        SCOPED_TRACE(text);
        TearDown();
        folder.WriteRaw("tuning.json", text);
        // Has to exist before Boot, because the file is read and the warning logged during the
        // launch.
        Engine::LogCapture capture;
        Boot();
        // The first text holds a readable 3 before it breaks off; getting 15 shows that nothing is
        // taken from a half-read file.
        EXPECT_FLOAT_EQ(app->swipeMinDistance, 15.0f);
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Tuning file is not a JSON object"));
    }
}

TEST_F(AppMainScene, SetPlayedTutorialStoresTheTruncatedValue) {
    Boot();
    // 1.9 separates the two conversions: cutting gives 1, rounding would give 2.
    app->GlobalTuningManager()->EditTuningVariable("Set Played Tutorial", 1.9f);
    EXPECT_EQ(prefs->GetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL), 1);
    EXPECT_TRUE(PlayerPrefUtils::PlayedFirstTimeTutorial());
    app->GlobalTuningManager()->EditTuningVariable("Set Played Tutorial", 2.0f);
    // With 2 the tutorial counts as not played, so the check is not simply for a non-zero value.
    EXPECT_FALSE(PlayerPrefUtils::PlayedFirstTimeTutorial());
}

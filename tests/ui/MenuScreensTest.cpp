// The menu screens: options (mute and volume round trips through the mixer and
// the preferences, nothing fired by showing, the reset and its confirmation),
// the language list relabelling itself, the rating prompt's answers, the main
// menu's buttons, version label and update message, credits and control options.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "platform/RecordingPreferences.h"
#include "platform/UrlOpener.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/MenuServices.h"
#include "ui/RunScreenKit.h"
#include "ui/uiControlOptions.h"
#include "ui/uiCredits.h"
#include "ui/uiLanguageOptions.h"
#include "ui/uiMainMenu.h"
#include "ui/uiModalDialog.h"
#include "ui/uiRateGame.h"
#include "ui/uiScreenGameOptions.h"
#include "ui/uiTextMessageDialog.h"
#include "ui/uiWidgetAnalogPad.h"

namespace ScreenTest {
namespace {

using Frostrun::AppCommand;
using Frostrun::MenuServices;
using Languages = Tinmoth::Toolbox::LocalizationDatabase::Languages;
using MC = Frostrun::GameMetrics::MetricContainer;

// Records the addresses asked for and answers as told.
class RecordingUrlOpener : public Frostrun::Platform::UrlOpener {
public:
    // The address is recorded before the answer is given, so an attempt that fails still counts as
    // asked for.
    bool OpenUrl(std::string_view url) override {
        opened.emplace_back(url);
        return bOpens;
    }
    std::vector<std::string> opened;
    bool bOpens = true;
};

class MenuWorld : public RunScreenWorld {
protected:
    // The base class goes first because metrics and loc, used below, come from it. The screens
    // find their services through one global object, which is filled here with this fixture's own
    // preferences, mixer and counters. Tests that need quitGame, gameInitText or openLeaderBoard
    // add them on top.
    void SetUp() override {
        RunScreenWorld::SetUp();
        MenuServices& s = MenuServices::Current();
        // Emptied before it is filled, so a service that this fixture does not set is surely unset
        // and not left from elsewhere.
        s = {};
        s.prefs = &prefs;
        s.mixer = &mixer;
        s.urlOpener = &opener;
        s.metrics = metrics.get();
        s.resetGameData = [this] { ++resets; };
        s.setLowPowerMode = [this](bool bOn) { lowPower = bOn; };
        s.clearNotifications = [this] { ++notificationClears; };
        s.optionsFromRun = [this] { return bFromRun; };
        // Bound to the same preferences and mixer as the services, so what a screen writes by
        // either way shows up in the objects the tests read.
        Frostrun::PlayerPrefUtils::Bind({&prefs, &mixer, loc.get(), "en"});
    }
    // The global services hold raw pointers to fixture members and lambdas over this. They are let
    // go first, before the base class takes down its world and the fixture itself ends.
    void TearDown() override {
        MenuServices::Current() = {};
        Frostrun::PlayerPrefUtils::Bind({});
        RunScreenWorld::TearDown();
    }
    // A screen template as the scene holds it: hidden until the screen flow shows it.
    template <class T>
    T* Screen(const char* templatePath) {
        // Null comes back when the template cannot be made or lacks the component T; most callers
        // assert on it. The object is left hidden, so a test decides when the first showing
        // happens and can prepare preferences before it.
        Engine::GameObject* o = Make(templatePath);
        if (!o) return nullptr;
        o->SetActive(false);
        return o->GetComponent<T>();
    }
    float Mixer(const char* parameter) const {
        // A start value far outside the levels used here, so a failed read cannot pass for a real
        // level. EXPECT is used because the function returns a value.
        float dB = 1234.0f;
        EXPECT_TRUE(mixer.GetFloat(parameter, dB));
        return dB;
    }

    FrostrunTest::RecordingPreferences prefs;
    Engine::AudioMixer mixer;
    RecordingUrlOpener opener;
    int resets = 0;
    int notificationClears = 0;
    // Empty until the service is called, which tells never called apart from called with false.
    std::optional<bool> lowPower;
    bool bFromRun = false;
};

// ---- options ----

class OptionsScreen : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        options = Screen<Frostrun::uiScreenGameOptions>("_ui/GameOptions");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use options
        // without checking it.
        ASSERT_NE(options, nullptr);
    }
    Frostrun::uiScreenGameOptions* options = nullptr;
};

TEST_F(OptionsScreen, MuteKeepsTheLevelAndUnmuteRestoresItWhateverStateTheScreenOpensIn) {
    struct Case {
        const char* name;
        // The stored flag and the toggle run opposite ways: 1 here means the toggle is off, since
        // on stands for music that is heard.
        int storedMuted;    // "MusicVolumeMuted" before the screen opens
        float storedVolume; // "MusicVolume" before
        float mixerLevel;   // the mixer as start-up left it
        float restored;     // the level the music comes back at after mute and unmute
    } cases[] = {
        {"heard at -12", 0, -12.0f, -12.0f, -12.0f},
        {"restored muted: the mixer is silent, the stored level survives", 1, -9.0f, -80.0f, -9.0f},
        {"heard but the mixer already silent: the stored level is kept", 0, -15.0f, -80.0f, -15.0f},
    };
    // In the third case the mixer is at -80 while the stored level is -15 and nothing is muted.
    // Muting must not save the mixer's -80 over the -15, or unmuting would bring back silence. In
    // the second, the toggle first goes on, lifting the mixer from -80 to the stored -9; then off
    // and on again must end at -9 once more.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.SetInt("MusicVolumeMuted", c.storedMuted);
        prefs.SetFloat("MusicVolume", c.storedVolume);
        mixer.SetFloat("MusicChannelVolume", c.mixerLevel);
        // The three lines above write preferences themselves; clearing the record makes an empty
        // list mean that showing the screen touched nothing.
        prefs.calls.clear();

        options->UISetActive(true);
        // Showing the stored state changes nothing.
        EXPECT_TRUE(prefs.calls.empty());
        EXPECT_EQ(options->MusicMuteToggle->IsOn(), c.storedMuted == 0);
        EXPECT_FLOAT_EQ(options->MusicVolumeSlider->Value(), c.storedVolume);
        EXPECT_FLOAT_EQ(Mixer("MusicChannelVolume"), c.mixerLevel);

        // Off then on, as the player clicks it (a muted screen starts with on).
        if (!options->MusicMuteToggle->IsOn()) options->MusicMuteToggle->SetIsOn(true);
        // Muting does three things at once: it stores the flag, sends the mixer to -80 and leaves
        // the stored volume as it was. The next switch back on relies on that last one.
        options->MusicMuteToggle->SetIsOn(false);
        EXPECT_EQ(prefs.GetInt("MusicVolumeMuted"), 1);
        EXPECT_FLOAT_EQ(Mixer("MusicChannelVolume"), -80.0f);
        EXPECT_FLOAT_EQ(prefs.GetFloat("MusicVolume"), c.restored);
        options->MusicMuteToggle->SetIsOn(true);
        EXPECT_EQ(prefs.GetInt("MusicVolumeMuted"), 0);
        EXPECT_FLOAT_EQ(Mixer("MusicChannelVolume"), c.restored);
        EXPECT_FALSE(prefs.IsDirty()); // written at once
        // Hidden so that the next case opens the screen again and has it read the newly stored
        // values.
        options->UISetActive(false);
    }
}

TEST_F(OptionsScreen, SlidersSetTheMixerAndThePreferenceAndAReopenedScreenShowsThem) {
    // One channel is heard and the other muted, to show that the same slider movement acts
    // differently on each.
    prefs.SetInt("SFXVolumeMuted", 0);
    prefs.SetInt("MusicVolumeMuted", 1);
    prefs.SetFloat("MusicVolume", -6.0f);
    mixer.SetFloat("MusicChannelVolume", -80.0f);
    options->UISetActive(true);

    // Sound effects are not muted, so the slider reaches both the mixer and the preference.
    options->SFXVolumeSlider->SetValue(-20.0f);
    EXPECT_FLOAT_EQ(Mixer("SoundFXVolume"), -20.0f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("SFXVolume"), -20.0f);
    // Muted music: the level to come back at changes, the music stays silent.
    options->MusicVolumeSlider->SetValue(-30.0f);
    // The muted channel takes the new level in the preference alone; sending it to the mixer too
    // would make the music heard while its toggle says off.
    EXPECT_FLOAT_EQ(Mixer("MusicChannelVolume"), -80.0f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("MusicVolume"), -30.0f);
    EXPECT_FALSE(prefs.IsDirty());

    options->UISetActive(false);
    // Moves the handle without notifying anyone, so the stored -20 stays. When the reopened screen
    // shows -20 again, it must have read the preference and not kept the old slider position.
    options->SFXVolumeSlider->SetValue(0.0f, false);
    options->UISetActive(true);
    EXPECT_FLOAT_EQ(options->SFXVolumeSlider->Value(), -20.0f);
    EXPECT_FLOAT_EQ(options->MusicVolumeSlider->Value(), -30.0f);
    // Unmuting picks up the -30 chosen while the music was silent, not the -6 from before.
    options->MusicMuteToggle->SetIsOn(true);
    EXPECT_FLOAT_EQ(Mixer("MusicChannelVolume"), -30.0f);
}

TEST_F(OptionsScreen, NotificationsAndLowPowerKeepTheirChoiceAndSayIt) {
    prefs.SetInt("NotificationToggle", 1);
    prefs.SetInt("LowPowerModeToggle", 0);
    options->UISetActive(true);
    EXPECT_EQ(options->notificationsText->Text(), "notifications on");
    EXPECT_EQ(options->lowPowerModeText->Text(), "battery saver off");
    // Opening the screen shows the stored choice but must not apply it again, so the service is
    // still uncalled.
    EXPECT_FALSE(lowPower.has_value());

    options->NotificationsToggle->SetIsOn(false);
    EXPECT_EQ(prefs.GetInt("NotificationToggle"), 0);
    // Switching off also clears the notifications, once; switching back on further down leaves the
    // count at 1.
    EXPECT_EQ(notificationClears, 1);
    EXPECT_EQ(options->notificationsText->Text(), "notifications off");
    options->LowPowerModeToggle->SetIsOn(true);
    EXPECT_EQ(prefs.GetInt("LowPowerModeToggle"), 1);
    EXPECT_EQ(lowPower, std::optional<bool>(true));
    EXPECT_EQ(options->lowPowerModeText->Text(), "battery saver on");
    options->NotificationsToggle->SetIsOn(true);
    EXPECT_EQ(notificationClears, 1);
    EXPECT_EQ(prefs.GetInt("NotificationToggle"), 1);
}

TEST_F(OptionsScreen, ResetAsksFirstThenSaysItIsDoneAndIsNotOfferedDuringARun) {
    options->UISetActive(true);
    ASSERT_TRUE(options->btnResetGame->gameObject()->ActiveSelf());
    // Cancel: nothing happens.
    ASSERT_TRUE(options->btnResetGame->Click());
    // The first click only opens a question. The dialog in view is read again after each answer,
    // because the question, the notice and no dialog at all follow one another.
    Frostrun::uiModalDialog* ask = options->ShownDialog();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->txtFieldTitle->Text(), loc->GetLocalizedString("ui_reset_game_modal_title"));
    ASSERT_TRUE(ask->btnCancel->Click());
    EXPECT_EQ(options->ShownDialog(), nullptr);
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(commands.empty());
    // OK: the game is reset once, the notice follows, its OK sends Done.
    ASSERT_TRUE(options->btnResetGame->Click());
    ASSERT_TRUE(options->ShownDialog()->btnAccept->Click());
    // The reset happens on the answer itself, before the notice is read; the count is checked
    // again at the end to show that the notice's own button does not repeat it.
    EXPECT_EQ(resets, 1);
    Frostrun::uiModalDialog* notice = options->ShownDialog();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->txtFieldContent->Text(), loc->GetLocalizedString("ui_game_reset"));
    // The notice has nothing left to cancel, so it offers one button.
    EXPECT_FALSE(notice->btnCancel->gameObject()->ActiveSelf());
    // Done waits for the notice to be answered; sent earlier, it would leave before the player has
    // read that the game was reset.
    EXPECT_TRUE(commands.empty());
    ASSERT_TRUE(notice->btnAccept->Click());
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Done});
    EXPECT_EQ(options->ShownDialog(), nullptr);
    EXPECT_EQ(resets, 1);

    options->UISetActive(false);
    // The screen asks optionsFromRun when it is shown, hence the hide before and the show after
    // this change.
    bFromRun = true;
    options->UISetActive(true);
    EXPECT_FALSE(options->btnResetGame->gameObject()->ActiveSelf());
}

TEST_F(OptionsScreen, ButtonsSendTheirCommands) {
    options->UISetActive(true);
    ASSERT_TRUE(options->btnOK->Click());
    ASSERT_TRUE(options->btnLanguages->Click());
    // The OK button sends Back, not Done. The commands are compared as a whole list, so order and
    // number count too.
    EXPECT_EQ(commands, (std::vector<AppCommand>{AppCommand::Back, AppCommand::Language}));
    EXPECT_EQ(options->txtTitle->Text(), "options");
}

// ---- language list ----

class LanguageList : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        list = Screen<Frostrun::uiLanguageOptions>("_ui/LanguageSelect");
        ASSERT_NE(list, nullptr);
    }
    // Searches by language, so the tests do not depend on the order of the list. Null means no
    // such option; the callers dereference the result directly.
    Frostrun::uiWidgetLanguageOption* Option(Languages language) const {
        for (auto* o : list->ToggleArray)
            if (o->Language == language) return o;
        return nullptr;
    }
    Frostrun::uiLanguageOptions* list = nullptr;
};

TEST_F(LanguageList, SixLanguagesAndTheCurrentOneIsLitWithoutBeingChosenAgain) {
    ASSERT_EQ(list->ToggleArray.size(), 6u);
    // Set before the list is shown, because the lit option is taken from the current language at
    // that moment.
    loc->CurrentLanguage = Languages::German;
    list->UISetActive(true);
    Step();
    EXPECT_TRUE(Option(Languages::German)->OptionToggle->IsOn());
    EXPECT_FALSE(Option(Languages::English)->OptionToggle->IsOn());
    // Lighting the current option is display, not a choice. If it went through the choosing path,
    // opening the list would write the preference.
    EXPECT_TRUE(prefs.calls.empty());
    EXPECT_EQ(loc->CurrentLanguage, Languages::German);
}

TEST_F(LanguageList, FrenchRelabelsTheOpenListAtOnceAndIsKept) {
    loc->CurrentLanguage = Languages::English;
    // The list does not decide where it leads: whoever opens it sets the command, and the accept
    // button sends it.
    list->ExitCommand = AppCommand::Done;
    list->UISetActive(true);
    Step();
    EXPECT_EQ(list->TextFieldTitle->Text(), "language");

    // From here to the title check there is no Step, so the relabelling has to happen within the
    // click.
    Option(Languages::French)->OptionToggle->OnPointerClick({});
    EXPECT_EQ(loc->CurrentLanguage, Languages::French);
    // Kept by the language's English name, not by its number or code.
    EXPECT_EQ(prefs.GetString("CurrSelectedLanguage"), "French");
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(list->TextFieldTitle->Text(), "langue");
    // The options exclude one another: lighting French puts English out.
    EXPECT_FALSE(Option(Languages::English)->OptionToggle->IsOn());

    ASSERT_TRUE(list->ButtonAccept->Click());
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Done});
}

// ---- rating prompt ----

class RatePrompt : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        rate = Screen<Frostrun::uiRateGame>("_ui/RateGame");
        ASSERT_NE(rate, nullptr);
        // Shown by activating its object directly, not through UISetActive as the other screens
        // here.
        rate->gameObject()->SetActive(true);
        Step();
    }
    Frostrun::uiRateGame* rate = nullptr;
};

TEST_F(RatePrompt, OnlyAStorePageThatReallyOpenedCountsAsRated) {
    struct Case {
        const char* name;
        // A pointer to member lets the table name a button of the prompt; the loop applies it to
        // rate.
        Engine::UiButton* Frostrun::uiRateGame::*button;
        bool bStoreOpens;
        // Read from the cases, 0 is still open, 1 rated and 2 declined. A store that failed to
        // open leaves 0, so that player has not been counted as having rated.
        int rated;        // "GameRated" after
        // Asking again later sets the count back to 0, so the wins are gathered anew; the other
        // answers leave the 3 alone.
        int sessionsWon;  // "RateSessionsWon" after (3 before)
        int urlsOpened;
    } cases[] = {
        {"rate now, the store opened", &Frostrun::uiRateGame::btnRateNow, true, 1, 3, 1},
        {"rate now, the store failed to open", &Frostrun::uiRateGame::btnRateNow, false, 0, 3, 1},
        {"declined", &Frostrun::uiRateGame::btnCancel, true, 2, 3, 0},
        {"ask me later", &Frostrun::uiRateGame::btnAskMeLater, true, 0, 0, 0},
    };
    // Gives an identifier but no StoreUrl, so the prompt has to build the market address from the
    // identifier.
    MenuServices::Current().gameInitText = [](std::string_view name) {
        return name == "GooglePlayAppId" ? std::string("org.example.sled") : std::string();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same prompt answers all cases, so both values are put back before each; otherwise
        // the 2 left by declining would still stand in the case after it.
        metrics->SetValue<int>(MC::MAIN, "GameRated", 0);
        metrics->SetValue<int>(MC::MAIN, "RateSessionsWon", 3);
        opener.opened.clear();
        opener.bOpens = c.bStoreOpens;
        commands.clear();
        ASSERT_TRUE((rate->*c.button)->Click());
        EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "GameRated"), c.rated);
        EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "RateSessionsWon"), c.sessionsWon);
        ASSERT_EQ(static_cast<int>(opener.opened.size()), c.urlsOpened);
        // The element is read only when one is expected; the fatal size check above guarantees
        // that it is there.
        if (c.urlsOpened) {
            EXPECT_EQ(opener.opened[0], "market://details?id=org.example.sled");
        }
        // Each answer leaves the prompt with one Back, the failed store included, so the player is
        // never held there.
        EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Back});
    }
    EXPECT_EQ(rate->titleField->Text(), loc->GetLocalizedString("ui_rateustitle"));
}

TEST_F(RatePrompt, AStoreAddressFromTheGameInitValuesWins) {
    // An address given whole is used as it is and takes precedence over one built from an
    // identifier.
    MenuServices::Current().gameInitText = [](std::string_view name) {
        return name == "StoreUrl" ? std::string("https://store.example/sled") : std::string();
    };
    EXPECT_EQ(rate->StoreUrl(), "https://store.example/sled");
    // With no function set the prompt falls back to the identifier it carries itself.
    MenuServices::Current().gameInitText = {};
    EXPECT_EQ(rate->StoreUrl(), "market://details?id=" + rate->GooglePlayAppId);
}

// The address and the identifier are judged separately. A refused address leads to the market
// address, with the given identifier if that is acceptable and the prompt's own if not. In the
// second case the file address is dropped but org.example.sled is kept; in the last two there is
// no address, and the identifier is refused for its characters.
TEST_F(RatePrompt, UnsafeGameInitStoreValuesArePassedOver) {
    struct Case {
        const char* name;
        std::string storeUrl;
        std::string appId;
        std::string expected;
    } cases[] = {
        {"a javascript address", "javascript:alert(1)", "", "market://details?id=" + rate->GooglePlayAppId},
        {"a file address, a good identifier", "file:///etc/passwd", "org.example.sled", "market://details?id=org.example.sled"},
        {"an address with a line break", "https://store.example/\nx", "", "market://details?id=" + rate->GooglePlayAppId},
        {"an identifier with a query", "", "x&evil=1", "market://details?id=" + rate->GooglePlayAppId},
        {"an identifier with a space", "", "org.example sled", "market://details?id=" + rate->GooglePlayAppId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds c by reference inside a global service, so it is valid for this pass of the loop;
        // the next pass replaces it and the line after the loop removes the last one.
        MenuServices::Current().gameInitText = [&c](std::string_view name) {
            return name == "StoreUrl" ? c.storeUrl : name == "GooglePlayAppId" ? c.appId : std::string();
        };
        EXPECT_EQ(rate->StoreUrl(), c.expected);
    }
    MenuServices::Current().gameInitText = {};
}

// ---- main menu ----

class MainMenu : public MenuWorld {
protected:
    void SetUp() override {
        MenuWorld::SetUp();
        menu = Screen<Frostrun::uiMainMenu>("_ui/MainMenu");
        ASSERT_NE(menu, nullptr);
        // The menu is already visible when a test body starts; tests of what happens on showing
        // hide it first.
        menu->UISetActive(true);
        Step();
    }
    Frostrun::uiMainMenu* menu = nullptr;
};

TEST_F(MainMenu, VersionLabelLeavesControlCharactersOut) {
    struct Case {
        const char* name;
        std::string version;
        std::string expected;
    } cases[] = {
        {"plain", "1.2", "ver. 1.2"},
        {"the old separator", std::string("\x03 1.2"), "ver.  1.2"},
        {"line breaks and delete", std::string("1.\n2\r\x7f"), "ver. 1.2"},
        {"non-ascii kept", "1.2-\xc3\xa9", "ver. 1.2-\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called without a menu, on plain text. In the second case the control character goes but
        // the space after it stays, which explains the two spaces in the expected label. The
        // delete character, 0x7f, lies above the printable range and is removed as well. Bytes
        // from 0x80 up are parts of longer characters and remain.
        EXPECT_EQ(Frostrun::uiMainMenu::VersionLabel(c.version), c.expected);
    }
    const std::string& shown = menu->textAppVersion->Text();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // label begins with the prefix.
    EXPECT_EQ(shown.rfind("ver. ", 0), 0u);
    // Plain char may be signed, and a byte such as 0xc3 would then compare as -61; the cast keeps
    // it at 195.
    for (char ch : shown) EXPECT_GE(static_cast<unsigned char>(ch), 0x20u);
}

TEST_F(MainMenu, ButtonsSendTheirCommandsAndTheGiftSlotIsThere) {
    ASSERT_TRUE(menu->btnNewGame->Click());
    ASSERT_TRUE(menu->btnCredits->Click());
    ASSERT_TRUE(menu->btnOptions->Click());
    EXPECT_EQ(commands, (std::vector<AppCommand>{AppCommand::Select, AppCommand::Info, AppCommand::Options}));
    ASSERT_NE(menu->btnGift, nullptr);
    // The slot is found by name, so the template and this constant have to agree.
    EXPECT_EQ(menu->btnGift->Name(), Frostrun::uiMainMenu::GIFT_BUTTON_SLOT);
    // The quit button exists in the template but is hidden here.
    EXPECT_FALSE(menu->btnQuit->gameObject()->ActiveSelf());
    EXPECT_EQ(menu->btnNewGame->gameObject()->GetComponentInChildren<Engine::UiText>()->Text(), "play");
}

TEST_F(MainMenu, LeaderboardOnlyWithAGameServicesClientAndTheTutorialPlayed) {
    struct Case {
        const char* name;
        bool bClient;
        int tutorialPlayed;
        bool bShown;
    } cases[] = {{"no client", false, 1, false}, {"tutorial not played", true, 0, false}, {"both", true, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int opened = 0;
        // A null function stands for having no client. The counter is local to one pass, and the
        // lambda refers to it, so the button is clicked inside the same pass.
        MenuServices::Current().openLeaderBoard = c.bClient ? std::function<void()>([&opened] { ++opened; }) : nullptr;
        prefs.SetInt("FirstTimeTutorial", c.tutorialPlayed);
        // Decides afresh from the service and the preference on each call, so the menu need not be
        // reopened between cases.
        menu->ShowLeaderBoardButton();
        EXPECT_EQ(menu->btnLeaderboards->gameObject()->ActiveSelf(), c.bShown);
        if (c.bShown) {
            ASSERT_TRUE(menu->btnLeaderboards->Click());
            EXPECT_EQ(opened, 1);
        }
    }
}

TEST_F(MainMenu, UpdateMessageNeedsAllFourFields) {
    // Dereferences the result at once, so the texts must be valid JSON; the rejected cases below
    // are well formed and wrong only in their shape.
    auto parse = [](const char* text) { return *Engine::JsonReader::Parse(text, Engine::JsonEscapes::AsWritten).value; };
    // The message comes as an array whose first entry needs author, date, title and body. A
    // missing field rejects it, while an empty title is accepted and replaced by the default.
    struct Case {
        const char* name;
        const char* json;
        bool bShown;
        std::string title;
    } cases[] = {
        {"missing body", R"([{"author":"Ann","date":"May 1","title":"News"}])", false, ""},
        {"not an array", R"({"author":"Ann","date":"May 1","title":"News","body":"Hi"})", false, ""},
        {"empty title: the default one", R"([{"author":"Ann","date":"May 1","title":"","body":"Hi"}])", true,
         loc->GetLocalizedString("ui_default_update_title", Tinmoth::Toolbox::LocalizationDatabase::Formatting::LOWERCASE)},
        {"complete", R"([{"author":"Ann","date":"May 1","title":"Fresh Snow","body":"New levels!"}])", true, "fresh snow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Json doc = parse(c.json);
        menu->DisplayUpdateMessage(&doc);
        Frostrun::uiTextMessageDialog* dialog = menu->UpdateDialog();
        // Compares presence both ways, so an unexpected dialog fails as surely as a missing one.
        // It is fatal, which makes the dereferences below sound.
        ASSERT_EQ(dialog != nullptr, c.bShown);
        if (!dialog) continue;
        EXPECT_EQ(dialog->txtFieldTitle->Text(), c.title);
        // Author and date open the text on lines of their own, in lower case: Ann and May 1 become
        // ann and may 1. The find does not ask that they come at the very start.
        EXPECT_NE(dialog->txtFieldContent->Text().find("ann\nmay 1\n"), std::string::npos);
        menu->UISetActive(false); // hiding gives the dialog back
        EXPECT_EQ(menu->UpdateDialog(), nullptr);
        menu->UISetActive(true);
    }
    // Null is a permitted argument and simply shows nothing.
    menu->DisplayUpdateMessage(nullptr);
    EXPECT_EQ(menu->UpdateDialog(), nullptr);

    // Arriving while the menu is hidden (during a run), it waits for the menu.
    menu->UISetActive(false);
    Engine::Json late = parse(R"([{"author":"Ann","date":"May 2","title":"Later","body":"Hi"}])");
    // The message is kept but no dialog is made while the menu is hidden; the next showing of the
    // menu brings it up.
    menu->DisplayUpdateMessage(&late);
    EXPECT_EQ(menu->UpdateDialog(), nullptr);
    menu->UISetActive(true);
    ASSERT_NE(menu->UpdateDialog(), nullptr);
    EXPECT_EQ(menu->UpdateDialog()->txtFieldTitle->Text(), "later");
}

// ---- every screen ----

TEST_F(MenuWorld, EveryButtonReadsALabelInEveryLanguage) {
    const char* templates[] = {"_ui/MainMenu", "_ui/GameOptions", "_ui/LanguageSelect",
                               "_ui/Credits",  "_ui/ControlOptions", "_ui/RateGame"};
    for (Languages language : {Languages::English, Languages::French, Languages::German, Languages::Portugese}) {
        // Set before the screens are made and shown, so that their labels are filled in this
        // language.
        loc->CurrentLanguage = language;
        for (const char* path : templates) {
            SCOPED_TRACE(std::string(path) + " in " + Tinmoth::Toolbox::EnumName(language));
            // Fetched through the common base class, so one loop can serve all the templates.
            auto* screen = Screen<Frostrun::uiBASE>(path);
            ASSERT_NE(screen, nullptr);
            screen->UISetActive(true);
            Step();
            std::vector<Engine::UiButton*> buttons;
            // The true takes in inactive objects, so buttons hidden at the moment, such as quit in
            // the main menu, need a label as well.
            screen->gameObject()->GetComponentsInChildren(buttons, true);
            EXPECT_FALSE(buttons.empty());
            for (Engine::UiButton* button : buttons) {
                SCOPED_TRACE(button->gameObject()->Name());
                auto* label = button->gameObject()->GetComponentInChildren<Engine::UiText>(true);
                ASSERT_NE(label, nullptr);
                // Empty text is checked apart from the missing key mark, since either would leave
                // the player without a readable button.
                EXPECT_FALSE(label->Text().empty());
                EXPECT_EQ(label->Text().find("::"), std::string::npos); // no missing key
            }
            screen->UISetActive(false);
        }
    }
}

TEST_F(MenuWorld, TheBackKeyQuitsFromTheMainMenuAndAnswersTheScreensOverIt) {
    int quits = 0;
    MenuServices::Current().quitGame = [&quits] { ++quits; };
    // All three screens are made once and start hidden; the cases then show and hide them, so the
    // order of showing decides who receives the key.
    auto* menu = Screen<Frostrun::uiMainMenu>("_ui/MainMenu");
    auto* list = Screen<Frostrun::uiLanguageOptions>("_ui/LanguageSelect");
    auto* rate = Screen<Frostrun::uiRateGame>("_ui/RateGame");
    ASSERT_TRUE(menu && list && rate);
    const Engine::Json news = *Engine::JsonReader::Parse(R"([{"author":"Ann","date":"May 1","title":"News","body":"Hi"}])",
                                                        Engine::JsonEscapes::AsWritten).value;
    struct Case {
        const char* name;
        std::function<void()> show; // over the main menu
        int quits;
        std::vector<AppCommand> commands;
        // The starting values 1 and 4 differ from the 0 and 0 that asking later writes, so a
        // prompt that answers, or one that should not, can be told from the numbers.
        int rated, sessionsWon; // the rating answers after (1 and 4 before)
    };
    const Case cases[] = {
        {"the main menu alone quits", [] {}, 1, {}, 1, 4},
        {"an update message closes first", [&] { menu->DisplayUpdateMessage(&news); }, 0, {}, 1, 4},
        {"the language list from the main menu's options goes back",
         [&] { list->ExitCommand = AppCommand::Back; list->UISetActive(true); }, 0, {AppCommand::Back}, 1, 4},
        {"the language list from the pause menu's options is done",
         [&] { list->ExitCommand = AppCommand::Done; list->UISetActive(true); }, 0, {AppCommand::Done}, 1, 4},
        {"the rating prompt asks again later", [&] { rate->gameObject()->SetActive(true); }, 0, {AppCommand::Back}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        metrics->SetValue<int>(MC::MAIN, "GameRated", 1);
        metrics->SetValue<int>(MC::MAIN, "RateSessionsWon", 4);
        // The menu is shown first and the case's screen over it. The later one must take the key;
        // if it reached the menu as well, quits would be 1.
        menu->UISetActive(true);
        c.show();
        Step();
        // Cleared after showing, so the numbers below come from the key alone.
        quits = 0;
        commands.clear();
        // True means that some screen took the key; which one is told by quits and the commands.
        EXPECT_TRUE(ui->Events().Back());
        EXPECT_EQ(quits, c.quits);
        EXPECT_EQ(commands, c.commands);
        // In the update message case this proves that the key closed the dialog; in the others
        // none was open.
        EXPECT_EQ(menu->UpdateDialog(), nullptr);
        EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "GameRated"), c.rated);
        EXPECT_EQ(metrics->GetValue<int>(MC::MAIN, "RateSessionsWon"), c.sessionsWon);
        // Hides all three whatever the case showed, so the next one starts from nothing. It also
        // sets up the last check, where the key finds no taker.
        rate->gameObject()->SetActive(false);
        list->UISetActive(false);
        menu->UISetActive(false);
    }
    EXPECT_FALSE(ui->Events().Back()) << "with every menu hidden nothing takes the key";
}

// ---- credits and control options ----

TEST_F(MenuWorld, CreditsLinksOpenTheirPagesAndTheTextIsLoaded) {
    auto* credits = Screen<Frostrun::uiCredits>("_ui/Credits");
    ASSERT_NE(credits, nullptr);
    credits->UISetActive(true);
    credits->ResetScroll();
    EXPECT_FALSE(credits->txtFieldContent->Text().empty());
    // The label is put together from the handle, so the text the player reads and the address
    // opened come from the same value.
    EXPECT_EQ(credits->btnTwitter->gameObject()->GetComponentInChildren<Engine::UiText>()->Text(), "@" + credits->TwitterHandle);
    struct Case {
        const char* name;
        Engine::UiButton* Frostrun::uiCredits::*button;
        std::string url;
    } cases[] = {
        {"twitter", &Frostrun::uiCredits::btnTwitter, "https://twitter.com/" + credits->TwitterHandle},
        {"instagram", &Frostrun::uiCredits::btnInstagram, "https://www.instagram.com/" + credits->InstagramHandle},
        {"website", &Frostrun::uiCredits::btnWebsite, credits->WebsiteUrl},
        {"privacy", &Frostrun::uiCredits::btnPrivacy, credits->PrivacyUrl},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opener.opened.clear();
        ASSERT_TRUE((credits->*c.button)->Click());
        // Compared as a whole list, so a link that opens two pages fails too.
        EXPECT_EQ(opener.opened, std::vector<std::string>{c.url});
    }
    ASSERT_TRUE(credits->btnExit->Click());
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Back});
}

TEST_F(MenuWorld, ControlOptionsMoveTheHudPadAndShowOneToHundred) {
    // The number runs opposite to the slider: 0 reads 100, a quarter 75 and a half 50. At the
    // right end it stops at 1 and does not reach 0, so the scale is one to a hundred.
    struct Case {
        const char* name;
        float value;
        const char* text;
    } texts[] = {{"left end", 0.0f, "100"}, {"right end", 1.0f, "1"}, {"middle", 0.5f, "50"}, {"a quarter", 0.25f, "75"}};
    for (const Case& c : texts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Frostrun::uiControlOptions::SensitivityText(c.value), c.text);
    }

    Engine::GameObject* hud = Make("_ui/HUD");
    ASSERT_NE(hud, nullptr);
    auto* pad = hud->GetComponentInChildren<Frostrun::uiWidgetAnalogPad>(true);
    ASSERT_NE(pad, nullptr);
    hud->SetActive(false); // the pad is found while the HUD is hidden, as in the pause menu
    // Changed before the options open, so the slider's 0.25 below must have been read from the
    // pad.
    pad->SetAnalogSensitivity(0.25f);
    auto* controls = Screen<Frostrun::uiControlOptions>("_ui/ControlOptions");
    ASSERT_NE(controls, nullptr);
    controls->UISetActive(true);
    EXPECT_NEAR(controls->SensitivitySlider->Value(), 0.25f, 1e-4f);
    EXPECT_EQ(controls->sensitivityValue->Text(), "75");
    // The change goes straight to the pad, without waiting for the close button, and the number
    // follows: 0.75 reads 25.
    controls->SensitivitySlider->SetValue(0.75f);
    EXPECT_NEAR(pad->GetCurrentAnalogSensitivity(), 0.75f, 1e-4f);
    EXPECT_EQ(controls->sensitivityValue->Text(), "25");
    ASSERT_TRUE(controls->CloseButton->Click());
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Back});
}

} // namespace
} // namespace ScreenTest

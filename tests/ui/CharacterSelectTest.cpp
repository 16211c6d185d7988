// The character screen in the running game scene: the riders on their stage,
// navigation by buttons, keys and swipes, which rider the run gets (never one
// still to be bought), the stored choice and its fallback, the ratings text,
// and buying through the confirmation dialog, kept over a relaunch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "app/GameSceneFixture.h"
#include "app/RunScreens.h"
#include "content/AssetLoader.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "platform/RecordingPreferences.h"
#include "progression/CharacterRoster.h"
#include "rider/Avatar.h"
#include "rider/AvatarCharacterModel.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/ScreenServices.h"
#include "ui/uiCharacterSelect.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/uiModalDialog.h"
#include "ui/uiWidgetAnimatedFX.h"

namespace {

using Frostrun::AppCommand;
using Frostrun::AppState;
using Frostrun::Guid;
using Frostrun::uiCharacterSelect;
using C = Frostrun::GameMetrics::MetricContainer;

// Parse hands back a value that is dereferenced at once, so each literal here has to be
// well-formed GUID text. They must also name riders of the shipped catalogue, because the tests
// look them up on the stage with IndexOf.
const Guid RAROV = *Guid::Parse("240355c3-f38a-43bf-8f60-506a7b1ede03");
const Guid VIRIRA = *Guid::Parse("3fb278fd-6784-453e-9c11-71046926fc4b");
const Guid FLIP = *Guid::Parse("1aae7804-6c32-4368-8fe8-1c08142501f7");
const Guid PLACEHOLDER = *Guid::Parse(Frostrun::CharacterRoster::LOCKED_GUID);
// Has to equal the price in the catalogue: one test buys with exactly this many coins and expects
// 0 left, another holds 2499 and expects a refusal.
constexpr int VIRIRA_PRICE = 2500;
// At 100 dots an inch, 100 pixels of finger travel are one inch, which the swipe test counts on.
constexpr float DPI = 100.0f;
// The number itself is arbitrary, but the down, move, up and exit events of one swipe must share
// it to count as the same finger.
constexpr std::int64_t FINGER = 4;

// Fixture that boots the whole game and drives its character screen. A test calls Launch, then
// Show, then works through the small helpers. Calling Launch again stands for closing and
// reopening the game: everything is rebuilt, except the recorded preferences, the pointer routing
// and the input object, which live as long as the fixture.
class CharacterScreen : public FrostrunTest::GameScene {
protected:
    // Only the pointer is set, and the boot waits for Launch. That leaves a test room to write
    // preferences first and have the game find them while starting.
    void SetUp() override { prefsDouble = &recordedPrefs; }
    // The global pointer to the tween runner is cleared first, and the runner itself is freed
    // last. The hook added in Launch calls tweens on each frame, so the runner must still exist
    // while the base class takes the game down.
    void TearDown() override {
        input.reset();
        ui.reset();
        Engine::TweenRunner::SetCurrent(nullptr);
        GameScene::TearDown();
        tweens.reset();
    }

    // Boots the game (or boots it again over the same data folder: a relaunch).
    void Launch() {
        // A relaunch undoes the previous boot in order: the global runner pointer, then the
        // runtime whose hook uses the runner, then the runner, and last the shared services, so
        // that the new boot starts from empty ones. On the first call there is no runtime and the
        // block is skipped.
        if (runtime) {
            Engine::TweenRunner::SetCurrent(nullptr);
            runtime.reset();
            tweens.reset();
            Frostrun::AppServices::Current() = {};
        }
        // Set before Boot so that the game already sees the screen size and density while it
        // starts.
        device.SetScreen(1920, 1080, DPI);
        Boot();
        // The game's tween runner, ticked after the frame's updates as the game ticks it.
        tweens = std::make_unique<Engine::TweenRunner>(runtime->GetScene());
        Engine::TweenRunner::SetCurrent(tweens.get());
        // The hook reads the tweens member when it runs rather than keeping a pointer from now.
        // The runtime therefore must not run a frame once that member has been reset.
        runtime->AddEndOfUpdateHook([this] { tweens->Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime()); });
        runtime->SetHost(&host);
        Engine::Canvas::SetScreenSize(1920, 1080);
        if (!ui) ui = std::make_unique<Engine::UiSystem>(); // routes the pointer to the screens
        if (!input) input = std::make_unique<Engine::Input>();
        // Data loads over several frames, so the loop steps until the first load is counted and
        // gives up after 600 frames. The assertion below then fails instead of the test hanging.
        for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
        ASSERT_GT(app->DataLoadCount(), 0);
        ASSERT_NE(app->Screens(), nullptr);
        // The plain pointers are fetched again on each launch, because a relaunch builds the game
        // anew. A test must not go on using a dialog or widget it got before calling Launch a
        // second time.
        screen = app->Screens()->CharacterSelect();
        ASSERT_NE(screen, nullptr);
        world = app->gameWorld();
        ASSERT_NE(world, nullptr);
        metrics = app->Metrics();
    }
    // The state machine's way in, then the screen itself (the transition shows it in the game).
    void Show() {
        // The state has to be MainMenu on entry, so a test that shows the screen twice must go
        // back through the menu in between.
        ASSERT_EQ(app->GetCurrentUIState(), AppState::MainMenu);
        app->TriggerAppState(AppCommand::Select, false);
        ASSERT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
        screen->UISetActive(true);
        Step(2);
    }
    void Centre(int index) {
        // MoveSelection takes a step and not a target, hence the subtraction: from index 1 to
        // index 4 it is asked for 3, and from 4 back to 1 for -3.
        screen->MoveSelection(index - screen->SelectedIndex());
        Step(30); // the 0.2 s snap and its overshoot
        ASSERT_EQ(screen->SelectedIndex(), index);
    }
    // Searches the riders now on the stage, so the screen must be showing: hiding it empties the
    // list and this gives -1. Handed on to Centre, a -1 fails the assertion there, since the
    // selection stops at 0.
    int IndexOf(const Guid& guid) const {
        for (const Frostrun::AvatarListItem& item : screen->Avatars())
            if (item.mAssetInfo.mCharGuid == guid) return item.mIndex;
        return -1;
    }
    // Writes the coin bank straight into the metrics, past any earning or spending, and then has
    // the screen refresh its texts, since the change did not come through it.
    void SetBank(int coins) {
        metrics->SetValue<int>(C::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK, coins);
        screen->RefreshLocalizedFields();
    }
    int Bank() const { return metrics->GetValue<int>(C::MAIN, Frostrun::GameMetrics::PLAYER_COINBANK); }
    // Asks for the state in the hierarchy, so a button under a hidden parent counts as not shown,
    // and so does a null pointer.
    bool Shown(const Engine::UiButton* button) const { return button && button->gameObject()->ActiveInHierarchy(); }
    // Counts the recorded writes of the selection key since the fixture began, relaunches and
    // StoreChoice included. The total means little alone, so tests take it before an action and
    // compare afterwards.
    int SelectionWrites() const {
        return static_cast<int>(std::count(recordedPrefs.calls.begin(), recordedPrefs.calls.end(),
                                           std::string("set ") + Frostrun::PlayerPrefUtils::CURR_SELECTED_CHARACTER));
    }
    // Puts any text under the selection key without going through the game, which is how unusable
    // values get there. It has an effect only when the game next reads the key, in Launch or in
    // Show.
    void StoreChoice(const std::string& text) {
        recordedPrefs.SetString(Frostrun::PlayerPrefUtils::CURR_SELECTED_CHARACTER, text);
    }

    // Input lands where the window's events do: at the start of the next frame.
    struct EventHost : Engine::Host {
        std::vector<std::function<void()>> pending;
        void PollEvents(Engine::Runtime&) override {
            // The queue is swapped for an empty one before its events run. Each event is delivered
            // once, and one that queues another does not change the vector being walked: the
            // newcomer waits for the next poll.
            for (auto& event : std::exchange(pending, {})) event();
        }
        void Present() override {}
        bool IsHeadless() const override { return true; }
    } host;
    // Queues one event and runs one frame, so on return the game has already reacted to it. Two
    // calls put their events into two different frames, which a press and its release need to be
    // seen apart.
    void Feed(std::function<void()> event) {
        host.pending.push_back(std::move(event));
        Step(1);
    }

    std::unique_ptr<Engine::TweenRunner> tweens;
    FrostrunTest::RecordingPreferences recordedPrefs; // kept over a relaunch, as a device keeps them
    std::unique_ptr<Engine::UiSystem> ui;
    std::unique_ptr<Engine::Input> input;
    // These three are borrowed from the running game and filled in by Launch. Until then they are
    // null, and the helpers that use them must not be called.
    uiCharacterSelect* screen = nullptr;
    Frostrun::GameWorld* world = nullptr;
    Frostrun::GameMetrics* metrics = nullptr;
};

// Riders stand 2.8 apart towards negative x, so the index is x / -2.8, rounded and held within the
// row. -4.1 gives 1.46 and so 1, -4.3 gives 1.54 and so 2, and -4.2 is exactly 1.5 and goes up to
// 2. -30 would be 10.7 and is cut to the last index, 4. An empty row gives 0 and not -1.
TEST(CharacterCarousel, NearestIndexOfACameraPosition) {
    struct Case { const char* name; float x; int count; int expected; };
    const Case cases[] = {
        {"right of the first model", 0.3f, 5, 0},
        {"at the first model", 0.0f, 5, 0},
        {"-4.1 is nearer the second", -4.1f, 5, 1},
        {"-4.3 is nearer the third", -4.3f, 5, 2},
        {"exactly half way goes up", -4.2f, 5, 2},
        {"a rest at -5.5 is the third", -5.5f, 5, 2},
        {"past the last model", -30.0f, 5, 4},
        {"no models", -3.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uiCharacterSelect::NearestIndex(c.x, c.count), c.expected);
    }
}

TEST_F(CharacterScreen, StageHoldsEveryRiderScaledFromTheCatalogue) {
    Launch();
    Show();
    ASSERT_NE(screen->Stage(), nullptr);
    EXPECT_TRUE(screen->Stage()->ActiveSelf());
    const auto& list = app->AssetLoader()->AvatarList();
    // Equal sizes mean that nothing of the catalogue is left out: locked riders and the
    // placeholder stand in the row too.
    ASSERT_EQ(screen->Avatars().size(), list.size());
    for (const Frostrun::AvatarListItem& item : screen->Avatars()) {
        SCOPED_TRACE(item.mAssetInfo.mPrefabName);
        const float s = item.mAssetInfo.mScale;
        // A flipped rider is mirrored by a negative x scale while y stays positive. A scale of 1.2
        // becomes -1.2 across and 1.2 upwards.
        EXPECT_FLOAT_EQ(item.mBaseScale.x, item.mAssetInfo.bIsFlippedCharacter ? -s : s);
        EXPECT_FLOAT_EQ(item.mBaseScale.y, s);
    }
    // The row stops half a metre past its ends.
    const float last = uiCharacterSelect::OFFSET_DIST_X * static_cast<float>(list.size() - 1);
    // The first rider is at 0 and the row runs towards negative x, so 0.5 is the upper limit and
    // half a metre below the last rider the lower one. With five riders the last is at -11.2 and
    // the camera stops at -11.7.
    EXPECT_FLOAT_EQ(screen->ClampCameraX(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(screen->ClampCameraX(last - 3.0f), last - 0.5f);

    screen->UISetActive(false);
    EXPECT_FALSE(screen->Stage()->ActiveSelf());
    EXPECT_TRUE(screen->Avatars().empty());
}

TEST_F(CharacterScreen, StoredChoiceFallsBackToTheFirstAvailableRider) {
    struct Case { const char* name; std::string stored; };
    const Case cases[] = {
        {"a rider the catalogue lacks", "ffffffff-0000-4000-8000-000000000001"},
        {"a rider still to be bought", VIRIRA.ToString()},
        {"the placeholder", PLACEHOLDER.ToString()},
        {"text that is no GUID", "not a guid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreChoice(c.stored);
        Launch();
        EXPECT_EQ(world->SelectedCharacter(), RAROV); // the rider the run would get
        // Stored a second time so that Show meets the bad value itself, whatever the launch has
        // done with the preference.
        StoreChoice(c.stored);                        // and the screen's own reading of it
        Show();
        EXPECT_EQ(screen->CentredCharacter(), RAROV);
        EXPECT_EQ(world->SelectedCharacter(), RAROV);
        // The fallback is the first rider of the row, so the camera must rest at 0 as well. A
        // screen that changed the selection but not the camera would fail here.
        EXPECT_FLOAT_EQ(screen->CameraX(), 0.0f);
    }
}

TEST_F(CharacterScreen, ABoughtStoredChoiceIsKept) {
    Launch();
    SetBank(VIRIRA_PRICE);
    // Bought directly through the metrics, without the dialog. The purchase has to outlast the
    // relaunch below, or the stored choice would count as locked and fall back to the first rider.
    ASSERT_EQ(metrics->UnlockCharacterWithCoins(VIRIRA), Frostrun::GameMetrics::PurchaseResult::Bought);
    StoreChoice(VIRIRA.ToString());
    Launch();
    EXPECT_EQ(world->SelectedCharacter(), VIRIRA);
    Show();
    EXPECT_EQ(screen->CentredCharacter(), VIRIRA);
    EXPECT_FLOAT_EQ(screen->CameraX(), uiCharacterSelect::OFFSET_DIST_X * static_cast<float>(IndexOf(VIRIRA)));
}

TEST_F(CharacterScreen, ARiderNotBoughtIsNeverTakenIntoARun) {
    Launch();
    Show();
    ASSERT_EQ(world->SelectedCharacter(), RAROV);
    // Taken after Show, so that a write made while opening the screen is not blamed on the
    // browsing that follows.
    const int writes = SelectionWrites();
    Centre(IndexOf(VIRIRA));
    EXPECT_EQ(screen->CentredCharacter(), VIRIRA);
    EXPECT_EQ(world->SelectedCharacter(), RAROV);
    EXPECT_EQ(SelectionWrites(), writes);
    // For a locked rider the price button takes the place of the select button, so just one of the
    // two may be showing.
    EXPECT_FALSE(Shown(screen->btnCharSelect));
    ASSERT_TRUE(Shown(screen->btnLockedCoins));
    EXPECT_TRUE(screen->overlayLockImage->ActiveSelf());

    // The call goes past the hidden button, which proves that selectCharacter checks the lock
    // itself instead of relying on the button being out of reach.
    screen->selectCharacter(); // as a stray press would
    Step(1);
    EXPECT_EQ(app->GetCurrentUIState(), AppState::CharSelect);
    EXPECT_EQ(world->SelectedCharacter(), RAROV);
    EXPECT_NE(world->avatar()->CharacterModel()->CharacterInfo().mCharGuid, VIRIRA);

    // The placeholder is shown but cannot be chosen or bought.
    Centre(IndexOf(PLACEHOLDER));
    // The placeholder differs from a rider that is for sale: the select button stays visible but
    // dead, and no price is offered.
    EXPECT_TRUE(Shown(screen->btnCharSelect));
    EXPECT_FALSE(screen->btnCharSelect->IsInteractable());
    EXPECT_FALSE(Shown(screen->btnLockedCoins));
    EXPECT_EQ(world->SelectedCharacter(), RAROV);
}

TEST_F(CharacterScreen, TheChoiceIsStoredWhenItChangesOnly) {
    Launch();
    SetBank(VIRIRA_PRICE);
    ASSERT_EQ(metrics->UnlockCharacterWithCoins(VIRIRA), Frostrun::GameMetrics::PurchaseResult::Bought);
    Show();
    const int writes = SelectionWrites();
    Step(120);
    EXPECT_EQ(SelectionWrites(), writes); // standing still writes nothing
    Centre(IndexOf(VIRIRA));
    // The extra 60 frames give a repeated write time to show up. A screen that stored the choice
    // on each frame would end far above writes + 1.
    Step(60);
    EXPECT_EQ(SelectionWrites(), writes + 1);
    EXPECT_EQ(recordedPrefs.GetString(Frostrun::PlayerPrefUtils::CURR_SELECTED_CHARACTER), VIRIRA.ToString());
    EXPECT_EQ(world->SelectedCharacter(), VIRIRA);
}

TEST_F(CharacterScreen, ArrowsAndKeysStopAtTheEnds) {
    Launch();
    Show();
    const int last = static_cast<int>(screen->Avatars().size()) - 1;
    ASSERT_EQ(screen->SelectedIndex(), 0);
    EXPECT_FALSE(screen->btnLeft->IsInteractable());
    EXPECT_TRUE(screen->btnRight->IsInteractable());
    screen->MoveSelection(-1);
    Step(30);
    EXPECT_EQ(screen->SelectedIndex(), 0);

    // With five riders last is 4, so six presses are made from index 0: four of them move, and the
    // other two must be swallowed at the end instead of wrapping round.
    for (int i = 0; i < last + 2; ++i) { // one press more than the row has
        Feed([this] { input->PressButton("dPad Right"); });
        Feed([this] { input->ReleaseButton("dPad Right"); });
        Step(30);
    }
    EXPECT_EQ(screen->SelectedIndex(), last);
    EXPECT_FLOAT_EQ(screen->CameraX(), uiCharacterSelect::OFFSET_DIST_X * static_cast<float>(last));
    EXPECT_TRUE(screen->btnLeft->IsInteractable());
    EXPECT_FALSE(screen->btnRight->IsInteractable());

    ASSERT_TRUE(screen->btnLeft->Click());
    Step(30);
    EXPECT_EQ(screen->SelectedIndex(), last - 1);
}

TEST_F(CharacterScreen, ASwipeMovesTwoRidersPerInchAndSettlesOnOne) {
    Launch();
    Show();
    Feed([this] { input->PointerDown(FINGER, 1100, 420); });
    // Ten moves of 10 pixels make 100 pixels, one inch at the set density. At two riders an inch
    // and 2.8 between riders the camera travels 5.6, hence the -5.6 below.
    for (int x = 1090; x >= 1000; x -= 10) // one inch to the left
        Feed([this, x] { input->PointerMove(FINGER, static_cast<float>(x), 420); });
    // The finger now rests on the glass, so the camera has to hold its place and the state stays
    // Panning until the finger is lifted.
    Step(3);
    EXPECT_NEAR(screen->CameraX(), -5.6f, 0.01f);
    EXPECT_EQ(screen->CurrentState(), uiCharacterSelect::State::Panning);
    Feed([this] {
        input->PointerUp(FINGER, 1000, 420);
        input->PointerExit(FINGER);
    });
    Step(120);
    EXPECT_EQ(screen->CurrentState(), uiCharacterSelect::State::NONE);
    const float rest = screen->CameraX() / uiCharacterSelect::OFFSET_DIST_X;
    // The camera must rest on a rider: its position divided by the spacing is a whole number, give
    // or take 0.001. Which rider is left open from the third onwards, because the release may
    // carry the row further.
    EXPECT_NEAR(rest, std::round(rest), 1e-3f);
    EXPECT_GE(screen->SelectedIndex(), 2);
}

TEST_F(CharacterScreen, RatingsFollowTheDefaults) {
    Launch();
    Show();
    auto loc = [](const char* key) { return Frostrun::ScreenServices::GetLocString(key) + "\n"; };
    struct Case { const char* name; Guid guid; int boostLines; std::vector<const char*> stats; };
    const Case cases[] = {
        {"Rarov rides with the defaults", RAROV, 0, {}},
        {"Virira", VIRIRA, 1, {"avatar_stat_high_jump", "avatar_stat_long_jump", "avatar_stat_fast"}},
        {"Flip", FLIP, 1, {"avatar_stat_high_jump", "avatar_stat_short_jump", "avatar_stat_fast"}},
        {"Nubbin", *Guid::Parse("aee6dae9-c1aa-48da-98e4-cf7351652e5b"), 2,
         {"avatar_stat_low_jump", "avatar_stat_short_jump", "avatar_stat_slow"}},
        {"Panda, three above the default speed", *Guid::Parse("fe513f87-d4d6-4d27-8c9a-fc7f51f9cd08"), 2,
         {"avatar_stat_high_jump", "avatar_stat_long_jump", "avatar_stat_veryfast"}},
        {"Donut, more than two below", *Guid::Parse("5212d064-c913-4764-b04d-62bc0b878188"), 2,
         {"avatar_stat_low_jump", "avatar_stat_long_jump", "avatar_stat_veryslow"}},
        {"the placeholder", PLACEHOLDER, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Centre(IndexOf(c.guid));
        const std::string text = screen->boostStatsField->Text();
        std::string stats;
        for (const char* key : c.stats) stats += loc(key);
        // Guards the subtraction on the next line: both sizes are unsigned, so a text shorter than
        // the expected ratings would wrap round to a huge start position.
        ASSERT_GE(text.size(), stats.size());
        EXPECT_EQ(text.substr(text.size() - stats.size()), stats);
        const long lines = std::count(text.begin(), text.end(), '\n');
        // Boost lines come first and rating lines last, each ending in a line break: Virira has 1
        // + 3 = 4, Nubbin 2 + 3 = 5. For a rider with no ratings the comparison above holds for
        // any text, so this count is what proves the field empty.
        EXPECT_EQ(lines, c.boostLines + static_cast<long>(c.stats.size()));
        EXPECT_EQ(text.find("::"), std::string::npos); // every boost found and localized
    }
}

TEST_F(CharacterScreen, BuyingAtExactlyThePriceSurvivesARelaunch) {
    Launch();
    Show();
    SetBank(VIRIRA_PRICE);
    Centre(IndexOf(VIRIRA));
    ASSERT_TRUE(screen->btnLockedCoins->Click());
    Frostrun::uiModalDialog* dialog = screen->PurchaseDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->btnCancel->gameObject()->ActiveSelf()); // a real choice: OK or Cancel
    ASSERT_TRUE(dialog->btnAccept->Click());
    EXPECT_EQ(screen->PurchaseDialog(), nullptr);
    EXPECT_EQ(Bank(), 0);
    EXPECT_TRUE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));
    // The buttons and the selection are looked at after one more frame, so the screen has had an
    // update in which to notice the purchase.
    Step(1);
    EXPECT_TRUE(Shown(screen->btnCharSelect));
    EXPECT_TRUE(screen->btnCharSelect->IsInteractable());
    EXPECT_FALSE(Shown(screen->btnLockedCoins));
    EXPECT_EQ(world->SelectedCharacter(), VIRIRA);
    EXPECT_EQ(screen->CoinTextField->Text(), Tinmoth::Toolbox::LocalizationDatabase::FormatCurrencyNumber(0));
    ASSERT_NE(app->Screens()->Confetti(), nullptr);
    EXPECT_GT(app->Screens()->Confetti()->ShownPieceCount(), 0);

    // Second boot over the same data folder: coins, unlock and selection must all come from what
    // was saved, as nothing is set again here.
    Launch();
    EXPECT_EQ(Bank(), 0);
    EXPECT_TRUE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));
    EXPECT_EQ(world->SelectedCharacter(), VIRIRA);
}

TEST_F(CharacterScreen, OneCoinShortIsRefusedAndChangesNothing) {
    Launch();
    Show();
    SetBank(VIRIRA_PRICE - 1);
    Centre(IndexOf(VIRIRA));
    ASSERT_TRUE(screen->btnLockedCoins->Click());
    Frostrun::uiModalDialog* dialog = screen->PurchaseDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->btnCancel->gameObject()->ActiveSelf()); // only OK: nothing to confirm
    // OK on the refusal only closes it. The price button is back afterwards, and the 2499 coins
    // are untouched.
    ASSERT_TRUE(dialog->btnAccept->Click());
    EXPECT_EQ(Bank(), VIRIRA_PRICE - 1);
    EXPECT_FALSE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));
    EXPECT_TRUE(Shown(screen->btnLockedCoins));
    EXPECT_EQ(world->SelectedCharacter(), RAROV);

    Launch();
    EXPECT_FALSE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));
}

TEST_F(CharacterScreen, CoinsSpentWhileTheDialogIsOpenBuyNothing) {
    Launch();
    Show();
    SetBank(VIRIRA_PRICE);
    Centre(IndexOf(VIRIRA));
    ASSERT_TRUE(screen->btnLockedCoins->Click());
    ASSERT_NE(screen->PurchaseDialog(), nullptr);
    // The dialog was opened with enough coins, and 10 are taken away before the answer. Accepting
    // must therefore check the bank again at the moment of buying: 2490 stays 2490 and the rider
    // stays locked.
    SetBank(VIRIRA_PRICE - 10);
    ASSERT_TRUE(screen->PurchaseDialog()->btnAccept->Click());
    EXPECT_EQ(Bank(), VIRIRA_PRICE - 10);
    EXPECT_FALSE(metrics->UnlockedCharacters().IsUnLocked(VIRIRA));
}

TEST_F(CharacterScreen, LeavingWithTheDialogOpenGivesItBack) {
    Launch();
    Show();
    SetBank(VIRIRA_PRICE);
    Centre(IndexOf(VIRIRA));
    ASSERT_TRUE(screen->btnLockedCoins->Click());
    ASSERT_NE(screen->PurchaseDialog(), nullptr);
    ASSERT_TRUE(screen->btnBack->Click());
    EXPECT_EQ(app->GetCurrentUIState(), AppState::MainMenu);
    // The back button only changes the state here, so the test hides the screen itself. Hiding is
    // what gives up the dialog; without that, the next Show would still hold the old question.
    screen->UISetActive(false);
    EXPECT_EQ(screen->PurchaseDialog(), nullptr);
    Show();
    EXPECT_EQ(screen->PurchaseDialog(), nullptr);
    EXPECT_EQ(Bank(), VIRIRA_PRICE);
}

TEST_F(CharacterScreen, ChoosingGoesOnToTheSpinnerOrFirstIntoTheTutorial) {
    struct Case { const char* name; bool bTutorialPlayed; AppState expected; };
    const Case cases[] = {
        {"first time: straight into the tutorial", false, AppState::Game},
        {"afterwards: the boost spinner", true, AppState::BoostSpinner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordedPrefs.SetInt(Frostrun::PlayerPrefUtils::FIRST_TIME_TUTORIAL, c.bTutorialPlayed ? 1 : 0);
        Launch();
        Show();
        ASSERT_TRUE(screen->btnCharSelect->Click());
        // The change of state may take many frames, so the loop steps until the expected state is
        // reached, for 600 frames at most. The check after it reports a wait that ran out.
        for (int i = 0; i < 600 && app->GetCurrentUIState() != c.expected; ++i) Step(1);
        EXPECT_EQ(app->GetCurrentUIState(), c.expected);
        EXPECT_EQ(world->avatar()->CharacterModel()->CharacterInfo().mCharGuid, RAROV);
    }
}

} // namespace

namespace {

// The confetti belongs to the set of screens and not to this one. A screen that was not shown
// before must leave it running when told to hide, so hiding may only clean up what the screen
// itself had started.
TEST_F(CharacterScreen, HidingItUnshownLeavesTheSharedConfettiAlone) {
    Launch();
    Frostrun::uiWidgetAnimatedFX* confetti = app->Screens()->Confetti();
    ASSERT_NE(confetti, nullptr);
    confetti->PlayFX(); // as the level-complete screen plays it
    screen->UISetActive(false);
    EXPECT_TRUE(confetti->gameObject()->ActiveSelf());
    EXPECT_GT(confetti->ShownPieceCount(), 0);
}

} // namespace

// The boost spinner, the gift box and the gift button in the running game
// scene: paying for spins and cubes at and below the price, the limit of three
// cubes, a table with nothing to draw, the buttons coming back when a cube
// never reports, won boosts kept until a run uses them, and the gift paying
// once on real time while the game clock is paused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/GameSceneFixture.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "platform/PreferenceStore.h"
#include "platform/WallClock.h"
#include "progression/GiftManager.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "toolbox/DateTime.h"
#include "toolbox/GameInit.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/ui3dSpinnerBlocks.h"
#include "ui/uiBoostSpinner.h"
#include "ui/uiGiftBox.h"
#include "ui/uiGiftButton.h"

namespace {

using Frostrun::AppCommand;
using Frostrun::AppState;
using Frostrun::uiBoostSpinner;
using Frostrun::uiGiftBox;
using MC = Frostrun::GameMetrics::MetricContainer;

// Boots the whole game and works on the spinner and gift box found under its canvas. Tests write
// coins and cubes straight into the metrics, call the screens' button handlers, and then read back
// the metrics, the held boosts and the commands sent.
class MenuScene : public FrostrunTest::GameScene {
protected:
    void SetUp() override {
        Boot();
        // Gives the data up to 600 frames, ten seconds at 60 a second, and stops at the first
        // load. The assert after it tells a finished load from a loop that ran out.
        for (int i = 0; i < 600 && app->DataLoadCount() == 0; ++i) Step(1);
        ASSERT_GT(app->DataLoadCount(), 0);
        world = app->gameWorld();
        metrics = app->Metrics();
        ASSERT_NE(world, nullptr);
        ASSERT_NE(metrics, nullptr);
        Engine::GameObject* canvas = runtime->GetScene().Find("UICanvas");
        ASSERT_NE(canvas, nullptr);
        Engine::GameObject* s = canvas->FindChild("BoostSpinner");
        Engine::GameObject* g = canvas->FindChild("GiftBox");
        ASSERT_NE(s, nullptr);
        ASSERT_NE(g, nullptr);
        spinner = s->GetComponent<uiBoostSpinner>();
        gift = g->GetComponent<uiGiftBox>();
        ASSERT_NE(spinner, nullptr);
        ASSERT_NE(gift, nullptr);
        // Commands sent by the screens are collected here, so a test can check both which ones
        // were sent and how many.
        Frostrun::ScreenCommand::SetSink([this](AppCommand c) { commands.push_back(c); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it is removed before the scene is torn down and
        // nothing sent during teardown can reach it.
        Frostrun::ScreenCommand::SetSink(nullptr);
        GameScene::TearDown();
    }
    // Converts seconds to frames at 60 a second; adding 0.5 rounds to the nearest frame, so a
    // product just under a whole number does not lose one.
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
    int Bank() const { return metrics->GetValue<int>(MC::MAIN, "PlayerCoinBank"); }
    int Cubes() const { return metrics->GetValue<int>(MC::MAIN, Frostrun::GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS); }
    // The metrics are written before the screen is activated, so it opens on these values. To
    // start again from new values, callers hide the screen first.
    void ShowSpinner(int bank, int cubes) {
        metrics->SetValue<int>(MC::MAIN, "PlayerCoinBank", bank);
        metrics->SetValue<int>(MC::MAIN, Frostrun::GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS, cubes);
        spinner->UISetActive(true);
        Step(1);
    }
    // The cubes are a root object of the scene, not a child of the canvas, so they are searched
    // for by name. Returns null when there is no such root.
    Frostrun::ui3dSpinnerBlocks* Blocks() {
        for (Engine::GameObject* root : runtime->GetScene().Roots())
            if (root->Name() == uiBoostSpinner::SPIN_BLOCKS_NAME) return root->GetComponent<Frostrun::ui3dSpinnerBlocks>();
        return nullptr;
    }

    Frostrun::GameWorld* world = nullptr;
    Frostrun::GameMetrics* metrics = nullptr;
    uiBoostSpinner* spinner = nullptr;
    uiGiftBox* gift = nullptr;
    std::vector<AppCommand> commands;
};

// A spin and a third cube at exactly the price leave 0 coins; one short is refused and
// changes nothing; a fourth cube is refused before anything is charged.
TEST_F(MenuScene, SpinsAndCubesAtAndBelowThePrice) {
    // Two cubes are set before the prices are read because SpinnerPrice depends on how many are
    // owned; here it is the price of the third.
    ShowSpinner(0, 2);
    const int spinPrice = spinner->GetCoinPaymentAmount();
    const int thirdCube = spinner->SpinnerPrice();
    ASSERT_GT(spinPrice, 0);
    ASSERT_GT(thirdCube, 0);
    struct Case { const char* name; bool bBuy; int cubes; int bank; bool bOk; int bankAfter; int cubesAfter; };
    // Prices are read from the game, so the rows hold when the data changes. The fourth cube gets
    // four times the third one's price, which makes the limit, and not a lack of coins, the reason
    // for the refusal.
    const Case cases[] = {
        {"spin at exactly the price", false, 2, spinPrice, true, 0, 2},
        {"spin one coin short", false, 2, spinPrice - 1, false, spinPrice - 1, 2},
        {"third cube at exactly the price", true, 2, thirdCube, true, 0, 3},
        {"third cube one coin short", true, 2, thirdCube - 1, false, thirdCube - 1, 2},
        {"a fourth cube is never charged", true, 3, thirdCube * 4, false, thirdCube * 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spinner->UISetActive(false);
        // Clears boosts won by an earlier row while the screen is hidden. Otherwise a refused spin
        // would still find the old ones, and the emptiness check below would fail.
        world->Boosts().Reset();
        ShowSpinner(c.bank, c.cubes);
        bool bOk = false;
        if (c.bBuy) {
            // The purchase has two steps: the button asks, and the answer decides. The answer is
            // passed in directly, and its return value tells whether the cube was bought.
            spinner->cbSpinnerBuy();
            bOk = spinner->OnSpinnerBuyAnswer(Frostrun::uiModalDialog::ModalAnswer::ACCEPT);
        } else {
            bOk = spinner->CoinSpinItems();
        }
        EXPECT_EQ(bOk, c.bOk);
        EXPECT_EQ(Bank(), c.bankAfter);
        EXPECT_EQ(Cubes(), c.cubesAfter);
        if (!c.bBuy) {
            // A spin that succeeds fills the boosts and a refused one leaves them empty. Two cubes
            // are owned in the spin rows, so a paid spin draws two results.
            EXPECT_EQ(world->Boosts().IsEmpty(), !c.bOk);
            EXPECT_EQ(spinner->LastSpin().size(), c.bOk ? 2u : 0u);
        }
        // Lets the cubes come to rest, so the next row does not hide the screen in the middle of a
        // spin.
        Seconds(5.0f);
    }
}

TEST_F(MenuScene, ABoughtCubeAndAPaidSpinAreSaved) {
    ShowSpinner(0, 2);
    const int thirdCube = spinner->SpinnerPrice();
    spinner->UISetActive(false);
    // The bank holds exactly one cube plus one spin. The spin price is read while two cubes are
    // owned but paid with three, so ending at 0 also shows that the third cube does not change it.
    ShowSpinner(thirdCube + spinner->GetCoinPaymentAmount(), 2);
    spinner->cbSpinnerBuy();
    ASSERT_TRUE(spinner->OnSpinnerBuyAnswer(Frostrun::uiModalDialog::ModalAnswer::ACCEPT));
    ASSERT_TRUE(spinner->CoinSpinItems());
    // Whatever the store holds in memory now, the save file has the purchase and the spend.
    metrics->SetValue<int>(MC::MAIN, "PlayerCoinBank", 777);
    metrics->SetValue<int>(MC::MAIN, Frostrun::GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS, 1);
    // Loading replaces the two values just written to memory. Had either payment not been saved,
    // the load would bring back something other than 0 coins and 3 cubes.
    metrics->LoadUserMetrics();
    EXPECT_EQ(Bank(), 0);
    EXPECT_EQ(Cubes(), 3);
}

TEST_F(MenuScene, ASpinWithNothingToDrawTakesNoCoinsAndKeepsTheBoosts) {
    ShowSpinner(1000, 1);
    ASSERT_TRUE(spinner->CoinSpinItems());
    Seconds(5.0f);
    // Taken as a copy, since the list inside the game may change during the spin that follows.
    const std::vector<Frostrun::BoostItem> held = world->Boosts().Items();
    ASSERT_EQ(held.size(), 1u);
    const int bank = Bank();
    // The table's single entry has weight 0, so the weights add up to 0 and there is nothing to
    // draw from.
    const Engine::Json zero = Engine::Json::array({Engine::Json{{"name", "Nothing"}, {"weight", 0}}});
    metrics->LoadBoostTable(&zero);
    // The spin has to find out that it cannot draw before it charges coins or drops the held
    // boosts; the checks below cover both.
    EXPECT_FALSE(spinner->CoinSpinItems());
    EXPECT_EQ(Bank(), bank);
    ASSERT_EQ(world->Boosts().Items().size(), 1u);
    EXPECT_EQ(world->Boosts().Items()[0].mLocName, held[0].mLocName);
}

TEST_F(MenuScene, TheCubesStopAndTheButtonsComeBack) {
    ShowSpinner(1000, 3);
    ASSERT_TRUE(spinner->CoinSpinItems());
    // The layout changes as soon as the spin is paid for, while the cubes still turn. The play
    // button stays locked until they are done, so a player cannot leave halfway through the spin.
    EXPECT_EQ(spinner->CurrentLayout(), uiBoostSpinner::Layout::POST_SPIN);
    ASSERT_NE(spinner->btnPlay, nullptr);
    Seconds(1.0f);
    EXPECT_TRUE(spinner->IsSpinning());
    EXPECT_FALSE(spinner->btnPlay->IsInteractable());
    // Three cubes 0.5 s apart, each 1.2 s at speed, settling, then 1.1 s held: well under 5 s.
    Seconds(4.0f);
    EXPECT_FALSE(spinner->IsSpinning());
    EXPECT_TRUE(spinner->btnPlay->IsInteractable());
    Frostrun::ui3dSpinnerBlocks* blocks = Blocks();
    ASSERT_NE(blocks, nullptr);
    // The number of cubes on show follows the number owned, and each of them must have reported
    // its end for the spin to count as finished.
    ASSERT_EQ(blocks->NumShowing(), 3);
    EXPECT_EQ(blocks->CompletedSpins(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(blocks->Cube(i), nullptr);
        EXPECT_EQ(blocks->Cube(i)->CurrentState, Frostrun::widget3d_CubeAnimObj::AnimState::STOPPED);
        EXPECT_FLOAT_EQ(blocks->Cube(i)->Angle(), 0.0f); // facing the camera again
    }
}

// The spin normally ends when its cubes report. Here one of two never does, so the time limit has
// to release the buttons.
TEST_F(MenuScene, ButtonsComeBackAfterTheTimeLimitWhenACubeNeverReports) {
    ShowSpinner(1000, 2);
    ASSERT_TRUE(spinner->CoinSpinItems());
    Step(1);
    Frostrun::ui3dSpinnerBlocks* blocks = Blocks();
    ASSERT_NE(blocks, nullptr);
    ASSERT_NE(blocks->Cube(1), nullptr);
    blocks->Cube(1)->gameObject()->SetActive(false); // its animation never runs, so never reports
    // Checks on both sides of the limit: about one second before it the spin is still running, and
    // 1.5 s later, half a second past it, the buttons must be back.
    Seconds(uiBoostSpinner::SPIN_TIME_LIMIT - 1.0f);
    EXPECT_TRUE(spinner->IsSpinning());
    Seconds(1.5f);
    EXPECT_FALSE(spinner->IsSpinning());
    EXPECT_TRUE(spinner->btnSpinAgain->IsInteractable());
}

TEST_F(MenuScene, PaidBoostsStayUntilARunUsesThem) {
    ShowSpinner(1000, 1);
    ASSERT_TRUE(spinner->CoinSpinItems());
    Seconds(5.0f);
    // at() throws on an empty list, so a spin that won nothing fails the test here instead of
    // reading past the end.
    const std::string won = world->Boosts().Items().at(0).mLocName;
    // The trailing underscore keeps the fixture's Step method usable; a local type called Step
    // would hide it inside the lambdas below.
    struct Step_ { const char* name; std::function<void()> act; };
    // The rows build on each other and must run in this order: the first leaves the spinner
    // hidden, the second shows it again, and the third hides it for the gift box.
    const Step_ steps[] = {
        {"back", [&] { spinner->clickBack(); spinner->UISetActive(false); }},
        {"reshowing", [&] { spinner->UISetActive(true); Step(1); }},
        {"the gift box", [&] { spinner->UISetActive(false); gift->UISetActive(true); Step(1); gift->UISetActive(false); }},
    };
    for (const Step_& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        ASSERT_EQ(world->Boosts().Items().size(), 1u);
        EXPECT_EQ(world->Boosts().Items()[0].mLocName, won);
    }
    // The single Back comes from clickBack. Hiding and showing the screens must not send commands
    // of their own.
    EXPECT_EQ(commands, std::vector<AppCommand>{AppCommand::Back});
    spinner->UISetActive(true);
    Step(1);
    EXPECT_EQ(spinner->CurrentLayout(), uiBoostSpinner::Layout::POST_SPIN); // what was paid for is shown
    // A paid reroll replaces them.
    metrics->SetValue<int>(MC::MAIN, "PlayerCoinBank", 1000);
    ASSERT_TRUE(spinner->CoinSpinItems());
    // One cube is owned, so one boost is held. Two would mean the new result had been added to the
    // old one.
    EXPECT_EQ(world->Boosts().Items().size(), 1u);
}

// ---- the gift box ----

class GiftReady : public MenuScene {
protected:
    void SetUp() override {
        MenuScene::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the code below would go on with pointers that may be null.
        if (HasFatalFailure()) return;
        gifts = app->GiftMan();
        ASSERT_NE(gifts, nullptr);
        // One-entry ladders make the numbers predictable: a 300 s wait between gifts and 500 coins
        // in a gift.
        gifts->SetLadders({300}, {500}, {50});
        // Setting the timer one second into the past makes the gift due at once, so no test has to
        // wait for it. The next two frames let the manager notice and switch its mode.
        gifts->SetTimerWithDateTime(
            Frostrun::DateTime::Now(Frostrun::Platform::SystemWallClock::Shared()).AddSeconds(-1.0));
        Step(2);
        ASSERT_EQ(gifts->Mode(), Frostrun::GiftManager::GiftMode::GIFT_AVAILABLE);
        metrics->SetValue<int>(MC::MAIN, "PlayerCoinBank", 100);
    }
    Frostrun::GiftManager* gifts = nullptr;
};

TEST_F(GiftReady, PaysOnceOnRealTimeWhilePaused) {
    gift->UISetActive(true);
    Step(1);
    // Stops the game clock. The opening must still finish, so its delay has to be counted in real
    // time.
    Engine::Time::SetTimeScale(0.0f);
    gift->cbShow();
    gift->cbShow(); // a second press while it opens
    Seconds(gift->CoinPackageDelay + 0.5f);
    EXPECT_TRUE(gift->IsPaid());
    // 100 coins plus a single gift of 500. If the second press had counted, the bank would hold
    // 1100.
    EXPECT_EQ(Bank(), 600);
    ASSERT_NE(gift->DoneButton, nullptr);
    EXPECT_TRUE(gift->DoneButton->gameObject()->ActiveSelf());
    gift->cbShow(); // the open area again, after paying
    Seconds(gift->CoinPackageDelay + 0.5f);
    EXPECT_EQ(Bank(), 600);
    // The time scale is static and would stay at 0 for whatever runs next, so it is set back here.
    Engine::Time::SetTimeScale(1.0f);
    gift->cbFinish();
    EXPECT_EQ(gifts->Mode(), Frostrun::GiftManager::GiftMode::COUNTDOWN); // the next gift counts down
    // Done sends one command in total, and the three presses on the box sent none.
    ASSERT_EQ(commands.size(), 1u);
}

// FinishCommand looks at the calling state when the player returns from an advert, so one left
// behind could send a later gift back to the wrong screen. Hiding the box must clear it without
// using up the gift.
TEST_F(GiftReady, LeavingWithoutDoneLeavesNoCallingState) {
    gifts->SetCallingState(AppState::CharSelect);
    gift->UISetActive(true);
    Step(1);
    gift->UISetActive(false); // another screen took over before the gift was opened
    EXPECT_EQ(gifts->CallingState(), AppState::NONE);
    EXPECT_EQ(gifts->Mode(), Frostrun::GiftManager::GiftMode::GIFT_AVAILABLE); // still there to open
}

// The previous state picks the way back, except after an advert, where it says Ad and the calling
// state is used instead. So Ad with LevelComplete gives BackToLevelComplete, just as LevelComplete
// alone does.
TEST(GiftBoxFinish, GoesBackWhereItWasOpened) {
    struct Case { const char* name; AppState previous; AppState calling; AppCommand expected; };
    const Case cases[] = {
        {"level complete", AppState::LevelComplete, AppState::NONE, AppCommand::BackToLevelComplete},
        {"advert from level complete", AppState::Ad, AppState::LevelComplete, AppCommand::BackToLevelComplete},
        {"character select", AppState::CharSelect, AppState::NONE, AppCommand::BackToCharSelect},
        {"advert from character select", AppState::Ad, AppState::CharSelect, AppCommand::BackToCharSelect},
        {"main menu", AppState::MainMenu, AppState::NONE, AppCommand::Back},
        {"advert from the main menu", AppState::Ad, AppState::MainMenu, AppCommand::Back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(uiGiftBox::FinishCommand(c.previous, c.calling), c.expected);
    }
}

// ---- the gift button ----

TEST_F(GiftReady, TheGiftButtonShowsTheStateAndSendsGiftOnlyWhenReady) {
    Engine::GameObject* canvas = runtime->GetScene().Find("UICanvas");
    ASSERT_NE(canvas, nullptr);
    // The button is created from its template under the game's canvas, so the test has an instance
    // of its own to refresh and click.
    Engine::GameObject* slot = Engine::Resources::Instantiate(runtime->GetScene(), "_ui/GiftButton", canvas);
    ASSERT_NE(slot, nullptr);
    auto* button = slot->GetComponent<Frostrun::uiGiftButton>();
    ASSERT_NE(button, nullptr);
    Frostrun::Platform::PreferenceStore* prefs = Frostrun::PlayerPrefUtils::Prefs();
    ASSERT_NE(prefs, nullptr);
    struct Case { const char* name; bool bTutorial; bool bReady; bool bShown; const char* labelKey; bool bSendsGift; };
    // The order matters: starting the countdown ends the ready state and nothing in the loop
    // brings it back, so that row comes last. The first row has a gift ready, so the unfinished
    // tutorial alone must keep the button hidden.
    const Case cases[] = {
        {"before the tutorial", false, true, false, nullptr, false},
        {"gift ready", true, true, true, "ui_gift_available", true},
        {"counting down", true, false, true, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        prefs->SetInt(Frostrun::PlayerPrefUtils::FIRST_TIME_TUTORIAL, c.bTutorial ? 1 : 0);
        if (!c.bReady) gifts->StartCountdownTimer();
        Step(2);
        // Refreshes directly after the frames, so the checks do not depend on when the button
        // would next update itself.
        button->RefreshGiftButton();
        EXPECT_EQ(button->IsShown(), c.bShown);
        ASSERT_NE(button->txtLabel, nullptr);
        if (c.bShown) {
            // A countdown of 300 s just started reads 4:5x (the wall clock runs on under load).
            if (c.labelKey) EXPECT_EQ(button->txtLabel->Text(), Frostrun::ScreenServices::GetLocString(c.labelKey));
            else EXPECT_TRUE(std::regex_match(button->txtLabel->Text(), std::regex("4:5[0-9]"))) << button->txtLabel->Text();
            // Clicked in both visible states: a ready gift must send Gift, while a click during
            // the countdown must send nothing.
            button->clickGift();
        }
        EXPECT_EQ(commands, c.bSendsGift ? std::vector<AppCommand>{AppCommand::Gift} : std::vector<AppCommand>{});
    }
}

} // namespace

namespace {

// The buy button carries the next cube's price from the game-init data, and goes away with
// the third cube.
TEST_F(MenuScene, TheBuyButtonNamesTheNextCubesPrice) {
    int price1 = 0, price2 = 0;
    ASSERT_NE(app->GameInit(), nullptr);
    ASSERT_TRUE(app->GameInit()->GetGameInitValue("SpinnerBoostPrice1", price1));
    ASSERT_TRUE(app->GameInit()->GetGameInitValue("SpinnerBoostPrice2", price2));
    // The bank covers exactly the second and third cubes, so the two purchases in the loop must
    // bring it to 0.
    ShowSpinner(price1 + price2, 1);
    ASSERT_NE(spinner->btnSpinnerBuy, nullptr);
    const Engine::UiText* label = spinner->btnSpinnerBuy->gameObject()->GetComponentInChildren<Engine::UiText>(true);
    ASSERT_NE(label, nullptr);
    struct Case { const char* name; int price; bool bShown; };
    // The rows are successive states of one screen, not separate setups. The purchase at the end
    // of a pass creates the state that the next row describes.
    const Case cases[] = {
        {"one cube owned", price1, true},
        {"two cubes owned", price2, true},
        {"three cubes owned", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spinner->btnSpinnerBuy->gameObject()->ActiveSelf(), c.bShown);
        // With three cubes owned there is nothing left to buy, so the loop ends before the price
        // checks and that row's 0 is not compared with anything.
        if (!c.bShown) break;
        EXPECT_EQ(spinner->SpinnerPrice(), c.price);
        EXPECT_EQ(label->Text(), Tinmoth::Toolbox::LocalizationDatabase::FormatCurrencyNumber(c.price));
        spinner->cbSpinnerBuy();
        // No frame is stepped before the next pass, so accepting has to update the price, the
        // label and the button's visibility straight away.
        ASSERT_TRUE(spinner->OnSpinnerBuyAnswer(Frostrun::uiModalDialog::ModalAnswer::ACCEPT));
    }
    EXPECT_EQ(Bank(), 0);
    EXPECT_EQ(Cubes(), 3);
}

} // namespace

namespace {

// The back key on the gift box: ignored while the box shakes open, then it leaves as the
// done button does, with the next countdown started.
TEST_F(GiftReady, TheBackKeyLeavesAsDoneDoes) {
    // The headless scene has no UI system of its own; the box registers with this one.
    auto ui = std::make_unique<Engine::UiSystem>();
    // The UI system must already exist when the box is shown, since that is when the box signs up
    // for the back key.
    gift->UISetActive(true);
    Step(1);
    gift->cbShow();
    Step(1);
    // True means the key was handled. The box has to claim it while opening, even though it does
    // nothing with it, and the empty command list shows that the player did not leave.
    EXPECT_TRUE(ui->Events().Back()); // taken, but the opening goes on
    EXPECT_TRUE(commands.empty());
    Seconds(gift->CoinPackageDelay + 0.5f);
    ASSERT_TRUE(gift->IsPaid());
    // Once the gift is paid the same key finishes the screen: one command goes out and the manager
    // starts counting down, as it does after cbFinish.
    EXPECT_TRUE(ui->Events().Back());
    EXPECT_EQ(commands.size(), 1u);
    EXPECT_EQ(gifts->Mode(), Frostrun::GiftManager::GiftMode::COUNTDOWN);
}

} // namespace

// The HUD and the in-run messages: counters, pop-up texts and their sounds,
// the score pop-ups' rotation, the coin text effect, the speech bubble, the
// first-time hint overlay, the death icon and the confetti, built from the
// shipped templates.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "rider/InputMapper.h"
#include "ui/RunScreenKit.h"
#include "ui/PanelMotion.h"
#include "ui/uiFTUE.h"
#include "ui/uiHUD.h"
#include "ui/uiOverlayDeath.h"
#include "ui/uiPopups.h"
#include "ui/uiTutorialDialog.h"
#include "ui/uiWidgetAnalogPad.h"
#include "ui/uiWidgetAnimatedFX.h"
#include "ui/uiWidgetNPCDialog.h"
#include "ui/uiWidgetScorePopup.h"
#include "ui/uiWidgetTextEffect.h"

namespace ScreenTest {
namespace {

using Container = Frostrun::GameMetrics::MetricContainer;
using Frostrun::uiHUD;
using Style = Frostrun::uiBASE::TextStyle;
using Zone = Frostrun::Ramp::Zone;

class Hud : public RunScreenWorld {
protected:
    // Supplies the metrics before the HUD is shown and leaves the other two sources null, so tests
    // built on this also cover a HUD without them. A test that needs input calls SetSources again.
    uiHUD* MakeHud() {
        Engine::GameObject* o = Make("_ui/HUD");
        uiHUD* hud = o->GetComponent<uiHUD>();
        hud->SetSources(metrics.get(), nullptr, nullptr);
        hud->UISetActive(true);
        Step();
        return hud;
    }
    // The pop-up fields now shown, by name.
    static std::vector<std::string> Shown(const uiHUD& hud) {
        // Looks at the four fields in a fixed order and returns object names. Comparing the whole
        // list therefore also catches a second field left on by mistake.
        std::vector<std::string> names;
        for (Engine::UiText* t : {hud.popupTextSimple, hud.popupTextNormal, hud.popupTextBad, hud.popupTextPerfect})
            if (t->gameObject()->ActiveSelf()) names.push_back(t->gameObject()->Name());
        return names;
    }
};

// The counter shows lives minus one and stops at zero: 3 gives "2", while 1 and 0 both give "0".
TEST_F(Hud, CountersShowTheRunsCoinsScoreAndTheLivesLeftBeyondThisOne) {
    struct Case {
        const char* name;
        int lives;
        const char* livesShown;
    } cases[] = {{"three lives show two", 3, "2"}, {"one life shows none", 1, "0"}, {"none never goes negative", 0, "0"}};
    uiHUD* hud = MakeHud();
    // Coins and score are read from the waypoint container, but the lives set in the loop belong
    // to the main one. A value written to the wrong container would not reach its counter.
    metrics->SetValue<int>(Container::WAYPOINT, Frostrun::GameMetrics::COINS_KEY, 1234);
    metrics->SetValue<int>(Container::WAYPOINT, Frostrun::GameMetrics::SCORE_KEY, 12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Thirteen frames at sixty a second are about 0.217 seconds, just past one refresh
        // interval. Twelve would land exactly on the boundary.
        metrics->SetValue<int>(Container::MAIN, Frostrun::GameMetrics::AVATAR_LIVES, c.lives);
        // The counters refresh every 0.2 seconds, not every frame.
        Step(13);
        EXPECT_EQ(hud->livesText->Text(), c.livesShown);
    }
    EXPECT_EQ(hud->coinsText->Text(), "¢1,234");
    EXPECT_EQ(hud->scoreText->Text(), "score: 12,345");
    EXPECT_FALSE(hud->distanceText->gameObject()->ActiveSelf());
}

// The time asked for is held between 0.5 and 10 seconds. PopupSeconds gives the value after
// clamping, and stepping then checks that the pop-up really follows it.
TEST_F(Hud, ThePopupsDurationIsClampedAndItHidesWhenItRunsOut) {
    struct Case {
        const char* name;
        float asked;
        float stays;
    } cases[] = {{"twenty seconds stay ten", 20.0f, 10.0f}, {"a tenth stays half a second", 0.1f, 0.5f},
                 {"three stay three", 3.0f, 3.0f}};
    uiHUD* hud = MakeHud();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->TriggerPopUpText("Slalom Start!", Style::Simple, c.asked);
        EXPECT_FLOAT_EQ(hud->PopupSeconds(), c.stays);
        // The window is three frames either side of the end. Three seconds are 180 frames, so the
        // pop-up must still show after 177 and be gone after 183.
        const int framesShown = static_cast<int>(c.stays * 60.0f);
        Step(framesShown - 3);
        EXPECT_TRUE(hud->IsPopupShowing());
        Step(6);
        EXPECT_FALSE(hud->IsPopupShowing());
    }
}

// Field and sound are chosen separately: OK and GOOD share the Normal field but differ in text and
// sound. That is why the table lists both.
TEST_F(Hud, TakeOffGradesUseTheirFieldTextAndSound) {
    struct Case {
        const char* name;
        Zone zone;
        const char* field;
        const char* text;
        const char* sound;
    } cases[] = {
        {"ok", Zone::OK, "Normal", "good jump!", "popup_ok"},
        {"good uses the normal field with the great sound", Zone::GOOD, "Normal", "great jump!", "popup_great"},
        {"perfect", Zone::PERFECT, "Perfect", "perfect jump!", "popup_perfect"},
        {"a miss uses the bad field and the miss sound", Zone::MISS, "Bad", "missed the jump!", "popup_miss"},
    };
    uiHUD* hud = MakeHud();
    const char* sounds[] = {"popup_ok", "popup_great", "popup_perfect", "popup_miss"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sound counts add up over a test, so they are cleared to let each case expect exactly one
        // start.
        ClearSounds();
        hud->TriggerPopUpText(c.zone);
        EXPECT_EQ(Shown(*hud), std::vector<std::string>{c.field});
        Engine::UiText* field = hud->gameObject()->FindChild(std::string("Popups/") + c.field)->GetComponent<Engine::UiText>();
        EXPECT_EQ(field->Text(), c.text);
        // Every sound in the list is checked, not just the expected one, so a grade that played
        // two sounds would fail.
        for (const char* sound : sounds) EXPECT_EQ(Started(sound), std::string(sound) == c.sound ? 1 : 0) << sound;
    }
    // A new pop-up replaces the one on screen: only the last field shows.
    hud->TriggerPopUpText("Out of Bounds!");
    // The call gave no style, so this also fixes the default, which is the Simple field.
    EXPECT_EQ(Shown(*hud), std::vector<std::string>{"Simple"});
}

TEST_F(Hud, AZoneThatIsNoGradeIsWarnedAboutAndShowsNothing) {
    uiHUD* hud = MakeHud();
    // The capture has to exist before the call, since it is there to collect the warning that the
    // call logs.
    Engine::LogCapture log;
    hud->TriggerPopUpText(Zone::NONE);
    EXPECT_TRUE(log.HasExact(Engine::LogLevel::Warning, "Trigger popup called with no valid message"));
    EXPECT_TRUE(Shown(*hud).empty());
}

TEST_F(Hud, ResetShowsTheLivesCounterOnlyOnEndlessLevelsAndHidesPopups) {
    uiHUD* hud = MakeHud();
    hud->TriggerPopUpText("Second Chance!", Style::PopupGreat, 5.0f);
    // The controls are disabled first so that the last check means something: Reset must enable
    // the pause button again, not just leave it alone.
    hud->enableInteractables(false);
    hud->Reset(); // no run controller: not an endless level
    EXPECT_FALSE(hud->livesCounterGO->ActiveSelf());
    EXPECT_FALSE(hud->IsPopupShowing());
    EXPECT_TRUE(hud->btnPause->IsInteractable());
}

TEST_F(Hud, ThePauseButtonSendsPause) {
    uiHUD* hud = MakeHud();
    ASSERT_TRUE(hud->btnPause->Click());
    EXPECT_EQ(commands, std::vector<Frostrun::AppCommand>{Frostrun::AppCommand::Pause});
}

// The pad's events are invoked directly, with no touch simulated, so this covers the wiring
// between pad, HUD and mapper. Pressing gives Crouch and letting go gives Jump.
TEST_F(Hud, TheSteeringPadFeedsTheInputMapper) {
    Engine::GameObject* inputObject = GetScene().CreateGameObject("Input");
    auto* input = inputObject->AddComponent<Frostrun::InputMapper>();
    uiHUD* hud = MakeHud();
    // The HUD was built without a mapper, so the sources are set a second time. The wiring must
    // also work when the input arrives after the HUD is already shown.
    hud->SetSources(metrics.get(), nullptr, input);
    ASSERT_NE(hud->AnalogPadWidget, nullptr);
    auto* pad = hud->AnalogPadWidget->GetComponent<Frostrun::uiWidgetAnalogPad>();
    ASSERT_NE(pad, nullptr);
    pad->OnTapPress.Invoke();
    EXPECT_TRUE(input->GetTriggerDown(Frostrun::InputMapper::Control::Crouch));
    EXPECT_FALSE(input->GetTriggerDown(Frostrun::InputMapper::Control::Jump));
    pad->OnTapRelease.Invoke();
    EXPECT_TRUE(input->GetTriggerDown(Frostrun::InputMapper::Control::Jump));
    // A non-zero value goes in first, so that the zero read after the resting pad's event is a
    // real change and not the starting value.
    hud->OnPadSteer(0.6f);
    EXPECT_FLOAT_EQ(input->GetAxisValue(Frostrun::InputMapper::Control::Steering), 0.6f);
    pad->OnSteerEvent.Invoke(); // the pad at rest steers straight
    EXPECT_FLOAT_EQ(input->GetAxisValue(Frostrun::InputMapper::Control::Steering), 0.0f);
}

// ---- score pop-ups ----

TEST_F(Hud, ScorePopupsTakeTurnsAndCoinsHaveTheirOwn) {
    Engine::GameObject* o = Make("_ui/ScorePopups");
    Step();
    auto* popups = o->GetComponent<Frostrun::uiPopups>();
    ASSERT_EQ(popups->scorePopups.size(), 3u);
    const char* texts[] = {"+100", "+200", "+300", "+400"};
    std::vector<int> used;
    for (const char* t : texts) {
        // The index is read before PopText because it names the widget that the next text will
        // use. Four texts over three widgets give 0, 1, 2 and 0 again, so "+400" replaces "+100"
        // in the first.
        used.push_back(popups->currentPopupID);
        popups->PopText(t);
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(popups->scorePopups[0]->textComponent->Text(), "+400");
    EXPECT_EQ(popups->scorePopups[2]->textComponent->Text(), "+300");
    EXPECT_TRUE(popups->scorePopups[0]->animController->IsInState(Frostrun::uiWidgetScorePopup::POP_STATE));
    EXPECT_TRUE(popups->scorePopups[0]->textComponent->gameObject()->ActiveInHierarchy());

    popups->PopCoinText("¢5");
    EXPECT_EQ(popups->coinPopup->textComponent->Text(), "¢5");
    EXPECT_EQ(popups->currentPopupID, 1); // coins do not turn the rotation
    // Widget 1 still holds "+200" from the second text. The appended part is joined with two
    // spaces.
    popups->scorePopups[1]->AppendDisplayText("x2");
    EXPECT_EQ(popups->scorePopups[1]->textComponent->Text(), "+200  x2");

    popups->Reset();
    EXPECT_EQ(popups->scorePopups[0]->textComponent->Text(), "");
    EXPECT_EQ(popups->coinPopup->textComponent->Text(), "");
}

// The component sits on a bare object with no score widgets and no coin widget. Both calls must
// return quietly, and the index must stay at 0 although there is nothing to rotate through.
TEST_F(Hud, PopTextWithoutPopupsDoesNothing) {
    Engine::GameObject* o = AddElement("Empty");
    auto* popups = o->AddComponent<Frostrun::uiPopups>();
    Step();
    popups->PopText("+100");
    popups->PopCoinText("¢1");
    EXPECT_EQ(popups->currentPopupID, 0);
}

// ---- coin text effect ----

class CoinEffect : public RunScreenWorld {
protected:
    Frostrun::uiWidgetTextEffect* MakeEffect() {
        Engine::GameObject* o = Make("_ui/CoinTextEffect");
        Step();
        return o->GetComponent<Frostrun::uiWidgetTextEffect>();
    }
};

// The first effect keeps running and the second is dropped whole, text and callback alike, not
// queued. Direction UP uses the ordinary field with a plus sign, so the negative field must stay
// hidden.
TEST_F(CoinEffect, ASecondEffectWhileOneRunsIsIgnoredWithItsCallback) {
    Frostrun::uiWidgetTextEffect* effect = MakeEffect();
    int first = 0, second = 0;
    effect->SetupTextEffect("50", Frostrun::uiWidgetTextEffect::TextInterpDir::UP, [&] { ++first; });
    effect->SetupTextEffect("70", Frostrun::uiWidgetTextEffect::TextInterpDir::DOWN, [&] { ++second; });
    EXPECT_EQ(effect->mTextField->Text(), "+50");
    EXPECT_FALSE(effect->mTextFieldNegative->gameObject()->ActiveSelf());
    // One second is enough for the effect to end. It then runs its callback once and switches its
    // own object off.
    Step(60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(effect->IsRunning());
    EXPECT_FALSE(effect->gameObject()->ActiveSelf());
    EXPECT_EQ(Started("coin_bank"), 1);
}

TEST_F(CoinEffect, ShuttingDownMidEffectDropsTheCallbackAndPutsItBack) {
    Frostrun::uiWidgetTextEffect* effect = MakeEffect();
    int done = 0;
    effect->SetupTextEffect("500", Frostrun::uiWidgetTextEffect::TextInterpDir::DOWN, [&] { ++done; });
    EXPECT_EQ(effect->mTextFieldNegative->Text(), "-500");
    // The position is noted before any frame has moved the text. Ten frames later the effect is
    // under way, so the shutdown has something to undo.
    const Engine::Vec3 start = effect->startPos;
    Step(10);
    effect->ShutUIDown(false);
    Step(60);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(effect->IsRunning());
    EXPECT_FALSE(effect->gameObject()->ActiveSelf());
    // The comparison is exact: the text must be put back at its starting point, because an offset
    // left here would shift the effects that come after it.
    EXPECT_EQ(Frostrun::PanelMotion::Position(*effect->gameObject()), start);
    // The next effect starts afresh.
    effect->SetupTextEffect("10", Frostrun::uiWidgetTextEffect::TextInterpDir::UP, [&] { ++done; });
    Step(60);
    EXPECT_EQ(done, 1);
}

// ---- speech bubble, hints, death icon, confetti, tutorial ----

TEST_F(Hud, TheSpeechBubbleWithoutANameShowsOnlyTheScoreForItsDuration) {
    uiHUD* hud = MakeHud();
    Frostrun::uiWidgetNPCDialog* bubble = hud->npcDialog;
    ASSERT_NE(bubble, nullptr);
    struct Case {
        const char* name;
        const char* who;
        bool bNameLine;
    } cases[] = {{"empty name", "", false}, {"named", "Rosa", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bubble->TriggerDialogMessage(c.who, "+1,500");
        EXPECT_TRUE(bubble->IsShowing());
        EXPECT_EQ(bubble->speechPanelBk->ActiveSelf(), c.bNameLine);
        EXPECT_EQ(bubble->textScore->Text(), "+1,500");
        EXPECT_EQ(Started("cheer"), 1);
        // The wait is worked out from the bubble's own Duration at sixty frames a second, plus
        // five frames of margin, so changing the duration in the template does not break the test.
        Step(static_cast<int>(bubble->Duration * 60.0f) + 5);
        EXPECT_FALSE(bubble->IsShowing());
        ClearSounds();
    }
    bubble->TriggerDialogMessage("Rosa", "+10");
    // No frame is stepped after the cancel, so the bubble has to disappear at once and not on its
    // next update.
    bubble->CancelDialogMessage();
    EXPECT_FALSE(bubble->IsShowing());
}

TEST_F(Hud, HintAnimationsShowTheirGestureAndNoneHidesTheOverlaysAnimation) {
    Engine::GameObject* o = Make("_ui/FTUEOverlay");
    Step();
    auto* ftue = o->GetComponent<Frostrun::uiFTUE>();
    ASSERT_NE(ftue->animations, nullptr);
    struct Case {
        const char* name;
        Frostrun::uiFTUE::ftueAnimation anim;
        const char* state;
        bool bActive;
    } cases[] = {{"steer", Frostrun::uiFTUE::ftueAnimation::STEER, "steer", true},
                 {"jump", Frostrun::uiFTUE::ftueAnimation::JUMP, "jump", true},
                 {"tricks", Frostrun::uiFTUE::ftueAnimation::TRICKS, "trick tap", true},
                 {"tricks right", Frostrun::uiFTUE::ftueAnimation::TRICKS_RIGHT, "swipe right", true},
                 {"none", Frostrun::uiFTUE::ftueAnimation::NONE, "hidden", false}};
    // The loop never steps, so PlayAnimation must change the animator's state immediately. NONE
    // comes last, after a gesture has been showing, and has to switch the animation's object off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ftue->PlayAnimation(c.anim);
        EXPECT_EQ(ftue->animations->gameObject()->ActiveSelf(), c.bActive);
        EXPECT_EQ(ftue->animations->CurrentStateName(), c.state);
    }
}

TEST_F(Hud, TheDeathIconPopsInAndHides) {
    Engine::GameObject* o = Make("_ui/DeathOverlay");
    Step();
    auto* death = o->GetComponent<Frostrun::uiOverlayDeath>();
    EXPECT_FALSE(death->IsShowing());
    death->Show();
    // Forty frames are two thirds of a second. The pop-in must be finished by then, with the
    // icon's scale back at 1 to within 0.0001.
    Step(40);
    EXPECT_TRUE(death->IsShowing());
    EXPECT_NEAR(death->DeathIcon->gameObject()->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    death->Hide();
    EXPECT_FALSE(death->IsShowing());
}

TEST_F(Hud, ConfettiShowsEveryPieceWithItsSoundAndHidesThemAll) {
    Engine::GameObject* o = Make("_ui/Confetti");
    // The object is switched off first to show that PlayFX activates it by itself and needs no
    // help from the caller.
    o->SetActive(false);
    auto* fx = o->GetComponent<Frostrun::uiWidgetAnimatedFX>();
    fx->PlayFX();
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_GT(fx->ShownPieceCount(), 10);
    // The pieces are checked straight after PlayFX, but the sound is given twelve frames, or 0.2
    // seconds, before its single start is counted.
    Step(12);
    EXPECT_EQ(Started("confetti"), 1);
    fx->HideConfetti();
    EXPECT_EQ(fx->ShownPieceCount(), 0);
}

TEST_F(Hud, TheTutorialDialogShowsItsPictureOrWarnsWhenThePathNamesNone) {
    Engine::GameObject* o = Make("_ui/TutorialDialog");
    auto* dialog = o->GetComponent<Frostrun::uiTutorialDialog>();
    dialog->UISetActive(true);
    Step();
    dialog->TutorialTextLocID = "ui_watchvideo";
    dialog->ButtonLabelLocID = "ui_done";
    dialog->ImageResourcePath = "_ui/icons/icon_heart";
    // The fields set above are plain data, and Refresh is what applies them: it looks up the texts
    // and loads the picture into the container.
    dialog->Refresh();
    ASSERT_NE(dialog->LoadedImage(), nullptr);
    EXPECT_EQ(dialog->LoadedImage()->Parent(), dialog->imageContainer);
    EXPECT_EQ(dialog->textfieldTutorial->Text(), "watch a video or spend coins to keep riding!");

    // Starts after the successful refresh, so the captured warning can only come from the bad
    // path.
    Engine::LogCapture log;
    dialog->ImageResourcePath = "_ui/icons/no_such_picture";
    dialog->Refresh();
    Step();
    EXPECT_TRUE(log.HasExact(Engine::LogLevel::Warning, "Image path not found: _ui/icons/no_such_picture"));
    // The heart loaded earlier must be gone too. A failed load leaves no picture instead of
    // keeping the old one, and the done button below still works.
    EXPECT_EQ(dialog->LoadedImage(), nullptr);
    ASSERT_TRUE(dialog->btnDone->Click());
    EXPECT_EQ(commands, std::vector<Frostrun::AppCommand>{Frostrun::AppCommand::Done});
}

} // namespace
} // namespace ScreenTest

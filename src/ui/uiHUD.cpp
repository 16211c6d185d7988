/*
 * Shows the run's numbers and one pop-up text at a time, and passes pad and button events on.
 * Update drives two independent clocks: delayTimer spaces out the counter refreshes, and
 * timeCounter measures the current pop-up against totalTime. Both use the game clock's delta,
 * unlike the gift screens, which count unscaled time. TriggerPopUpText starts the pop-up clock,
 * and Reset parks it at infinity. SetSources supplies the metrics, world and input mapper, and
 * each use checks for null.
 */
#include "ui/uiHUD.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "progression/LevelInfo.h"
#include "rider/InputMapper.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiWidgetAnalogPad.h"
#include "ui/uiWidgetCountdown.h"
#include "ui/uiWidgetNPCDialog.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;
using Container = GameMetrics::MetricContainer;

uiHUD::uiHUD() {
    // Asks for the per-frame Update that both clocks depend on.
    SetTicks(Engine::Tick::Update);
    mRefs.Declare("btnPause", btnPause);
    mRefs.Declare("btnGameCameraFlip", btnGameCameraFlip);
    mRefs.Declare("coinsText", coinsText);
    mRefs.Declare("distanceText", distanceText);
    mRefs.Declare("livesText", livesText);
    mRefs.Declare("scoreText", scoreText);
    mRefs.DeclareObject("AnalogPadWidget", AnalogPadWidget);
    mRefs.Declare("npcDialog", npcDialog);
    mRefs.Declare("popupTextSimple", popupTextSimple);
    mRefs.Declare("popupTextNormal", popupTextNormal);
    mRefs.Declare("popupTextBad", popupTextBad);
    mRefs.Declare("popupTextPerfect", popupTextPerfect);
    mRefs.Declare("countdown", countdown);
    mRefs.Declare("sfxOk", sfxOk);
    mRefs.Declare("sfxGreat", sfxGreat);
    mRefs.Declare("sfxPerfect", sfxPerfect);
    mRefs.Declare("sfxMiss", sfxMiss);
    mRefs.DeclareObject("livesCounterGO", livesCounterGO);
}

void uiHUD::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiHUD::Awake() {
    mRefs.Resolve(*this);
    if (distanceText) distanceText->gameObject()->SetActive(false);
    if (btnPause) btnPause->AddClickListener([] { ScreenCommand::Send(AppCommand::Pause); });
    if (btnGameCameraFlip) btnGameCameraFlip->AddClickListener([this] { OnFlipCamera(); });
    if (uiWidgetAnalogPad* pad = AnalogPadWidget ? AnalogPadWidget->GetComponent<uiWidgetAnalogPad>() : nullptr) {
        // The pad is captured so that its position is read when the event fires; only the
        // horizontal part is used for steering.
        pad->OnSteerEvent.AddListener([this, pad] { OnPadSteer(pad->AnalogPosition().x); });
        pad->OnTapPress.AddListener([this] { OnPadTapPress(); });
        pad->OnTapRelease.AddListener([this] { OnPadTapRelease(); });
    }
    HideAllPopups();
    // Fills locTextScore, which RefreshCounters puts in front of the score.
    RefreshLocalizedFields();
}

void uiHUD::SetSources(GameMetrics* metrics, GameWorld* gameWorld, InputMapper* input) {
    mMetrics = metrics;
    mGameWorld = gameWorld;
    mInput = input;
}

// ---- each frame ----

void uiHUD::Update() {
    const float dt = Engine::Time::DeltaTime();
    delayTimer += dt;
    if (delayTimer >= UI_UPDATE_DELAY) {
        // Starts again from zero and drops the excess, so refreshes come at least 0.2 seconds
        // apart. With frames of 0.03 seconds, one happens every seventh frame, at 0.21.
        delayTimer = 0.0f;
        RefreshCounters();
    }
    // Once the time is up timeCounter stays above totalTime, so the pop-ups are hidden once and
    // this block rests until the next trigger. Infinity keeps it resting from the start.
    if (timeCounter <= totalTime) {
        timeCounter += dt;
        if (timeCounter > totalTime) HideAllPopups();
    }
}

void uiHUD::RefreshCounters() {
    if (!mMetrics) return;
    if (coinsText)
        coinsText->SetText(LocalizationDatabase::FormatCurrencyNumber(mMetrics->GetValue<int>(Container::WAYPOINT, GameMetrics::COINS_KEY)));
    if (livesText) {
        // Shows one less than the stored value and never a negative number: 3 stored shows 2,
        // while 1 and 0 both show 0.
        const int lives = std::max(0, mMetrics->GetValue<int>(Container::MAIN, GameMetrics::AVATAR_LIVES) - 1);
        livesText->SetText(std::to_string(lives));
    }
    if (scoreText)
        scoreText->SetText(locTextScore + ": " +
                           LocalizationDatabase::FormatNumber(mMetrics->GetValue<int>(Container::WAYPOINT, GameMetrics::SCORE_KEY)));
}

// ---- screen hooks ----

void uiHUD::enableInteractables(bool enable) {
    if (btnPause) btnPause->SetInteractable(enable);
}

// Only the label is stored here; the score text itself picks it up at the next counter refresh.
void uiHUD::RefreshLocalizedFields() { locTextScore = ScreenServices::GetLocString("ui_hud_score"); }

// ---- pop-ups ----

void uiHUD::Reset() {
    // Without a world the level counts as not endless, and the counter is hidden.
    if (livesCounterGO) livesCounterGO->SetActive(mGameWorld && mGameWorld->IsCurrentWorldLevelEndless());
    enableInteractables(true);
    HideAllPopups();
    // Infinity is above any totalTime, so Update has no pop-up to time until the next trigger sets
    // the clock to 0.
    timeCounter = std::numeric_limits<float>::infinity();
    delayTimer = 0.0f;
    // Written at once, because the timer was just set to 0 and the numbers of the previous run
    // would otherwise stay for another 0.2 seconds.
    RefreshCounters();
}

// Picks the sound and text for a grade and leaves the display to the text overload, which applies
// the default duration.
void uiHUD::TriggerPopUpText(Ramp::Zone zone) {
    switch (zone) {
    case Ramp::Zone::OK:
        if (sfxOk) sfxOk->Play();
        TriggerPopUpText(ScreenServices::GetLocString("ui_popup_ok_jump"), TextStyle::PopupNormal);
        break;
    case Ramp::Zone::GOOD:
        if (sfxGreat) sfxGreat->Play();
        TriggerPopUpText(ScreenServices::GetLocString("ui_popup_great_jump"), TextStyle::PopupGreat);
        break;
    case Ramp::Zone::PERFECT:
        if (sfxPerfect) sfxPerfect->Play();
        TriggerPopUpText(ScreenServices::GetLocString("ui_popup_perfect_jump"), TextStyle::PopupPerfect);
        break;
    case Ramp::Zone::MISS:
        // The bad style plays the miss sound itself.
        TriggerPopUpText(ScreenServices::GetLocString("ui_popup_miss_jump"), TextStyle::PopupBad);
        break;
    default:
        Engine::Log::Warning("Trigger popup called with no valid message");
        break;
    }
}

void uiHUD::TriggerPopUpText(std::string_view txt, TextStyle style, float duration) {
    // Keeps the duration between 0.5 and 10 seconds: a request for 0.1 stays for 0.5, and one for
    // 30 stays for 10.
    totalTime = std::clamp(duration, MIN_POPUP_TIME, MAX_POPUP_TIME);
    // A new text replaces the one showing. The styles use different fields, so without this two
    // texts could overlap.
    HideAllPopups();
    Engine::UiText* field = popupTextSimple;
    switch (style) {
    case TextStyle::PopupBad:
        field = popupTextBad;
        if (sfxMiss) sfxMiss->Play();
        break;
    case TextStyle::PopupPerfect: field = popupTextPerfect; break;
    case TextStyle::PopupNormal:
    // Normal and great share one field; for take-offs they differ in the text and in the sound
    // played by the caller.
    case TextStyle::PopupGreat: field = popupTextNormal; break;
    default: break;
    }
    // With no field for the style nothing appears, but the clock below still runs its course
    // harmlessly.
    if (field) {
        field->gameObject()->SetActive(true);
        field->SetText(txt);
    }
    // Set last, this starts the countdown in Update; a trigger during a running pop-up gives the
    // new text its full time.
    timeCounter = 0.0f;
}

bool uiHUD::IsPopupShowing() const {
    // Looks at the objects themselves and not at the clock, so it reports what is actually
    // switched on.
    for (Engine::UiText* t : {popupTextSimple, popupTextNormal, popupTextBad, popupTextPerfect})
        if (t && t->gameObject()->ActiveSelf()) return true;
    return false;
}

void uiHUD::HideAllPopups() {
    for (Engine::UiText* t : {popupTextSimple, popupTextNormal, popupTextBad, popupTextPerfect})
        if (t) t->gameObject()->SetActive(false);
}

// ---- controls ----

void uiHUD::OnFlipCamera() {
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
    if (mGameWorld) mGameWorld->ToggleFlipCamera();
}

void uiHUD::OnPadSteer(float horizontal) {
    if (mInput) mInput->SimulateAxisInput(InputMapper::Control::Steering, horizontal);
}

void uiHUD::OnPadTapPress() {
    // Pressing sends the crouch trigger and releasing sends the jump, so a single tap on the pad
    // produces both, in that order.
    if (mInput) mInput->SimulateTriggerInput(InputMapper::Control::Crouch);
}

void uiHUD::OnPadTapRelease() {
    if (mInput) mInput->SimulateTriggerInput(InputMapper::Control::Jump);
}

} // namespace Frostrun

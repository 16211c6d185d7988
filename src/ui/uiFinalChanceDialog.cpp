/*
 * Adds a countdown to the icon dialog and answers BUTTON_CLOSE when it reaches zero.
 * SetupDialogBox starts a full countdown, Show(false) stops it and Show(true) resumes it. They
 * share mCountdown, the seconds left, and mCountdownRoutine, the handle of the running routine;
 * StartCountdown stops the old routine before it starts the next, so that two never count down the
 * same value.
 */
#include "ui/uiFinalChanceDialog.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "ui/SceneReference.h"

namespace Frostrun {

uiFinalChanceDialog::uiFinalChanceDialog() = default;

void uiFinalChanceDialog::ReadFields(const Engine::Json& fields) {
    uiIconButtonDialog::ReadFields(fields);
    mBarPath = Engine::JsonReader::GetString(fields, "countdownBar");
    mSfxPath = Engine::JsonReader::GetString(fields, "countdownSFX");
}

void uiFinalChanceDialog::Awake() {
    uiIconButtonDialog::Awake();
    if (!countdownBar) countdownBar = SceneReference::Find<Engine::UiSlider>(*this, mBarPath);
    if (!countdownSFX) countdownSFX = SceneReference::Find<Engine::AudioSource>(*this, mSfxPath);
}

void uiFinalChanceDialog::SetupDialogBox(std::string_view title, std::string_view msg,
                                         std::string_view dialogBodyIconPath, std::string_view iconPath0,
                                         std::string_view btnStr0, bool bEnable0, std::string_view iconPath1,
                                         std::string_view btnStr1, bool bEnable1, DialogCallback callback) {
    uiIconButtonDialog::SetupDialogBox(title, msg, dialogBodyIconPath, iconPath0, btnStr0, bEnable0, iconPath1,
                                       btnStr1, bEnable1, std::move(callback));
    Reset();
    if (countdownBar) countdownBar->SetInteractable(false);
    StartCountdown(COUNTDOWN_MAX);
}

void uiFinalChanceDialog::Show(bool bShow) {
    if (!bShow) {
        StopRoutine(mCountdownRoutine);
        mCountdownRoutine = {};
        if (countdownSFX) countdownSFX->Stop();
    }
    uiIconButtonDialog::Show(bShow);
    // A countdown that ran out has 0 left and does not start again, and one already running is
    // left as it is. Hidden with 3 left, it goes on from 3, and that second is counted in full
    // again.
    if (bShow && mCountdown > 0 && !IsCounting()) StartCountdown(mCountdown);
}

void uiFinalChanceDialog::enableInteractables(bool enable) {
    uiIconButtonDialog::enableInteractables(enable);
    if (closeBtn) closeBtn->SetInteractable(enable);
}

void uiFinalChanceDialog::Reset() {
    StopRoutine(mCountdownRoutine);
    mCountdownRoutine = {};
    mCountdown = COUNTDOWN_MAX;
}

int uiFinalChanceDialog::setCountdownValue(unsigned seconds) {
    // 5 gives 100, 3 gives 60 and 0 gives 0; more than 5 is held at 100. Over a full countdown the
    // bar so drops in steps of 20.
    const float t = std::clamp(static_cast<float>(seconds) / static_cast<float>(COUNTDOWN_MAX), 0.0f, 1.0f);
    return static_cast<int>(std::floor(t * 100.0f));
}

void uiFinalChanceDialog::setSliderValue(float value) {
    if (countdownBar) countdownBar->SetValue(value, false); // the slider clamps to its range
}

bool uiFinalChanceDialog::IsCounting() const { return IsRoutineRunning(mCountdownRoutine); }

void uiFinalChanceDialog::StartCountdown(unsigned seconds) {
    StopRoutine(mCountdownRoutine);
    mCountdownRoutine = StartRoutine(Countdown(seconds));
}

Engine::Routine uiFinalChanceDialog::Countdown(unsigned seconds) {
    // Counts in the member, not in the parameter, so that SecondsLeft is current and Show finds
    // the value to resume from.
    mCountdown = seconds;
    if (countdownSFX) countdownSFX->Play();
    while (mCountdown != 0) {
        setSliderValue(static_cast<float>(setCountdownValue(mCountdown)));
        co_await Engine::WaitForSeconds(1.0);
        --mCountdown;
    }
    setSliderValue(0.0f);
    if (countdownSFX) countdownSFX->Stop();
    // Dropped before answering: if the answer hides the dialog, Show(false) would otherwise stop
    // the very routine that is still running here. mCountdown is 0 by now, so showing the dialog
    // again starts nothing.
    mCountdownRoutine = {};
    FinishModal(DialogAnswer::BUTTON_CLOSE);
}

} // namespace Frostrun

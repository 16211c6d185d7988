// The second-chance offer of an endless run: pay coins (or, once adverts
// exist, watch a video) before a five-second countdown runs out; at zero it
// answers as if closed. Hiding it pauses the countdown; showing it again goes
// on from the seconds left.
#pragma once

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "ui/uiIconButtonDialog.h"

namespace Engine { class AudioSource; class UiSlider; }

namespace Frostrun {

class uiFinalChanceDialog : public uiIconButtonDialog {
public:
    static constexpr unsigned COUNTDOWN_MAX = 5; // seconds

    // Fields: those of uiIconButtonDialog, "countdownBar", "countdownSFX" (relative paths).
    uiFinalChanceDialog();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // As the icon dialog's, then the countdown starts from 5.
    void SetupDialogBox(std::string_view title, std::string_view msg, std::string_view dialogBodyIconPath,
                        std::string_view iconPath0, std::string_view btnStr0, bool bEnable0,
                        std::string_view iconPath1, std::string_view btnStr1, bool bEnable1,
                        DialogCallback callback) override;
    // Hiding stops the countdown and keeps the seconds left; showing goes on from them.
    void Show(bool bShow) override;
    void enableInteractables(bool enable) override;

    // Stops the countdown; 5 seconds left again.
    void Reset();
    // The bar's percentage for seconds left: floor(clamp(seconds / 5, 0, 1) * 100).
    static int setCountdownValue(unsigned seconds);
    void setSliderValue(float value);
    unsigned SecondsLeft() const { return mCountdown; }
    bool IsCounting() const;

    Engine::UiSlider* countdownBar = nullptr;     // null: no bar
    Engine::AudioSource* countdownSFX = nullptr;  // null: silent

private:
    void StartCountdown(unsigned seconds);
    Engine::Routine Countdown(unsigned seconds);

    std::string mBarPath, mSfxPath;
    unsigned mCountdown = 0; // seconds left
    Engine::RoutineHandle mCountdownRoutine;
};

} // namespace Frostrun

// What the run controller asks of the run's screens: the start countdown, the
// HUD and its pop-ups, the death icon, the speech bubble and the confetti.
// The application wires the real screens behind it; the interface folder
// builds on the run's, so the run cannot name the screens themselves.
#pragma once

#include <functional>
#include <string>

#include "rider/HudTextStyle.h"
#include "track/Ramp.h"

namespace Frostrun {

class RunHud {
public:
    virtual ~RunHud() = default;

    // The 3-2-1-go countdown; done runs once when it ends.
    virtual void StartCountdown(std::function<void()> done) = 0;
    virtual void ResetCountdown() = 0;
    virtual void EnableGameHUD(bool bShow) = 0;
    // A run starts or continues: the HUD's and the rider pop-ups' Reset.
    virtual void ResetHud() = 0;
    // A ramp take-off's grade (OK, GOOD, PERFECT, MISS).
    virtual void TriggerPopUpText(Ramp::Zone zone) = 0;
    // An already localized text.
    virtual void TriggerPopUpText(const std::string& text, HudTextStyle style, float seconds) = 0;
    // Points rising over the rider, and the coin pop-up.
    virtual void PopText(const std::string& text) = 0;
    virtual void PopCoinText(const std::string& text) = 0;
    virtual void ShowDeathOverlay(bool bShow) = 0;
    virtual void CancelDialogMessage() = 0;
    // The spectator's speech bubble: a message (the name line) and its detail (the score line).
    virtual void TriggerDialogMessage(const std::string& message, const std::string& detail) = 0;
    virtual void PlayConfetti() = 0;
};

} // namespace Frostrun

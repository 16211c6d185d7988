// What the rider asks of the run in progress and of the application: whether
// it may act, how a death ends, the run's counters and the HUD's pop-ups.
// The run controller (GameWorld) implements it; the rider's folder sits below
// the run's, so the rider cannot name the run controller itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "rider/GameOverStates.h"
#include "rider/HudTextStyle.h"
#include "rider/TrickBoost.h"
#include "rider/StatusEffectType.h"
#include "track/DeathCollision.h"
#include "track/Ramp.h"

namespace Engine { class GameObject; }

namespace Frostrun {

class PointScale;
class TrickSequenceManager;

// The run's counter sets (the metrics store's MAIN and WAYPOINT).
enum class AvatarCounterSet { MAIN = 0, WAYPOINT = 1 };


class AvatarRunHooks {
public:
    virtual ~AvatarRunHooks() = default;

    // ---- the application ----
    virtual bool Paused() const = 0;
    virtual bool EnablePlayerControl() const = 0;
    virtual void SetEnablePlayerControl(bool bOn) = 0;
    virtual bool IsGameOver() const = 0;      // a game-over state is set
    virtual bool IgnoreExecution() const = 0; // paused, or a game-over state is set
    // The application's game over: ignored while god mode is on.
    virtual void AppGameOver(bool bLevelPassed, DeathCollisionType deathType) = 0;

    // ---- the run ----
    virtual bool GodMode() const = 0;
    // A hazard touched while god mode keeps the rider safe: a shield takes the hit.
    virtual void HazardHitWhileInvulnerable() {}
    // The run's status effect value for scoring (trick points: TRICKMULTIPLY, TRICKADD):
    // 1 for an absent multiplier, 0 for an absent bonus.
    virtual int StatusEffectValue(StatusEffectType type) const {
        const bool bMultiplier = type == StatusEffectType::COINMULTIPLY || type == StatusEffectType::SLALOMMULTIPLY ||
                                 type == StatusEffectType::TRICKMULTIPLY;
        return bMultiplier ? 1 : 0;
    }
    virtual bool CrossedFinishLine() const = 0;
    virtual void SetCrossedFinishLine(bool bCrossed) = 0;
    virtual bool GiveUserSecondChance() const = 0;
    // The run controller's game over (god mode does not stop it).
    virtual void RunGameOver(bool bLevelPassed, DeathCollisionType deathType) = 0;
    virtual void EnableGameHUD(bool bShow) = 0;
    virtual DeathCollisionType GetDeathAnimation(const Engine::GameObject* o) const = 0;
    virtual bool IsCurrentWorldLevelEndless() const = 0;

    // ---- counters (the metrics store) ----
    virtual void AddCounter(AvatarCounterSet set, std::string_view key, int amount) = 0;
    virtual void AddCounterFloat(AvatarCounterSet set, std::string_view key, float amount) = 0;
    virtual void SetLongJump(AvatarCounterSet set, float distance) = 0;
    // A new run: MAIN and WAYPOINT reset (not all) and the lives set for the level.
    virtual void ResetRunCounters() = 0;

    // ---- HUD and effects ----
    virtual void TriggerPopUpText(Ramp::Zone zone) = 0;                           // take-off grade
    virtual void ShowPopup(const std::string& text, HudTextStyle style, float seconds) = 0;
    virtual void ShowRiderPopup(const std::string& text) = 0;                     // rises over the rider
    virtual std::string GetLocString(std::string_view key) const = 0;
    virtual void PlayConfetti() = 0;
    virtual void ShowDeathOverlay(bool bShow) = 0;
    virtual void CancelSpeechBubble() = 0;
    // The selected character's voice is female (its catalogue record says so).
    virtual bool SelectedCharacterIsFemale() const = 0;

    // ---- tuning values and the trick list (the application's) ----
    // Registers a named tuning value; onChange runs whenever the tuning screen or
    // the tuning file changes it. A name already registered keeps its entry.
    virtual void AddTuningValue(std::string_view name, float initialValue, std::function<void()> onChange) = 0;
    // The tuning value now; fallback when the name is not registered.
    virtual float GetTuningValue(std::string_view name, float fallback) const = 0;
    // The loaded trick list that landed combinations are looked up in; null when none.
    virtual const TrickSequenceManager* TrickList() const = 0;

    // ---- tricks ----
    // The loaded point ladders (spin and log-hop points); null when none.
    virtual const PointScale* PointLadders() const = 0;
    // The trick boosts active now (multiplier 1 and bonus 0 when none is).
    virtual TrickBoost CurrentTrickBoost() const = 0;
    // The HUD's speech bubble: a cheer and a detail line, both already localized.
    virtual void ShowSpeechBubble(const std::string& message, const std::string& detail) = 0;
};

} // namespace Frostrun

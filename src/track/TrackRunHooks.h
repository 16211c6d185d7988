// What the track objects (pickups, breakables, hazards) ask of the run in
// progress: removing used objects, the shared sound players, the run's
// counters, status effects and pop-ups. The run controller implements it;
// CourseRunHooks is the course's own implementation until it does.
#pragma once

#include <string>
#include <string_view>

#include "track/PickupRemoveMethod.h"
#include "track/PickupType.h"

namespace Engine { class GameObject; }

namespace Frostrun {

// The status effects a track object reads or starts. The values are those of
// StatusEffectType: the rider's folder builds on the track's, so the track
// cannot name that type itself.
enum class TrackStatusEffect {
    COINMAGNET = 1,
    COINMULTIPLY = 2,
    SLALOMMULTIPLY = 3,
    COINADD = 5,
    SLALOMADD = 6,
    SHIELD = 8,
};

// Which counter set a value goes to (the metrics store's MAIN and WAYPOINT).
enum class TrackCounterSet { MAIN = 0, WAYPOINT = 1 };

class TrackRunHooks {
public:
    virtual ~TrackRunHooks() = default;

    // ---- the course ----
    // Takes a used object off the course by the given method.
    virtual void HandlePickupObject(Engine::GameObject* go, PickupRemoveMethod removeMethod) = 0;
    // A copy from the object pool under parent (null when the template does not load),
    // and back to the pool: the broken versions of breakables come and go this way.
    virtual Engine::GameObject* GetPooledObject(std::string_view templateName, Engine::GameObject* parent) = 0;
    virtual void RecycleObject(Engine::GameObject* go) = 0;
    // Before a RECYCLE_OBJECT removal: "UpdateStatusEffect" to the run's object with the
    // removed object's instance id and the coin magnet (its magnet lets go of it).
    virtual void SendStatusTrackerCoinMessage(int removedInstanceId) = 0;

    // ---- sound ----
    // Plays on the shared sound player of that clip name at pitch; nothing when none has it.
    virtual void PlaySharedSound(std::string_view clipName, float pitch) = 0;

    // ---- counters and catalogue ----
    virtual void AddCounter(TrackCounterSet set, std::string_view key, int amount) = 0;
    // The point value of the template go's parent was made from; false when there is none.
    virtual bool GetScoreValue(const Engine::GameObject* go, int& scoreValue) = 0;
    virtual bool GetJumpOverScoreAndText(const Engine::GameObject* go, int& score, std::string& text) = 0;

    // ---- pop-ups ----
    virtual void ShowScorePopup(int points) = 0;     // the number over the rider
    virtual void ShowCoinPopup(int coins) = 0;       // as a currency number
    virtual void ShowExtraLifePopup() = 0;           // "+1 <ui_life>", perfect style

    // ---- status effects and run settings ----
    // The active effect's value; 0 when it is not active.
    virtual float GetStatusEffectValue(TrackStatusEffect effect) = 0;
    // Extends an active timed effect by seconds, leaves an infinite one alone, else starts it.
    virtual void StartStatusEffect(TrackStatusEffect effect, float seconds) = 0;
    // A game-init value; fallback when absent.
    virtual float GameInitFloat(std::string_view key, float fallback) = 0;
    // Seconds the run's boosts add to the effect a pickup of this kind gives (0 when none).
    virtual float BoostExtraSeconds(PickupType pickupType) = 0;
    // One more life for this run.
    virtual void AddExtraLife() = 0;
};

} // namespace Frostrun

// The run's status effects: magnet, shield, multipliers and bonuses. A
// component on the run controller's object; it advances every effect's timer
// by the physics step (so an effect lasts the same game time at any frame
// rate), answers the scoring code's value queries and ends effects when they
// run out, at the game over and when the run is left.
//
// Trick and slalom scoring read GetStatusEffectValue(TRICKMULTIPLY / TRICKADD,
// SLALOMMULTIPLY / SLALOMADD): 1 for an absent multiplier, 0 for an absent bonus.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "rider/StatusEffect.h"

namespace Frostrun {

class CoinMagnetEffect;
class ShieldEffect;
class StatusEffectHooks;

class StatusEffectTracker : public Engine::Component {
public:
    static constexpr float STATUSEFFECT_TIME_INFINITE = -1.0f;

    // What the tracker reports to the player (the run plays the sounds).
    enum class Event { Started, Extended, Expired, ShieldBroken };
    using EventSink = std::function<void(Event event, StatusEffectType type)>;

    StatusEffectTracker();
    ~StatusEffectTracker() override;

    // ---- life cycle ----
    void FixedUpdate() override;
    void Update() override;

    // ---- wiring ----
    // Null hooks: effects are kept and counted but touch nothing in the scene.
    void SetHooks(StatusEffectHooks* hooks) { mHooks = hooks; }
    void SetEventSink(EventSink sink) { mSink = std::move(sink); }

    // ---- effects ----
    // An effect of an active kind restarts that one (its timer from the top) and
    // e is dropped; otherwise e joins the list and begins.
    void AddStatusEffect(std::unique_ptr<StatusEffect> e);
    // A pickup's timed effect: an active timed one gets the seconds added, an
    // infinite one is left alone, otherwise a new one starts.
    void StartTimedEffect(StatusEffectType type, float seconds);
    // The first active effect of that kind; null when none.
    const StatusEffect* GetStatusEffect(StatusEffectType type) const;
    bool IsActive(StatusEffectType type) const { return GetStatusEffect(type) != nullptr; }
    // 1 for an absent multiplier, 0 for anything else absent or without a value.
    int GetStatusEffectValue(StatusEffectType type) const;
    // A pickup went back to the pool: magnets let go of it.
    void UpdateStatusEffect(int removedInstanceId);
    // A hazard hit while invulnerable: an intact shield breaks. False when none did.
    bool AbsorbHazardHit();
    // Leaving or restarting the run: every effect is cleared (visuals and god mode
    // off, pulled coins back to the pool) and the list emptied.
    void RemoveAllStatuses();

    const std::vector<std::unique_ptr<StatusEffect>>& Effects() const { return mStatusEffects; }

private:
    void Report(Event event, StatusEffectType type);
    // A magnet that ended waits as the spare, so the next one starts without allocating.
    void KeepSpare(std::unique_ptr<StatusEffect>& e);

    std::vector<std::unique_ptr<StatusEffect>> mStatusEffects; // in the order added
    std::unique_ptr<CoinMagnetEffect> mSpareMagnet;            // made with the tracker; null while in use
    StatusEffectHooks* mHooks = nullptr; // not owned; outlives the tracker; null means none yet
    EventSink mSink;                     // empty: nobody listens
};

} // namespace Frostrun

/*
 * Owns the run's active effects and takes them from start to end. AddStatusEffect and
 * StartTimedEffect put in at most one effect of a kind, FixedUpdate steps the timers and removes
 * what is done, and Update only animates. Hooks carry the effects' changes to the scene, and a
 * sink hears of starts, extensions, breaks and expiries. Ending an effect can call back into this
 * object, so effects leave the list before they are ended. One magnet is kept aside for reuse.
 */
#include "rider/StatusEffectTracker.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "rider/CoinMagnetEffect.h"
#include "rider/StatusEffectHooks.h"

namespace Frostrun {

namespace {

// Stands in when no run is wired: the effects keep time and touch nothing.
class DetachedHooks : public StatusEffectHooks {
public:
    void EnableGodMode(bool) override {}
    bool IsGameOver() const override { return false; }
    Engine::GameObject* PlayerObject() const override { return nullptr; }
    Engine::GameObject* RunObject() const override { return nullptr; }
    TrackRunHooks* Course() const override { return nullptr; }
};

DetachedHooks& Detached() {
    // One shared instance is enough, because it holds no state.
    static DetachedHooks hooks;
    return hooks;
}

bool IsMultiplier(StatusEffectType type) {
    return type == StatusEffectType::COINMULTIPLY || type == StatusEffectType::SLALOMMULTIPLY ||
           type == StatusEffectType::TRICKMULTIPLY;
}

} // namespace

StatusEffectTracker::StatusEffectTracker() {
    SetTicks(Engine::Tick::FixedUpdate | Engine::Tick::Update);
    // Room for 16 effects means that adding up to that many doesn't reallocate the list.
    mStatusEffects.reserve(16);
    mSpareMagnet = std::make_unique<CoinMagnetEffect>(0.0f);
}

StatusEffectTracker::~StatusEffectTracker() = default;

void StatusEffectTracker::Report(Event event, StatusEffectType type) {
    if (mSink) mSink(event, type);
}

void StatusEffectTracker::KeepSpare(std::unique_ptr<StatusEffect>& e) {
    // If the slot is taken or the effect isn't a magnet, e keeps its ownership and the caller
    // destroys it as usual.
    if (mSpareMagnet || !e) return;
    if (auto* magnet = dynamic_cast<CoinMagnetEffect*>(e.get())) {
        e.release();
        mSpareMagnet.reset(magnet);
    }
}

void StatusEffectTracker::AddStatusEffect(std::unique_ptr<StatusEffect> e) {
    if (!e) return;
    for (const std::unique_ptr<StatusEffect>& active : mStatusEffects)
        if (active->EffectType() == e->EffectType()) {
            // A restart neither calls BeginEffect nor reports Started, since the effect is already
            // running.
            active->Reset();
            // The dropped effect may be the spare itself, moved in by a caller, so it goes back to
            // the slot.
            KeepSpare(e);
            return;
        }
    // Taken before the move, which leaves e null. The effect lives on the heap, so the reference
    // holds even if the list grows.
    StatusEffect& added = *e;
    mStatusEffects.push_back(std::move(e));
    added.BeginEffect(mHooks ? *mHooks : Detached());
    Report(Event::Started, added.EffectType());
}

void StatusEffectTracker::StartTimedEffect(StatusEffectType type, float seconds) {
    for (const std::unique_ptr<StatusEffect>& active : mStatusEffects)
        if (active->EffectType() == type) {
            if (active->IsTimeInfinite()) return;
            // A timed effect of 10 s with 4 s left, given 10 s more, has 14 s left and a duration
            // of 20 s.
            active->AddTime(seconds);
            Report(Event::Extended, type);
            return;
        }
    switch (type) {
    case StatusEffectType::COINMAGNET:
        if (mSpareMagnet) {
            mSpareMagnet->Rearm(seconds);
            // The move leaves mSpareMagnet null, which lets KeepSpare refill it when this magnet
            // ends.
            AddStatusEffect(std::move(mSpareMagnet));
        } else {
            AddStatusEffect(std::make_unique<CoinMagnetEffect>(seconds));
        }
        break;
    case StatusEffectType::SHIELD: AddStatusEffect(std::make_unique<ShieldEffect>(seconds)); break;
    default: break; // values come with a value: AddStatusEffect(ValueContainer)
    }
}

// The pointer is borrowed and dies with the effect, so don't keep it across a FixedUpdate or
// RemoveAllStatuses.
const StatusEffect* StatusEffectTracker::GetStatusEffect(StatusEffectType type) const {
    for (const std::unique_ptr<StatusEffect>& active : mStatusEffects)
        if (active->EffectType() == type) return active.get();
    return nullptr;
}

int StatusEffectTracker::GetStatusEffectValue(StatusEffectType type) const {
    if (const StatusEffect* e = GetStatusEffect(type)) return e->Value();
    // These are the neutral values: multiplying by 1 or adding 0 changes nothing.
    return IsMultiplier(type) ? 1 : 0;
}

// The kind alone decides the cast here, as it does for the shield, so an effect tagged COINMAGNET
// must really be a CoinMagnetEffect.
void StatusEffectTracker::UpdateStatusEffect(int removedInstanceId) {
    for (const std::unique_ptr<StatusEffect>& active : mStatusEffects)
        if (active->EffectType() == StatusEffectType::COINMAGNET)
            static_cast<CoinMagnetEffect&>(*active).RemoveFromCoinList(removedInstanceId);
}

// The broken shield stays in the list for its grace, and FixedUpdate removes it afterwards.
// Further hits in that time return false and report nothing.
bool StatusEffectTracker::AbsorbHazardHit() {
    for (const std::unique_ptr<StatusEffect>& active : mStatusEffects)
        if (active->EffectType() == StatusEffectType::SHIELD) {
            if (!static_cast<ShieldEffect&>(*active).Break(mHooks ? *mHooks : Detached())) return false;
            Report(Event::ShieldBroken, StatusEffectType::SHIELD);
            return true;
        }
    return false;
}

void StatusEffectTracker::RemoveAllStatuses() {
    StatusEffectHooks& hooks = mHooks ? *mHooks : Detached();
    // Taken out first: clearing a magnet recycles coins, which report back here.
    std::vector<std::unique_ptr<StatusEffect>> effects;
    effects.swap(mStatusEffects);
    for (const std::unique_ptr<StatusEffect>& e : effects) e->Clear(hooks);
    // Runs after the clearing loop because KeepSpare can leave a null entry in the list.
    for (std::unique_ptr<StatusEffect>& e : effects) KeepSpare(e);
    effects.clear();
    // Swapping the emptied vector back returns its reserved memory to the member.
    mStatusEffects.swap(effects);
}

void StatusEffectTracker::FixedUpdate() {
    if (mStatusEffects.empty()) return;
    StatusEffectHooks& hooks = mHooks ? *mHooks : Detached();
    const float dt = Engine::Time::FixedDeltaTime();
    // At the game over the effects get EndEffect rather than Clear, whatever time they have left,
    // and no Expired is reported.
    if (hooks.IsGameOver()) {
        std::vector<std::unique_ptr<StatusEffect>> effects;
        effects.swap(mStatusEffects);
        for (const std::unique_ptr<StatusEffect>& e : effects) e->EndEffect(hooks);
        for (std::unique_ptr<StatusEffect>& e : effects) KeepSpare(e);
        effects.clear();
        mStatusEffects.swap(effects);
        return;
    }
    // Index walk: ending a magnet pays its coins, and a paid coin reports back into the list.
    for (std::size_t i = 0; i < mStatusEffects.size();) {
        StatusEffect& e = *mStatusEffects[i];
        // Tested before the step, so a timer that reaches 0 in this step ends at the next one.
        // With 0.02 s left and a 0.02 s step, the effect is still listed when this call returns.
        if (e.IsDone()) {
            // The local owner keeps the effect alive through EndEffect and the report, while the
            // list no longer shows it to calls that come back.
            std::unique_ptr<StatusEffect> done = std::move(mStatusEffects[i]);
            mStatusEffects.erase(mStatusEffects.begin() + static_cast<std::ptrdiff_t>(i));
            done->EndEffect(hooks);
            const bool bBroken = done->EffectType() == StatusEffectType::SHIELD && static_cast<ShieldEffect&>(*done).IsBroken();
            // A broken shield has already been reported as ShieldBroken, so it isn't reported
            // again as expired.
            if (!bBroken) Report(Event::Expired, done->EffectType());
            KeepSpare(done);
            // The erase moved the next effect into slot i, so i must not advance.
            continue;
        }
        e.FixedStep(hooks, dt);
        ++i;
    }
}

void StatusEffectTracker::Update() {
    if (mStatusEffects.empty() || !mHooks) return;
    const float dt = Engine::Time::DeltaTime();
    for (const std::unique_ptr<StatusEffect>& e : mStatusEffects) e->AnimateVisuals(*mHooks, dt);
}

} // namespace Frostrun

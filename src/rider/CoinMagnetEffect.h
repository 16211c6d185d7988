// The coin magnet: while it lasts, coins near the rider are taken off the
// course, replaced by fresh copies on their own physics layer and pulled to the
// rider, who collects them by touch as usual. It ends once its time is up and
// every coin it took has arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/GameObjectId.h"
#include "rider/StatusEffect.h"

namespace Engine { class Collider; class GameObject; }

namespace Frostrun {

class CoinMagnetEffect : public StatusEffect {
public:
    static constexpr float EFFECT_RADIUS = 26.0f;    // metres around the rider
    static constexpr float PULL_STEP = 0.75f;        // metres a coin moves each physics step
    static constexpr std::size_t PULLED_RESERVE = 64;  // coins in flight at once without growing a list
    static constexpr float MAX_PULL_SECONDS = 2.0f;  // a coin still on its way after this is paid at once
    static constexpr const char* PULLED_LAYER = "PulledPickups"; // seen by the rider, never by the ground ray
    static constexpr const char* FIELD_TEMPLATE = "StatusEffectMagnet";
    static constexpr float BLINK_BEFORE = 1.5f;      // seconds before the end the field blinks

    explicit CoinMagnetEffect(float seconds);
    // Ready to begin again with this timer, as if new; the lists keep their room.
    void Rearm(float seconds);

    bool IsDone() const override;
    void FixedStep(StatusEffectHooks& hooks, float dt) override;
    void Reset() override;
    void BeginEffect(StatusEffectHooks& hooks) override;
    void EndEffect(StatusEffectHooks& hooks) override;
    void Clear(StatusEffectHooks& hooks) override;
    void AnimateVisuals(StatusEffectHooks& hooks, float dt) override;

    // A coin picked up and given back to the pool: let go of it now, so it is
    // never paid twice.
    void RemoveFromCoinList(int instanceId);
    int PulledCoinCount() const { return static_cast<int>(mCoinList.size()); }

private:
    struct PulledCoin {
        Engine::GameObjectId id;
        int instanceId = 0;
        float seconds = 0.0f; // on its way this long
    };
    void TakeNearbyCoins(StatusEffectHooks& hooks);
    void PullCoins(StatusEffectHooks& hooks, float dt);
    void ShowField(StatusEffectHooks& hooks, bool bShow);
    bool IsTaken(int instanceId) const;

    std::vector<PulledCoin> mCoinList;          // coins it has taken, in order
    std::vector<Engine::Collider*> mOverlaps;   // reused by every search
    std::uint32_t mMask = 0;                    // the layers it pulls from
    std::vector<int> mPayNow;                   // reused: coins to collect at once
    Engine::GameObjectId mMagnetObj;            // the field on the rider; null when none
    float mPulse = 0.0f;                        // seconds, drives the field's motion
};

} // namespace Frostrun

/*
 * Pays coins where the base class pays score: the touch is claimed, the amount is worked out from
 * CoinValue and the two coin effects, and the base's removal follows. Reset also returns the
 * animator to its starting state.
 */
#include "track/InteractablePickupCoin.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

void PlayResetState(Engine::Animator* animator) {
    if (animator && animator->HasState("Reset")) animator->Play("Reset");
}

void InteractablePickupCoin::ReadFields(const Engine::Json& fields) {
    InteractableObject::ReadFields(fields);
    CoinValue = Engine::JsonReader::GetInt(fields, "CoinValue", CoinValue);
}

int InteractablePickupCoin::CoinsFor(int coinValue, float multiplyValue, float addValue) {
    // Zero or less counts as no multiplier, so a missing effect cannot wipe out the coins.
    const float multiply = multiplyValue > 0.0f ? multiplyValue : 1.0f;
    // The addition comes before the multiplication: value 1, add 2, multiply 1.5 gives 4.5, which
    // lround takes away from zero to 5.
    return static_cast<int>(std::lround(multiply * (addValue + static_cast<float>(coinValue))));
}

void InteractablePickupCoin::DoAction() {
    if (!Claim()) return;
    PlayAudio();
    if (CoinValue > 0) {
        if (TrackRunHooks* hooks = RequireHooks()) {
            const int coins = CoinsFor(CoinValue, hooks->GetStatusEffectValue(TrackStatusEffect::COINMULTIPLY),
                                       hooks->GetStatusEffectValue(TrackStatusEffect::COINADD));
            hooks->AddCounter(TrackCounterSet::WAYPOINT, "Coins", coins);
            if (coins > 1) hooks->ShowCoinPopup(coins);
        }
    }
    AnimateAndRemoveObj();
}

void InteractablePickupCoin::Reset() {
    InteractableObject::Reset();
    PlayResetState(AnimObj());
}

} // namespace Frostrun

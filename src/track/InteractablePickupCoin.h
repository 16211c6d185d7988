// A coin on the course: gives CoinValue coins, scaled by the run's coin effects.
// Template field: "CoinValue" (1).
#pragma once

#include "track/InteractableObject.h"

namespace Frostrun {

class InteractablePickupCoin : public InteractableObject {
public:
    void ReadFields(const Engine::Json& fields) override;
    void DoAction() override;
    void Reset() override;

    // (COINMULTIPLY value, 1 when none) x (COINADD value, 0 when none, + CoinValue).
    static int CoinsFor(int coinValue, float multiplyValue, float addValue);

    int CoinValue = 1;
};

// Coin, fruit and point pickups play their animator's "Reset" state on reset.
void PlayResetState(Engine::Animator* animator);

} // namespace Frostrun

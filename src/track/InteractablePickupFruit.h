// A fruit on the course: its points climb while fruit is taken in quick
// succession (the chain is shared by every fruit for as long as the game runs).
#pragma once

#include <optional>

#include "track/InteractableObject.h"
#include "track/PickupChain.h"

namespace Frostrun {

class InteractablePickupFruit : public InteractableObject {
public:
    static constexpr float TIME_BETWEEN_PICKUPS = 0.25f; // seconds
    static constexpr int MAX_MULTIPLIER = 20;

    void DoAction() override;
    void Reset() override;

    static PickupChain& Chain() { return sChain; }

private:
    inline static PickupChain sChain;
};

class TrackRunHooks;

// The chained award of fruit and point pickups: value x multiplier to "Score" with a
// pop-up, the chain climbing within window seconds. Returns whether it climbed, or
// nullopt when the template has no points.
std::optional<bool> AwardChainedPoints(PickupChain& chain, float window, int maxMultiplier, int scoreValue,
                                       TrackRunHooks& hooks);

} // namespace Frostrun

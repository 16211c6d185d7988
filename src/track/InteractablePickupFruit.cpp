/*
 * Awards chained points for a fruit that is claimed, then animates it away. The chain is static,
 * so it carries over from one fruit to the next.
 */
#include "track/InteractablePickupFruit.h"

#include "engine/time/Time.h"
#include "track/InteractablePickupCoin.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

std::optional<bool> AwardChainedPoints(PickupChain& chain, float window, int maxMultiplier, int scoreValue,
                                       TrackRunHooks& hooks) {
    if (scoreValue <= 0) return std::nullopt;
    // Advance runs before the multiplier is read, so this pickup already scores at the updated
    // value: 10 points at multiplier 3 add 30.
    const bool bClimbed = chain.Advance(Engine::Time::Time(), window, maxMultiplier);
    const int points = scoreValue * chain.CurrentMultiplier;
    hooks.AddCounter(TrackCounterSet::WAYPOINT, "Score", points);
    hooks.ShowScorePopup(points);
    return bClimbed;
}

void InteractablePickupFruit::DoAction() {
    if (!Claim()) return;
    PlayAudio();
    int score = 0;
    if (LookUpScore(score)) AwardChainedPoints(sChain, TIME_BETWEEN_PICKUPS, MAX_MULTIPLIER, score, *RunHooks());
    // Stamped after the award, so Advance runs against the previous pickup's time. A fruit without
    // a score still updates it.
    sChain.LastPickupTime = Engine::Time::Time();
    AnimateAndRemoveObj();
}

void InteractablePickupFruit::Reset() {
    InteractableObject::Reset();
    PlayResetState(AnimObj());
}

} // namespace Frostrun

/*
 * Awards chained points like the fruit, with its own chain and a static pitch shared by these
 * pickups.
 */
#include "track/InteractablePointPickupObj.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "track/InteractablePickupCoin.h"
#include "track/InteractablePickupFruit.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

void InteractablePointPickupObj::DoAction() {
    if (!Claim()) return;
    int score = 0;
    if (LookUpScore(score)) {
        if (std::optional<bool> bClimbed = AwardChainedPoints(sChain, TIME_BETWEEN_PICKUPS, MAX_MULTIPLIER, score, *RunHooks())) {
            // Each climb adds 0.05, so 1.0 becomes 1.05 and then 1.1, up to 2.0. A broken chain
            // returns to 1.0; a template without points leaves the pitch alone.
            sCurrentAudioPitch = *bClimbed ? std::clamp(sCurrentAudioPitch + SFX_PITCH_CHANGE, SFX_PITCH_MIN, SFX_PITCH_MAX)
                                           : 1.0f;
            sfxAudioPitch = sCurrentAudioPitch;
        }
    }
    // Played after the pitch is set, so this pickup sounds at its own step.
    PlayAudio();
    sChain.LastPickupTime = Engine::Time::Time();
    AnimateAndRemoveObj();
}

void InteractablePointPickupObj::Reset() {
    InteractableObject::Reset();
    PlayResetState(AnimObj());
}

} // namespace Frostrun

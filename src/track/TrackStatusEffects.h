// The run's status effects as the course's hooks reach them: value queries,
// pickups starting effects, boost time, and pickups given back to the pool.
// The run controller implements it and hands it to CourseRunHooks.
#pragma once

#include "track/PickupType.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

class TrackStatusEffects {
public:
    virtual ~TrackStatusEffects() = default;

    // 1 for an absent multiplier, 0 for an absent bonus.
    virtual float TrackEffectValue(TrackStatusEffect effect) = 0;
    virtual void StartTrackEffect(TrackStatusEffect effect, float seconds) = 0;
    virtual float TrackBoostExtraSeconds(PickupType pickupType) = 0;
    virtual void PickupRecycled(int instanceId) = 0;
};

} // namespace Frostrun

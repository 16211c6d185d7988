// The coin magnet on the course: the base pickup, then a timed coin magnet
// (or more time on the one running).
#pragma once

#include "track/InteractableObject.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

class InteractablePickupMagnet : public InteractableObject {
public:
    static constexpr float DEFAULT_MAGNET_TIME = 5.0f; // seconds, when game-init has none
    void DoAction() override;
};

// Shared by magnet and shield: the base pickup, then the timed effect of
// gameInitKey seconds (fallback when absent) plus the run's boost seconds.
void StartTimedEffect(InteractableObject& pickup, bool bWasUsed, TrackStatusEffect effect, const char* gameInitKey,
                      float fallbackSeconds);

} // namespace Frostrun

/*
 * Runs the base pickup, then hands the used flag from before it to StartTimedEffect, which skips a
 * repeated use.
 */
#include "track/InteractablePickupShield.h"

#include "track/InteractablePickupMagnet.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

void InteractablePickupShield::DoAction() {
    const bool bWasUsed = IsUsed();
    InteractableObject::DoAction();
    StartTimedEffect(*this, bWasUsed, TrackStatusEffect::SHIELD, "ShieldEffectDuration", DEFAULT_SHIELD_TIME);
}

} // namespace Frostrun

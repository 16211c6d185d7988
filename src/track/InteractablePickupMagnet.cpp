/*
 * Runs the base pickup, then starts a timed effect through a helper that the shield pickup also
 * calls. The helper does nothing for a pickup that was already used or has no run hooks.
 */
#include "track/InteractablePickupMagnet.h"

#include "track/TrackRunHooks.h"

namespace Frostrun {

void StartTimedEffect(InteractableObject& pickup, bool bWasUsed, TrackStatusEffect effect, const char* gameInitKey,
                      float fallbackSeconds) {
    if (bWasUsed) return;
    TrackRunHooks* hooks = pickup.RunHooks();
    if (!hooks) return;
    // A configured 8 seconds with a boost of 2 starts a 10 second effect.
    const float seconds = hooks->GameInitFloat(gameInitKey, fallbackSeconds) + hooks->BoostExtraSeconds(pickup.Type);
    hooks->StartStatusEffect(effect, seconds);
}

void InteractablePickupMagnet::DoAction() {
    // Taken before the base action, which may mark the pickup used.
    const bool bWasUsed = IsUsed();
    InteractableObject::DoAction();
    StartTimedEffect(*this, bWasUsed, TrackStatusEffect::COINMAGNET, "CoinMagnetEffectDuration", DEFAULT_MAGNET_TIME);
}

} // namespace Frostrun

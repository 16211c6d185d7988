/*
 * Grants one life and its popup on the first use. The used flag is read before the base action,
 * which may set it.
 */
#include "track/InteractablePickupExtraLife.h"

#include "track/TrackRunHooks.h"

namespace Frostrun {

void InteractablePickupExtraLife::DoAction() {
    const bool bWasUsed = IsUsed();
    InteractableObject::DoAction();
    if (bWasUsed) return;
    if (TrackRunHooks* hooks = RunHooks()) {
        hooks->AddExtraLife();
        hooks->ShowExtraLifePopup();
    }
}

} // namespace Frostrun

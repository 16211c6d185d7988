// How a used pickup leaves the course; read by the interactable objects and the
// run controller's HandlePickupObject.
#pragma once

namespace Frostrun {

enum class PickupRemoveMethod {
    REMOVE_FROM_STAGE = 0,
    RECYCLE_OBJECT = 1,
    HIDE_OBJECT = 2,
    NONE = 3,
};

} // namespace Frostrun

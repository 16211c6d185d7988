// The shield on the course: the base pickup, then a timed shield (or more time
// on the one running).
#pragma once

#include "track/InteractableObject.h"

namespace Frostrun {

class InteractablePickupShield : public InteractableObject {
public:
    static constexpr float DEFAULT_SHIELD_TIME = 5.0f; // seconds, when game-init has none
    void DoAction() override;
};

} // namespace Frostrun

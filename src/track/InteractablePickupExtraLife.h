// An extra life on the course: the base pickup, then one more life for the run.
#pragma once

#include "track/InteractableObject.h"

namespace Frostrun {

class InteractablePickupExtraLife : public InteractableObject {
public:
    void DoAction() override;
};

} // namespace Frostrun

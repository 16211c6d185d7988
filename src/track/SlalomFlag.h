// A slalom flag's side, on the flag's collider object (layer "SlalomGate"):
// the slalom tracker reads which side of it the rider must pass.
// Template field: "side" (SLALOM_RIGHT_FLAG, SLALOM_LEFT_FLAG, SLALOM_NONE_FLAG).
#pragma once

#include "engine/core/Component.h"

namespace Frostrun {

enum class SlalomSide { SLALOM_RIGHT_FLAG = 0, SLALOM_LEFT_FLAG = 1, SLALOM_NONE_FLAG = 2 };

class SlalomFlag : public Engine::Component {
public:
    void ReadFields(const Engine::Json& fields) override;
    // Listens for the pool's "Reset": the flag stands again (its animator back to "Idle").
    void Awake() override;

    SlalomSide side = SlalomSide::SLALOM_NONE_FLAG;
};

} // namespace Frostrun

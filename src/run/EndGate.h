// The end gate: a trigger a few units past a finite course's finish line.
// When the rider enters it the run is complete (the finish line itself only
// starts the celebration).
#pragma once

#include "engine/core/Component.h"

namespace Frostrun {

class EndGate : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace Frostrun

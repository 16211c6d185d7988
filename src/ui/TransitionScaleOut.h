// The scale transition a panel uses to leave (the gift box's payout panel):
// the same behaviour as TransitionScale with its own values from the scene.
#pragma once

#include "ui/TransitionScale.h"

namespace Frostrun {

class TransitionScaleOut : public TransitionScale {
public:
    // TransitionScale's fields and "active".
    void ReadFields(const Engine::Json& fields) override;

    bool active = true;
};

} // namespace Frostrun

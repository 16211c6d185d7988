// What the run's trick boosts do to a landed combination: a multiplier and a
// flat bonus. The run controller reads them from its active effects; the
// rider applies them when it scores a clean landing.
#pragma once

namespace Frostrun {

struct TrickBoost {
    float mMultiply = 1.0f; // the TRICKMULTIPLY effect's value; 1 when none is active
    float mAdd = 0.0f;      // the TRICKADD effect's value, points; 0 when none is active
};

} // namespace Frostrun

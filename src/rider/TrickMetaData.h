// One entry of the trick list: what a landed spin combination is called and
// what it scores. Held by TrickSequenceManager, read by the rider on landing.
#pragma once

#include <string>

namespace Frostrun {

struct TrickMetaData {
    std::string mName;   // display name
    float mScore = 0.0f; // points, a whole number
    int mTrickCount = 0; // spins in the combination
};

} // namespace Frostrun

// One designer chunk of a level file, cut into planes, with the metadata the
// builder deals by: random order and the endless distance window.
#pragma once

#include <cstdint>
#include <vector>

#include "track/Grid.h"

namespace Frostrun {

struct LevelSegment {
    std::vector<Grid> mLevelChunks; // the chunk's planes in order; never empty once read
    bool mbRand = false;            // planes are dealt in random order
    std::uint32_t mMinDist = 0;     // first run distance an endless level may choose it at
    std::uint32_t mMaxDist = 0;     // last such distance, inclusive
};

} // namespace Frostrun

/*
 * Rates a score by testing the thresholds from the highest down; the first match wins.
 */
#include "progression/LevelInfo.h"

namespace Frostrun {

int32_t LevelInfo::GetStarLevel(int32_t playerScore) const {
    if (playerScore >= mStarLevels[2]) return 3;
    if (playerScore >= mStarLevels[1]) return 2;
    if (playerScore >= mStarLevels[0]) return 1;
    return 0;
}

} // namespace Frostrun

/*
 * Scores log hops by running count: a first single bounce reads ladder index 0.
 */
#include "rider/TrickCounter.h"

#include "rider/PointScale.h"

namespace Frostrun {

void LogCounter::Add(int n) {
    TrickCounter::Add(n);
    mLastPoints = mLadders ? mLadders->GetPointScaleValue(ScoreLadder::LADDER_LOGHOP, mValue - 1) : 0;
    if (mScored) mScored(mLastPoints, n);
}

} // namespace Frostrun

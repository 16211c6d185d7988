/*
 * Steps the remaining time down while it is above 0; the last step may overshoot, leaving a
 * slightly negative value.
 */
#include "progression/CountDownTimer.h"

#include "engine/time/Time.h"

namespace Frostrun {

void CountDownTimer::Update() {
    if (mCurrTime > 0.0f && !mPauseTimer) mCurrTime -= Engine::Time::SmoothDeltaTime();
}

void CountDownTimer::UnscaledTimeUpdate() {
    if (mCurrTime > 0.0f && !mPauseTimer) mCurrTime -= Engine::Time::UnscaledDeltaTime();
}

} // namespace Frostrun

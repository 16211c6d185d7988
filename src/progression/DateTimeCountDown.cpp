/*
 * Measures the time left to a fixed moment by reading the clock at each call, so nothing has to be
 * stepped. Setting the clock changes the result at once.
 */
#include "progression/DateTimeCountDown.h"

#include "platform/WallClock.h"

namespace Frostrun {

// A moment already past gives an interval of 0 or less, which PercentDone reports as 0.
DateTimeCountDown::DateTimeCountDown(const Platform::WallClock& clock, DateTime countDownTo)
    : mClock(&clock), mCountDownTo(countDownTo), mInterval(DateTime::Now(clock).SecondsUntil(countDownTo)) {}

DateTimeCountDown::DateTimeCountDown(const Platform::WallClock& clock, double intervalSeconds)
    : mClock(&clock), mCountDownTo(DateTime::Now(clock).AddSeconds(intervalSeconds)), mInterval(intervalSeconds) {}

int64_t DateTimeCountDown::RemainingTicks() const {
    return mCountDownTo.UtcTicks() - mClock->UtcNowTicks();
}

double DateTimeCountDown::RemainingSeconds() const {
    return static_cast<double>(RemainingTicks()) / static_cast<double>(DateTime::TICKS_PER_SECOND);
}

// With 25 s left of 100 the result is 0.25. It is not clamped: it turns negative once the moment
// has passed.
double DateTimeCountDown::PercentDone() const {
    if (mInterval <= 0.0) return 0.0;
    return RemainingSeconds() / mInterval;
}

} // namespace Frostrun

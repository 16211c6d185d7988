// A countdown to a moment of wall-clock time, read against a Platform::WallClock. The
// gift timer holds one; it keeps running while the game is closed.
#pragma once

#include <cstdint>

#include "toolbox/DateTime.h"

namespace Frostrun {

namespace Platform { class WallClock; }

class DateTimeCountDown {
public:
    // To a moment: Interval is the time left at creation.
    DateTimeCountDown(const Platform::WallClock& clock, DateTime countDownTo);
    // For an interval: ends `intervalSeconds` from now.
    DateTimeCountDown(const Platform::WallClock& clock, double intervalSeconds);

    // Time left in ticks; negative once the moment has passed.
    int64_t RemainingTicks() const;
    double RemainingSeconds() const;
    bool IsDone() const { return RemainingTicks() <= 0; }
    // Fraction of the interval still to go; 0 for a countdown made with no time left.
    double PercentDone() const;

    DateTime CountDownTo() const { return mCountDownTo; }
    double Interval() const { return mInterval; }

private:
    const Platform::WallClock* mClock; // outlives the countdown
    DateTime mCountDownTo;   // local
    double mInterval;        // seconds
};

} // namespace Frostrun

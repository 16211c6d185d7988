// The real monotonic clock with a precise sleep; FrameClock's default source.
#pragma once

#include "engine/time/ClockSource.h"

namespace Engine {

class WallClockSource : public ClockSource {
public:
    double Now() const override;
    // Sleeps most of the time, then yields until the deadline: plain sleeps overshoot by a millisecond or more.
    void SleepFor(double seconds) override;

    static WallClockSource& Shared();
};

} // namespace Engine

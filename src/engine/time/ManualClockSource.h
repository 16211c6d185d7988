// A clock that moves only when told: tests and tools drive real-time code
// paths (smoothing, frame-rate cap) deterministically with it.
#pragma once

#include "engine/time/ClockSource.h"

namespace Engine {

class ManualClockSource : public ClockSource {
public:
    double Now() const override { return mNow; }
    // Sleeping just moves the clock, and is remembered for inspection.
    void SleepFor(double seconds) override {
        if (seconds > 0.0) {
            mNow += seconds;
            mSlept += seconds;
        }
    }

    void Advance(double seconds) { mNow += seconds; }
    double TotalSlept() const { return mSlept; }

private:
    double mNow = 0.0;   // seconds
    double mSlept = 0.0; // seconds spent in SleepFor
};

} // namespace Engine

// A wall clock that only moves when told: the gift timer and its countdowns run
// against it in tests.
#pragma once

#include <cstdint>

#include "platform/WallClock.h"
#include "toolbox/DateTime.h"

namespace FrostrunTest {

class ManualWallClock : public Frostrun::Platform::WallClock {
public:
    using DateTime = Frostrun::DateTime;

    explicit ManualWallClock(DateTime now = DateTime::FromUnixSeconds(1'700'000'000.0, DateTime::Kind::Local),
                             int64_t localOffsetTicks = 0)
        : mNow(now.UtcTicks()), mLocalOffset(localOffsetTicks) {}

    int64_t UtcNowTicks() const override { return mNow; }
    int64_t LocalOffsetTicks() const override { return mLocalOffset; }

    DateTime Now() const { return DateTime::Now(*this); }
    void Set(DateTime now) { mNow = now.UtcTicks(); }
    void AdvanceSeconds(double seconds) { mNow = DateTime(mNow, DateTime::Kind::Utc).AddSeconds(seconds).UtcTicks(); }
    void SetLocalOffsetTicks(int64_t ticks) { mLocalOffset = ticks; }

private:
    int64_t mNow;         // UTC ticks
    int64_t mLocalOffset; // ticks
};

} // namespace FrostrunTest

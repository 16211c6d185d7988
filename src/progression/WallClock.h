// Where the game reads the date-time now: the system clock in the game, a
// ManualWallClock in tests and tools. The gift timer counts down against it.
#pragma once

#include <cstdint>

#include "toolbox/DateTime.h"

namespace Frostrun {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual int64_t UtcNowTicks() const = 0;
    virtual int64_t LocalOffsetTicks() const = 0; // local time minus UTC

    DateTime Now() const { return DateTime(UtcNowTicks(), DateTime::Kind::Local); }

    static const WallClock& System();
};

// A clock that only moves when told.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(DateTime now = DateTime::FromUnixSeconds(1'700'000'000.0, DateTime::Kind::Local),
                             int64_t localOffsetTicks = 0)
        : mNow(now.UtcTicks()), mLocalOffset(localOffsetTicks) {}

    int64_t UtcNowTicks() const override { return mNow; }
    int64_t LocalOffsetTicks() const override { return mLocalOffset; }

    void Set(DateTime now) { mNow = now.UtcTicks(); }
    void AdvanceSeconds(double seconds) { mNow = DateTime(mNow, DateTime::Kind::Utc).AddSeconds(seconds).UtcTicks(); }
    void SetLocalOffsetTicks(int64_t ticks) { mLocalOffset = ticks; }

private:
    int64_t mNow;         // UTC ticks
    int64_t mLocalOffset; // ticks
};

} // namespace Frostrun

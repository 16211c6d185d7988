// Where the game reads the date-time now: SystemWallClock in the game, a manual
// clock in tests. Moments are UTC ticks of 100 ns since 0001-01-01, the scale of
// the game's DateTime; the gift timer counts down against it.
#pragma once

#include <cstdint>

namespace Frostrun::Platform {

class WallClock {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000; // 1970-01-01 00:00:00 UTC

    virtual ~WallClock() = default;
    virtual int64_t UtcNowTicks() const = 0;
    virtual int64_t LocalOffsetTicks() const = 0; // local time minus UTC
};

// The operating system's clock and time zone.
class SystemWallClock : public WallClock {
public:
    int64_t UtcNowTicks() const override;
    int64_t LocalOffsetTicks() const override;

    // One shared instance, for code that is handed no clock.
    static const SystemWallClock& Shared();
};

} // namespace Frostrun::Platform

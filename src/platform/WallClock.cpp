/*
 * Reads the system clock as ticks from year 1 and works out the time zone's current offset from
 * UTC.
 */
#include "platform/WallClock.h"

#include <chrono>
#include <ctime>

namespace Frostrun::Platform {

int64_t SystemWallClock::UtcNowTicks() const {
    using namespace std::chrono;
    // system_clock counts from 1970 in every library we build with (C++20 guarantees it).
    const auto since =
        duration_cast<duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>>(system_clock::now().time_since_epoch());
    return UNIX_EPOCH_TICKS + since.count();
}

int64_t SystemWallClock::LocalOffsetTicks() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    std::tm utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    // Both broken-down times are read back as if they were UTC, so their difference is the offset:
    // two hours ahead gives 7200 s, or 72,000,000,000 ticks.
    const std::time_t localAsUtc = timegm(&local);
    const std::time_t utcAsUtc = timegm(&utc);
    return static_cast<int64_t>(localAsUtc - utcAsUtc) * TICKS_PER_SECOND;
}

const SystemWallClock& SystemWallClock::Shared() {
    static const SystemWallClock clock;
    return clock;
}

} // namespace Frostrun::Platform

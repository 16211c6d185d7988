/*
 * Reads the system clock as UTC ticks and works out how far local time stands from UTC at this
 * moment.
 */
#include "progression/WallClock.h"

#include <chrono>
#include <ctime>

namespace Frostrun {

namespace {

class SystemWallClock : public WallClock {
public:
    int64_t UtcNowTicks() const override {
        using namespace std::chrono;
        // system_clock counts from 1970 in every library we build with (C++20 guarantees it).
        const auto since = duration_cast<duration<int64_t, std::ratio<1, DateTime::TICKS_PER_SECOND>>>(
            system_clock::now().time_since_epoch());
        return DateTime::UNIX_EPOCH_TICKS + since.count();
    }

    int64_t LocalOffsetTicks() const override {
        // One instant is written out as local and as UTC fields, and both are turned back into
        // seconds as if they were UTC, so the difference is the offset: 14:00 against 12:00 gives
        // 7200 s.
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        std::tm utc{};
        localtime_r(&now, &local);
        gmtime_r(&now, &utc);
        const std::time_t localAsUtc = timegm(&local);
        const std::time_t utcAsUtc = timegm(&utc);
        return static_cast<int64_t>(localAsUtc - utcAsUtc) * DateTime::TICKS_PER_SECOND;
    }
};

} // namespace

const WallClock& WallClock::System() {
    static const SystemWallClock clock;
    return clock;
}

} // namespace Frostrun

/*
 * Does date arithmetic on UTC ticks and packs a moment into 64 bits and back. The kind is a label
 * carried along; sums and differences ignore it.
 */
#include "toolbox/DateTime.h"

#include <cmath>

#include "platform/WallClock.h"

namespace Frostrun {

// The clock counts in our ticks.
static_assert(Platform::WallClock::TICKS_PER_SECOND == DateTime::TICKS_PER_SECOND);
// Now takes the clock's ticks unchanged, so both must also count from the same start.
static_assert(Platform::WallClock::UNIX_EPOCH_TICKS == DateTime::UNIX_EPOCH_TICKS);

DateTime DateTime::Now(const Platform::WallClock& clock) { return DateTime(clock.UtcNowTicks(), Kind::Local); }

DateTime DateTime::FromUnixSeconds(double seconds, Kind kind) {
    return DateTime(UNIX_EPOCH_TICKS, kind).AddSeconds(seconds);
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double ticks = std::round(seconds * static_cast<double>(TICKS_PER_SECOND));
    // Saturate instead of overflowing: a moment past the calendar is absurd anyway.
    const double limit = static_cast<double>(MAX_TICKS);
    // The double sum serves only the range check, which also keeps the cast below from
    // overflowing. The result is added in integers, because a double is exact only up to 2^53.
    const double sum = static_cast<double>(mUtcTicks) + ticks;
    if (sum >= limit) return DateTime(MAX_TICKS, mKind);
    if (sum <= 0.0) return DateTime(0, mKind);
    return DateTime(mUtcTicks + static_cast<int64_t>(ticks), mKind);
}

double DateTime::SecondsUntil(DateTime later) const {
    return static_cast<double>(later.mUtcTicks - mUtcTicks) / static_cast<double>(TICKS_PER_SECOND);
}

int64_t DateTime::ToBinary() const {
    const uint64_t ticks = static_cast<uint64_t>(mUtcTicks) & TICKS_MASK;
    return static_cast<int64_t>(ticks | (mKind == Kind::Local ? LOCAL_FLAG : UTC_FLAG));
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed, int64_t localOffsetTicks) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    int64_t ticks = static_cast<int64_t>(bits & TICKS_MASK);
    Kind kind = Kind::Local;
    if (bits & LOCAL_FLAG) {
        // Writers that wrap a UTC time just before year 1 store it near the top of the range.
        constexpr int64_t CEILING = static_cast<int64_t>(TICKS_MASK) + 1;
        // A wrapped value turns negative, CEILING - 5 becoming -5, and the range check below then
        // returns nullopt.
        if (ticks > CEILING - TICKS_PER_DAY) ticks -= CEILING;
    } else if (bits & UTC_FLAG) {
        kind = Kind::Utc;
    } else {
        // With neither flag the ticks are local wall time: 12:00 at an offset of +2 hours is
        // stored as 10:00 UTC. Flagged values are UTC already and ignore the offset.
        ticks -= localOffsetTicks;
    }
    if (ticks < 0 || ticks > MAX_TICKS) return std::nullopt;
    return DateTime(ticks, kind);
}

} // namespace Frostrun

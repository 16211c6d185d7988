// A moment in wall-clock time, kept as UTC ticks (100 ns since 0001-01-01) with
// a kind, and its packed 64-bit form as stored in the preference store. Used by
// the gift timer's countdown and the local notifications.
#pragma once

#include <cstdint>
#include <optional>

namespace Frostrun {

namespace Platform { class WallClock; }

class DateTime {
public:
    enum class Kind { Utc, Local };

    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000; // 1970-01-01
    // Packed-form flags: a local moment has the top bit set, a UTC one bit 62.
    static constexpr uint64_t LOCAL_FLAG = 0x8000'0000'0000'0000ull;
    static constexpr uint64_t UTC_FLAG = 0x4000'0000'0000'0000ull;
    static constexpr uint64_t TICKS_MASK = 0x3FFF'FFFF'FFFF'FFFFull;

    DateTime() = default;
    DateTime(int64_t utcTicks, Kind kind) : mUtcTicks(utcTicks), mKind(kind) {}
    static DateTime FromUnixSeconds(double seconds, Kind kind);
    // The clock's moment now, as a local date-time.
    static DateTime Now(const Platform::WallClock& clock);

    int64_t UtcTicks() const { return mUtcTicks; }
    Kind GetKind() const { return mKind; }
    // Whole seconds are exact; fractions round to the nearest tick.
    DateTime AddSeconds(double seconds) const;
    // Seconds from this moment to `later` (negative when `later` is earlier).
    double SecondsUntil(DateTime later) const;

    // Packed form: local -> UTC ticks with the top bit set (a negative number),
    // UTC -> ticks with bit 62 set.
    int64_t ToBinary() const;
    // The reverse. Plain tick counts are local wall-clock ticks, so they need the
    // local offset (local minus UTC, in ticks). Empty when the ticks lie outside
    // 0001-01-01 .. 9999-12-31.
    static std::optional<DateTime> FromBinary(int64_t packed, int64_t localOffsetTicks);

    bool operator==(const DateTime&) const = default;

private:
    int64_t mUtcTicks = 0; // 100 ns since 0001-01-01 00:00:00 UTC
    Kind mKind = Kind::Local;
};

} // namespace Frostrun

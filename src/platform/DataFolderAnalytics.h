// The desktop's analytics service: each event becomes one JSON line
// {"ts", "event", "params"} in "telemetry/events.jsonl" of the data folder.
// Events wait in memory as records, made into lines at Flush (suspend, quit, or a
// full buffer), so sending one mid-run allocates nothing; a file
// that would pass 5 MB is moved to "telemetry/events.1.jsonl" first, so at most
// two files are kept. Nothing about the player goes in but the event's own values.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/AnalyticsSink.h"

namespace Frostrun::Platform {

class DataFolder;
class WallClock;

class DataFolderAnalytics : public AnalyticsSink {
public:
    static constexpr const char* EVENTS_FILE = "telemetry/events.jsonl";
    static constexpr const char* ROTATED_FILE = "telemetry/events.1.jsonl";
    static constexpr size_t MAX_FILE_BYTES = 5u << 20;
    static constexpr size_t MAX_PENDING_EVENTS = 64; // a full buffer is flushed at once

    // Both outlive us.
    DataFolderAnalytics(DataFolder& folder, const WallClock& clock);
    ~DataFolderAnalytics() override;

    void CustomEvent(std::string_view eventName, const AnalyticsParams& params) override;
    // Appends the waiting lines; on a failed write they stay for the next flush.
    void Flush() override;

    // One event as its line, without the line break.
    static std::string EventLine(int64_t utcTicks, std::string_view eventName, const AnalyticsParams& params);
    // "2026-12-24T08:52:12.345Z" for WallClock ticks.
    static std::string IsoTimestamp(int64_t utcTicks);
    size_t PendingCount() const { return mPendingCount; }

    static constexpr size_t PARAMS_RESERVE = 12; // parameters a waiting record holds without growing

private:
    struct Record {
        int64_t utcTicks = 0;
        std::string eventName;
        AnalyticsParams params;
    };

    DataFolder& mFolder;
    const WallClock& mClock;
    std::vector<Record> mPending;      // the first mPendingCount wait; the rest are kept for reuse
    size_t mPendingCount = 0;
    bool mbWarnedWrite = false;        // one warning per run of failed writes
};

} // namespace Frostrun::Platform

/*
 * Keeps analytics events in memory and appends them as JSON lines to a file in the data folder.
 * CustomEvent fills the next record of mPending and calls Flush once 64 are waiting; the
 * destructor flushes what is left. Flush rebuilds the file: it reads the old text, adds the new
 * lines and writes the whole back atomically, moving the old file aside first when the sum would
 * be too large. After a failed write the records keep waiting and are tried again.
 */
#include "platform/DataFolderAnalytics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "platform/DataFolder.h"
#include "platform/WallClock.h"

namespace Frostrun::Platform {

DataFolderAnalytics::DataFolderAnalytics(DataFolder& folder, const WallClock& clock) : mFolder(folder), mClock(clock) {
    mPending.resize(MAX_PENDING_EVENTS);
    for (Record& record : mPending) {
        record.eventName.reserve(32);
        record.params.reserve(PARAMS_RESERVE);
    }
}

DataFolderAnalytics::~DataFolderAnalytics() { Flush(); }

std::string DataFolderAnalytics::IsoTimestamp(int64_t utcTicks) {
    using namespace std::chrono;
    const int64_t unixTicks = utcTicks - WallClock::UNIX_EPOCH_TICKS;
    constexpr int64_t TICKS_PER_MILLI = WallClock::TICKS_PER_SECOND / 1000;
    int64_t millis = unixTicks / TICKS_PER_MILLI;
    // Integer division rounds towards zero, so half a millisecond before 1970 would come out as 0;
    // the step down makes it -1, printed as 1969-12-31T23:59:59.999Z.
    if (unixTicks % TICKS_PER_MILLI < 0) --millis; // floor, for moments before 1970
    const sys_time<milliseconds> moment{milliseconds(millis)};
    const sys_days day = floor<days>(moment);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> time{moment - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

std::string DataFolderAnalytics::EventLine(int64_t utcTicks, std::string_view eventName, const AnalyticsParams& params) {
    Engine::Json line = Engine::Json::object();
    line["ts"] = IsoTimestamp(utcTicks);
    line["event"] = std::string(eventName);
    Engine::Json values = Engine::Json::object();
    for (const auto& [key, value] : params) {
        if (const int32_t* number = std::get_if<int32_t>(&value)) values[key] = static_cast<int64_t>(*number);
        else values[key] = std::get<std::string>(value);
    }
    line["params"] = std::move(values);
    // Replacement characters instead of a throw: an odd byte in a name must not lose the event.
    return line.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

void DataFolderAnalytics::CustomEvent(std::string_view eventName, const AnalyticsParams& params) {
    // Only after failed writes are there more waiting than records made.
    if (mPendingCount == mPending.size()) mPending.emplace_back();
    Record& record = mPending[mPendingCount++];
    record.utcTicks = mClock.UtcNowTicks();
    record.eventName.assign(eventName);
    record.params = params; // element-wise into the room already there
    // After a failed write the count stays at 64 or more, so each further event tries the write
    // again.
    if (mPendingCount >= MAX_PENDING_EVENTS) Flush();
}

void DataFolderAnalytics::Flush() {
    if (mPendingCount == 0) return;
    std::string added;
    for (size_t i = 0; i < mPendingCount; ++i) {
        const Record& record = mPending[i];
        added += EventLine(record.utcTicks, record.eventName, record.params);
        added += '\n';
    }

    // A file longer than this comes back as TooLarge without its text; a shorter one is measured
    // together with the new lines below.
    DataFolder::ReadResult existing = mFolder.Read(EVENTS_FILE, MAX_FILE_BYTES + 1);
    std::string contents;
    if (existing.status == DataFolder::ReadStatus::Ok) contents = std::move(existing.text);
    // An empty or missing file is not rotated even if the new lines alone pass the limit, since
    // there is nothing to move aside.
    const bool bTooLarge = existing.status == DataFolder::ReadStatus::TooLarge ||
                           (!contents.empty() && contents.size() + added.size() > MAX_FILE_BYTES);
    if (bTooLarge) {
        if (!mFolder.Rename(EVENTS_FILE, ROTATED_FILE)) {
            Engine::Log::Warning("Telemetry: cannot rotate " + std::string(EVENTS_FILE) + ": " + mFolder.LastError());
            return;
        }
        contents.clear();
    } else if (existing.status == DataFolder::ReadStatus::Unreadable) {
        // A file we cannot read is kept aside rather than overwritten.
        mFolder.Rename(EVENTS_FILE, ROTATED_FILE);
    }
    contents += added;
    if (!mFolder.WriteAtomic(EVENTS_FILE, contents)) {
        if (!mbWarnedWrite)
            Engine::Log::Warning("Telemetry: cannot write " + std::string(EVENTS_FILE) + ": " + mFolder.LastError());
        mbWarnedWrite = true;
        // A folder that never takes the lines must not grow memory without end: the oldest go.
        if (mPendingCount > MAX_PENDING_EVENTS * 4) {
            // The records keep their room: the oldest move to the back for reuse.
            std::rotate(mPending.begin(), mPending.begin() + MAX_PENDING_EVENTS, mPending.begin() + mPendingCount);
            // At 257 waiting, the rotation puts the 64 oldest in slots 193 to 256 and the count
            // falls to 193, so the next events overwrite them.
            mPendingCount -= MAX_PENDING_EVENTS;
        }
        return;
    }
    mbWarnedWrite = false;
    // Resetting the count is enough: the records stay in mPending, and their strings keep their
    // memory for the next events.
    mPendingCount = 0;
}

} // namespace Frostrun::Platform

// The desktop analytics: JSON lines {"ts", "event", "params"} that reach the
// events file only when flushed, a move aside past 5 MB, and a failed write
// that loses nothing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "platform/DataFolderAnalytics.h"
#include "platform/ManualWallClock.h"
#include "platform/RecordingDataFolder.h"

namespace {

using Frostrun::Platform::AnalyticsParams;
using Frostrun::Platform::DataFolderAnalytics;
using Frostrun::Platform::WallClock;

// Splits the text at newlines and parses each piece on its own, so one malformed line fails the
// test that reads it. A last line without a newline still counts: its end becomes the text size,
// and start then steps past it and ends the loop. Empty text gives an empty vector.
std::vector<Engine::Json> Lines(const std::string& text) {
    std::vector<Engine::Json> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(Engine::Json::parse(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// GoogleTest builds a new fixture for each test, so no events file or clock setting carries over.
// Folder and clock are members and so outlive the analytics object each test creates locally,
// which matters because that object still writes while it is being destroyed.
class EventsFile : public ::testing::Test {
protected:
    FrostrunTest::RecordingDataFolder folder;
    FrostrunTest::ManualWallClock clock;
};

TEST_F(EventsFile, EventsWaitForTheFlushAndThenAppendAsJsonLines) {
    DataFolderAnalytics analytics(folder, clock);
    analytics.CustomEvent("LevelStart", {{"worldId", 1}, {"levelId", 2}});
    analytics.CustomEvent("AvatarSelected", {{"AvatarGuid", std::string("ab-\"cd")}});
    // The file must not even exist yet: two events are waiting and nothing has written them.
    EXPECT_FALSE(folder.files.count(DataFolderAnalytics::EVENTS_FILE));
    analytics.Flush();
    analytics.CustomEvent("AppDuration", {{"appDuration", 42}});
    analytics.Flush();

    // Three lines after two flushes show that the second flush appended to the first two events
    // instead of replacing them.
    const std::vector<Engine::Json> lines = Lines(folder.files.at(DataFolderAnalytics::EVENTS_FILE));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "LevelStart");
    // Comparing the dumped text rather than the values makes key order part of the check.
    EXPECT_EQ(lines[0]["params"].dump(), R"({"worldId":1,"levelId":2})") << "parameters keep their order";
    EXPECT_EQ(lines[1]["params"]["AvatarGuid"], "ab-\"cd");
    EXPECT_EQ(lines[2]["params"]["appDuration"], 42);
    for (const Engine::Json& line : lines) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : line.items()) keys.push_back(key);
        // The key order within a line is fixed too, so the keys are collected in iteration order
        // and compared as a list.
        EXPECT_EQ(keys, (std::vector<std::string>{"ts", "event", "params"}));
    }
}

TEST_F(EventsFile, TimestampsAreUtcWithMilliseconds) {
    struct Case {
        const char* name;
        int64_t unixMillis;
        const char* expected;
    };
    const Case cases[] = {{"the epoch", 0, "1970-01-01T00:00:00.000Z"},
                          {"christmas eve", 1'798'102'332'345, "2026-12-24T08:52:12.345Z"},
                          {"a leap day", 951'782'400'007, "2000-02-29T00:00:00.007Z"},
                          {"before 1970", -1, "1969-12-31T23:59:59.999Z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One millisecond is TICKS_PER_SECOND / 1000 ticks. For -1 the result lies just below
        // UNIX_EPOCH_TICKS, so the formatter has to borrow from the previous second, day and year
        // to reach 23:59:59.999 rather than print a negative fraction.
        const int64_t ticks = WallClock::UNIX_EPOCH_TICKS + c.unixMillis * (WallClock::TICKS_PER_SECOND / 1000);
        EXPECT_EQ(DataFolderAnalytics::IsoTimestamp(ticks), c.expected);
    }
}

TEST_F(EventsFile, AFilePastFiveMegabytesIsMovedAsideFirst) {
    // With its newline this is MAX_FILE_BYTES - 9 bytes, still under the limit by itself. The move
    // happens only if the size check adds the bytes about to be written, since a JSON event line
    // is longer than nine bytes.
    const std::string old = std::string(DataFolderAnalytics::MAX_FILE_BYTES - 10, 'x') + "\n";
    folder.files[DataFolderAnalytics::EVENTS_FILE] = old;
    folder.files[DataFolderAnalytics::ROTATED_FILE] = "older\n";
    DataFolderAnalytics analytics(folder, clock);
    analytics.CustomEvent("UserDied", {{"worldId", 1}});
    analytics.Flush();
    EXPECT_EQ(folder.files.at(DataFolderAnalytics::ROTATED_FILE), old) << "the older file goes";
    const std::vector<Engine::Json> lines = Lines(folder.files.at(DataFolderAnalytics::EVENTS_FILE));
    // Had the old content stayed in the events file, its run of x characters would not parse as
    // JSON. One parsed line means the new event started a fresh file.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "UserDied");

    // Below the limit the file just grows.
    analytics.CustomEvent("UserDied", {{"worldId", 2}});
    analytics.Flush();
    EXPECT_EQ(Lines(folder.files.at(DataFolderAnalytics::EVENTS_FILE)).size(), 2u);
    // The rotated file is unchanged, so the second flush did not move the small new file over it.
    EXPECT_EQ(folder.files.at(DataFolderAnalytics::ROTATED_FILE), old);
}

TEST_F(EventsFile, AFailedWriteKeepsTheEventsForTheNextFlush) {
    Engine::LogCapture log;
    DataFolderAnalytics analytics(folder, clock);
    folder.FailWritesTo(DataFolderAnalytics::EVENTS_FILE);
    analytics.CustomEvent("LevelStart", {{"worldId", 1}});
    analytics.Flush();
    // The second failing flush checks two things at once: the warning is not repeated, and the
    // waiting event is neither lost nor duplicated.
    analytics.Flush();
    EXPECT_EQ(log.CountContaining("Telemetry: cannot write telemetry/events.jsonl"), 1) << "warned once";
    EXPECT_EQ(analytics.PendingCount(), 1u);
    folder.StopFailing();
    analytics.Flush();
    EXPECT_EQ(analytics.PendingCount(), 0u);
    EXPECT_EQ(Lines(folder.files.at(DataFolderAnalytics::EVENTS_FILE)).size(), 1u);
}

// Waiting events are kept as records and written at the flush: each line must carry
// its own event's parameters and the moment it was sent, whatever waited before it.
TEST_F(EventsFile, EachLineHasItsOwnParametersAndTheTimeItWasSent) {
    DataFolderAnalytics analytics(folder, clock);
    // The manual clock moves only when told to, so a time read here equals the one the next event
    // gets.
    const std::string sentAt = DataFolderAnalytics::IsoTimestamp(clock.UtcNowTicks());
    analytics.CustomEvent("LevelGameOver", {{"worldId", 1}, {"levelId", 2}, {"score", 300}, {"coins", 4}});
    analytics.Flush();
    clock.AdvanceSeconds(2.5);
    const std::string secondAt = DataFolderAnalytics::IsoTimestamp(clock.UtcNowTicks());
    // Three events now wait together, with a long string, a number and no parameters at all, so
    // parameters mixed up between neighbouring records would show in the dumped text.
    analytics.CustomEvent("AvatarSelected", {{"AvatarGuid", std::string("a-guid-longer-than-a-short-string")}});
    analytics.CustomEvent("UserDied", {{"gridId", 7}});
    analytics.CustomEvent("AppDuration", {});
    // Moving the clock between sending and flushing separates the two moments: a timestamp taken
    // at the flush would be 60 seconds later than secondAt.
    clock.AdvanceSeconds(60.0);
    analytics.Flush();

    const std::vector<Engine::Json> lines = Lines(folder.files.at(DataFolderAnalytics::EVENTS_FILE));
    struct Case {
        const char* event;
        const char* params;
        const std::string* ts;
    };
    const Case cases[] = {
        {"LevelGameOver", R"({"worldId":1,"levelId":2,"score":300,"coins":4})", &sentAt},
        {"AvatarSelected", R"({"AvatarGuid":"a-guid-longer-than-a-short-string"})", &secondAt},
        {"UserDied", R"({"gridId":7})", &secondAt},
        {"AppDuration", "{}", &secondAt},
    };
    // An assertion rather than an expectation, because the loop below indexes lines by case number
    // and must not run past the end.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].event);
        EXPECT_EQ(lines[i]["event"], cases[i].event);
        EXPECT_EQ(lines[i]["params"].dump(), cases[i].params);
        EXPECT_EQ(lines[i]["ts"], *cases[i].ts);
    }
}

TEST_F(EventsFile, WritesThatKeepFailingDropTheOldestAndKeepTheOrder) {
    Engine::LogCapture log;
    DataFolderAnalytics analytics(folder, clock);
    folder.FailWritesTo(DataFolderAnalytics::EVENTS_FILE);
    // Five times MAX_PENDING_EVENTS goes beyond the bound of four times checked below, so at least
    // MAX_PENDING_EVENTS events have to be dropped while the writes fail.
    const int sent = static_cast<int>(DataFolderAnalytics::MAX_PENDING_EVENTS * 5);
    for (int i = 0; i < sent; ++i) analytics.CustomEvent("UserDied", {{"gridId", i}});
    EXPECT_LE(analytics.PendingCount(), DataFolderAnalytics::MAX_PENDING_EVENTS * 4) << "memory stays bounded";
    folder.StopFailing();
    analytics.Flush();

    const std::vector<Engine::Json> lines = Lines(folder.files.at(DataFolderAnalytics::EVENTS_FILE));
    ASSERT_FALSE(lines.empty());
    EXPECT_GT(lines.front()["params"]["gridId"].get<int>(), 0) << "the oldest were dropped";
    EXPECT_EQ(lines.back()["params"]["gridId"].get<int>(), sent - 1) << "the newest were kept";
    // Each gridId must be exactly one more than the one before, so events may be dropped only from
    // the front, never from the middle, and none may be written twice.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["params"]["gridId"].get<int>(), lines[i - 1]["params"]["gridId"].get<int>() + 1);
}

TEST_F(EventsFile, AFullBufferAndTheEndOfTheServiceFlush) {
    {
        DataFolderAnalytics analytics(folder, clock);
        // No Flush call here: the event that brings the count to MAX_PENDING_EVENTS triggers the
        // write itself, which leaves nothing pending.
        for (size_t i = 0; i < DataFolderAnalytics::MAX_PENDING_EVENTS; ++i) analytics.CustomEvent("UserDied", {});
        EXPECT_EQ(analytics.PendingCount(), 0u);
        EXPECT_EQ(Lines(folder.files.at(DataFolderAnalytics::EVENTS_FILE)).size(), DataFolderAnalytics::MAX_PENDING_EVENTS);
        // This single event is far from filling the buffer, so only the destructor at the end of
        // the block can write it. That is why the last count is read outside the block.
        analytics.CustomEvent("AppDuration", {});
    }
    EXPECT_EQ(Lines(folder.files.at(DataFolderAnalytics::EVENTS_FILE)).size(), DataFolderAnalytics::MAX_PENDING_EVENTS + 1);
}

} // namespace

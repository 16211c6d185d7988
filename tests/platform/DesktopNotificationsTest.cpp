// The desktop's local notifications: each one logged with what would be shown
// and when, listed until cleared.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/DesktopNotifications.h"
#include "platform/WallClock.h"

namespace {

using Engine::LogLevel;
using Frostrun::Platform::LocalNotification;
using Frostrun::Platform::WallClock;

// Turns Unix seconds into the tick count notifications use. For example, 86'400 is one day after
// the epoch, so the daily case must print 1970-01-02 00:00:00.
constexpr int64_t AtUnixSeconds(int64_t seconds) {
    return WallClock::UNIX_EPOCH_TICKS + seconds * WallClock::TICKS_PER_SECOND;
}

TEST(DesktopNotifications, EachIsLoggedWithItsTimeAndListedUntilCleared) {
    struct Case {
        const char* name;
        LocalNotification notification;
        const char* expected;
    };
    const Case cases[] = {
        {"one-shot", {"Frostrun", "Your gift is ready", AtUnixSeconds(1'700'000'000), false},
         "Notification not shown on the desktop: \"Frostrun\" \"Your gift is ready\" at 2023-11-14 22:13:20 UTC"},
        {"daily", {"Frostrun", "Come back", AtUnixSeconds(86'400), true},
         "Notification not shown on the desktop: \"Frostrun\" \"Come back\" at 1970-01-02 00:00:00 UTC, daily"},
    };
    // One object serves both cases, so the second is added to a list that already holds the first.
    Frostrun::Platform::DesktopNotifications notifications;
    size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the previous case's message from satisfying this one's
        // check.
        Engine::LogCapture capture;
        notifications.Schedule(c.notification);
        EXPECT_TRUE(capture.HasExact(LogLevel::Info, c.expected));
        // The count rises by one per case, so scheduling must add to the list and not replace an
        // entry. The assertion also stops the test before back() could be called on an empty list.
        ASSERT_EQ(notifications.Pending().size(), ++count);
        EXPECT_EQ(notifications.Pending().back().body, c.notification.body);
        EXPECT_EQ(notifications.Pending().back().fireAtUtcTicks, c.notification.fireAtUtcTicks);
    }
    notifications.ClearAll();
    EXPECT_TRUE(notifications.Pending().empty());
}

} // namespace

// The desktop notification manager: the game's notification calls reach the
// platform's local notifications with their texts and times.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/ManualWallClock.h"
#include "platform/JsonPreferenceStore.h"
#include "platform/RecordingNotifications.h"
#include "services/NotificationManagerDesktop.h"
#include "toolbox/PlayerPrefUtils.h"

namespace {

using Frostrun::DateTime;
using Frostrun::NotificationManagerDesktop;

// The manager is built from the platform and the clock, so both must be declared before it. No
// preference store is bound here, and the tests that leave it so show that notifications then
// count as on.
class DesktopNotificationManager : public ::testing::Test {
protected:
    FrostrunTest::ManualWallClock clock;
    FrostrunTest::RecordingNotifications platform;
    NotificationManagerDesktop manager{platform, clock};
};

TEST_F(DesktopNotificationManager, OneShotAndRepeatingAreScheduledAtTheirMoment) {
    struct Case {
        const char* name;
        bool bRepeating;
        double inSeconds;
    };
    // 86,400 seconds is one day, so the repeating row starts at the same time tomorrow.
    const Case cases[] = {{"one-shot", false, 90.0}, {"repeating", true, 86'400.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime when = clock.Now().AddSeconds(c.inSeconds);
        if (c.bRepeating) manager.SendRepeatingLocalNotification("Title", c.name, when);
        else manager.SendOneShotLocalNotification("Title", c.name, when);
        ASSERT_FALSE(platform.scheduled.empty());
        // Both rows share one platform, so the newest entry is the one this row sent.
        const auto& sent = platform.scheduled.back();
        EXPECT_EQ(sent.title, "Title");
        EXPECT_EQ(sent.body, c.name);
        EXPECT_EQ(sent.fireAtUtcTicks, when.UtcTicks());
        EXPECT_EQ(sent.bRepeatsDaily, c.bRepeating);
    }
}

TEST_F(DesktopNotificationManager, ClearEmptiesAndPrintListsWhatIsPending) {
    manager.SendOneShotLocalNotification("Frostrun", "Your gift is ready", clock.Now().AddSeconds(300));
    manager.onTestLocalNotification();
    ASSERT_EQ(platform.Pending().size(), 2u);
    // The test notification was sent second, so it is the last one pending, and its moment is the
    // fixed delay added to the current time.
    EXPECT_EQ(platform.Pending().back().fireAtUtcTicks,
              clock.Now().AddSeconds(NotificationManagerDesktop::TEST_NOTIFICATION_DELAY_SECONDS).UtcTicks());
    {
        // The capture covers only the printing, so lines logged while scheduling cannot satisfy
        // the checks.
        Engine::LogCapture capture;
        manager.PrintAllLocalNotifications();
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Info, "Local notifications pending: 2"));
        // The list shows the time left and not the moment itself. It is exactly 300 s because the
        // test never moves the clock after scheduling.
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Info,
                                     "Local notification: \"Frostrun\" \"Your gift is ready\" in 300 s"));
    }
    manager.ClearNotifications();
    EXPECT_TRUE(platform.Pending().empty());
    EXPECT_EQ(platform.calls.back(), "clear");
    manager.SendDailyReminder(); // the game has no reminder of its own
    // The last recorded call is still the clear, so the reminder reached the platform with
    // nothing.
    EXPECT_EQ(platform.calls.back(), "clear");
}

TEST_F(DesktopNotificationManager, LaunchKeepsThePlayersChoiceAndSetsTheDefaultOnlyWhenNoneIsStored) {
    struct Case {
        const char* name;
        int stored; // -1: none stored
        int expected;
    };
    const Case cases[] = {{"nothing chosen yet", -1, 1}, {"turned off", 0, 0}, {"turned on", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frostrun::Platform::JsonPreferenceStore prefs;
        // With -1 the key is never written. This keeps "none stored" apart from a stored 0, which
        // is the player's choice to turn notifications off and has to survive the launch.
        if (c.stored >= 0) prefs.SetInt(Frostrun::PlayerPrefUtils::NOTIFICATIONS_PLAYERPREF_FIELD, c.stored);
        Frostrun::PlayerPrefUtils::Bind({&prefs});
        manager.InitPlayerPrefOptions();
        EXPECT_EQ(prefs.GetInt(Frostrun::PlayerPrefUtils::NOTIFICATIONS_PLAYERPREF_FIELD, -1), c.expected);
        // The binding is shared by the whole program and holds a pointer to this row's local
        // store, so it must be released before the store goes out of scope.
        Frostrun::PlayerPrefUtils::Bind({});
    }
}

TEST_F(DesktopNotificationManager, NothingIsScheduledWhileThePlayerHasNotificationsOff) {
    Frostrun::Platform::JsonPreferenceStore prefs;
    prefs.SetInt(Frostrun::PlayerPrefUtils::NOTIFICATIONS_PLAYERPREF_FIELD, 0);
    Frostrun::PlayerPrefUtils::Bind({&prefs});
    {
        Engine::LogCapture capture;
        manager.SendOneShotLocalNotification("Your Gift Is Ready!", "Come back", clock.Now().AddSeconds(60));
        manager.SendRepeatingLocalNotification("Daily", "Come back", clock.Now().AddSeconds(60));
        manager.onTestLocalNotification();
        // A refused notification leaves an Info line with its title, so it can be told from one
        // that was never requested.
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Info,
                                     "Notification not scheduled, notifications are off: \"Your Gift Is Ready!\""));
    }
    EXPECT_TRUE(platform.scheduled.empty());
    // The same manager schedules again right after the change: the preference is looked up at each
    // send and not kept from an earlier one.
    prefs.SetInt(Frostrun::PlayerPrefUtils::NOTIFICATIONS_PLAYERPREF_FIELD, 1);
    manager.SendOneShotLocalNotification("Your Gift Is Ready!", "Come back", clock.Now().AddSeconds(60));
    EXPECT_EQ(platform.scheduled.size(), 1u);
    Frostrun::PlayerPrefUtils::Bind({});
}

} // namespace

/*
 * Turns the game's notification requests into records for the platform's local notifications. Both
 * send methods first ask MayNotify, then copy the texts and pass the time as UTC ticks. Listing
 * reads the pending records back and measures them against the wall clock.
 */
#include "services/NotificationManagerDesktop.h"

#include <string>

#include "engine/core/Log.h"
#include "platform/LocalNotifications.h"
#include "platform/WallClock.h"
#include "toolbox/PlayerPrefUtils.h"

namespace Frostrun {

NotificationManagerDesktop::NotificationManagerDesktop(Platform::LocalNotifications& notifications,
                                                       const Platform::WallClock& clock)
    : mNotifications(notifications), mClock(clock) {
    // A virtual call in a constructor runs this class's own Init, not that of a derived class.
    Init();
}

void NotificationManagerDesktop::InitPlayerPrefOptions() { PlayerPrefUtils::KeepNotificationPrefOrDefault(); }

namespace {

// The preference is read when a notification is scheduled; switching it off later does not by
// itself touch those already pending.
bool MayNotify(std::string_view title) {
    if (PlayerPrefUtils::NotificationsOn()) return true;
    Engine::Log::Info("Notification not scheduled, notifications are off: \"" + std::string(title) + "\"");
    return false;
}

} // namespace

void NotificationManagerDesktop::SendOneShotLocalNotification(std::string_view title, std::string_view msg,
                                                              DateTime sendDateTime) {
    if (!MayNotify(title)) return;
    // The last field is bRepeatsDaily: false here, true in the repeating version.
    mNotifications.Schedule({std::string(title), std::string(msg), sendDateTime.UtcTicks(), false});
}

void NotificationManagerDesktop::ClearNotifications() { mNotifications.ClearAll(); }

void NotificationManagerDesktop::SendRepeatingLocalNotification(std::string_view title, std::string_view msg,
                                                                DateTime sendDateTime) {
    if (!MayNotify(title)) return;
    mNotifications.Schedule({std::string(title), std::string(msg), sendDateTime.UtcTicks(), true});
}

void NotificationManagerDesktop::PrintAllLocalNotifications() {
    const std::vector<Platform::LocalNotification> pending = mNotifications.Pending();
    Engine::Log::Info("Local notifications pending: " + std::to_string(pending.size()));
    // Read once, so all the entries are measured from the same moment.
    const DateTime now = DateTime::Now(mClock);
    for (const Platform::LocalNotification& n : pending) {
        // Negative for a time already past. The cast below drops the fraction: 9.8 is logged as 9.
        const double seconds = now.SecondsUntil(DateTime(n.fireAtUtcTicks, DateTime::Kind::Local));
        Engine::Log::Info("Local notification: \"" + n.title + "\" \"" + n.body + "\" in " +
                          std::to_string(static_cast<long long>(seconds)) + " s" + (n.bRepeatsDaily ? ", daily" : ""));
    }
}

void NotificationManagerDesktop::onTestLocalNotification() {
    // Goes through the normal send, so with notifications off the test schedules nothing and only
    // logs the refusal.
    SendOneShotLocalNotification("Frostrun", "Test notification",
                                 DateTime::Now(mClock).AddSeconds(TEST_NOTIFICATION_DELAY_SECONDS));
}

} // namespace Frostrun

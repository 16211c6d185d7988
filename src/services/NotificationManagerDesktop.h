// The notification manager of the desktop build: the game's notification calls
// passed on to the platform's local notifications (on the desktop they are
// logged, not shown). AppMain creates it when the host hands in notifications.
#pragma once

#include "services/NotificationManager.h"

namespace Frostrun {

namespace Platform { class LocalNotifications; class WallClock; }

class NotificationManagerDesktop : public NotificationManager {
public:
    static constexpr double TEST_NOTIFICATION_DELAY_SECONDS = 10.0;

    NotificationManagerDesktop(Platform::LocalNotifications& notifications, const Platform::WallClock& clock);

    void Init() override {}
    // The game has no daily reminder text or time of its own, so none is scheduled.
    void SendDailyReminder() override {}
    // Turns the notification preference on when the player has not chosen yet.
    void InitPlayerPrefOptions() override;
    // Both schedule only while the player has notifications on.
    void SendOneShotLocalNotification(std::string_view title, std::string_view msg, DateTime sendDateTime) override;
    void ClearNotifications() override;
    void SendRepeatingLocalNotification(std::string_view title, std::string_view msg, DateTime sendDateTime) override;
    void PrintAllLocalNotifications() override;
    // The debug screen's check that scheduling works: one notification shortly from now.
    void onTestLocalNotification() override;

private:
    Platform::LocalNotifications& mNotifications; // outlives us
    const Platform::WallClock& mClock;            // outlives us
};

} // namespace Frostrun

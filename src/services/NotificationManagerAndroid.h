// The notification manager the desktop build uses: like the game's Android
// build it schedules nothing; only the notification preference is written.
#pragma once

#include "services/NotificationManager.h"

namespace Frostrun {

class NotificationManagerAndroid : public NotificationManager {
public:
    NotificationManagerAndroid() { Init(); }

    void Init() override {}
    void SendDailyReminder() override {}
    // Turns the notification preference on when the player has not chosen yet.
    void InitPlayerPrefOptions() override;
    void SendOneShotLocalNotification(std::string_view, std::string_view, DateTime) override {}
    void ClearNotifications() override {}
    void SendRepeatingLocalNotification(std::string_view, std::string_view, DateTime) override {}
    void PrintAllLocalNotifications() override {}
    void onTestLocalNotification() override {}
};

} // namespace Frostrun

// Local notifications scheduled on the device, one implementation per platform.
// AppMain creates one at start-up; the gift manager announces the gift through it.
#pragma once

#include <string_view>

#include "toolbox/DateTime.h"

namespace Frostrun {

class NotificationManager {
public:
    virtual ~NotificationManager() = default;

    virtual void Init() = 0;
    virtual void SendDailyReminder() = 0;
    virtual void InitPlayerPrefOptions() = 0;
    virtual void SendOneShotLocalNotification(std::string_view title, std::string_view msg, DateTime sendDateTime) = 0;
    virtual void ClearNotifications() = 0;
    virtual void SendRepeatingLocalNotification(std::string_view title, std::string_view msg, DateTime sendDateTime) = 0;
    virtual void PrintAllLocalNotifications() = 0;
    virtual void onTestLocalNotification() = 0;
};

} // namespace Frostrun

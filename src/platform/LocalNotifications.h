// Notifications the device shows while the game is not running: schedule, clear
// and list. The game's notification manager schedules through it;
// DesktopNotifications is the desktop one, tests hand in a recording double.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Frostrun::Platform {

struct LocalNotification {
    std::string title;
    std::string body;
    int64_t fireAtUtcTicks = 0; // WallClock ticks
    bool bRepeatsDaily = false;
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void ClearAll() = 0;
    // Scheduled and not yet cleared, in the order they were scheduled.
    virtual std::vector<LocalNotification> Pending() const = 0;
};

} // namespace Frostrun::Platform

/*
 * Logs each scheduled notification with its UTC time and keeps it in a list until ClearAll,
 * without showing or firing anything.
 */
#include "platform/DesktopNotifications.h"

#include <ctime>

#include "engine/core/Log.h"
#include "platform/WallClock.h"

namespace Frostrun::Platform {

namespace {

// Ticks are shifted to the Unix epoch and cut to whole seconds for gmtime_r. strftime returns 0
// when the text does not fit, and "?" stands in for it.
std::string UtcText(int64_t ticks) {
    const std::time_t seconds = static_cast<std::time_t>((ticks - WallClock::UNIX_EPOCH_TICKS) / WallClock::TICKS_PER_SECOND);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc) == 0) return "?";
    return text;
}

} // namespace

void DesktopNotifications::Schedule(const LocalNotification& notification) {
    Engine::Log::Info("Notification not shown on the desktop: \"" + notification.title + "\" \"" + notification.body +
                      "\" at " + UtcText(notification.fireAtUtcTicks) + (notification.bRepeatsDaily ? ", daily" : ""));
    mPending.push_back(notification);
}

void DesktopNotifications::ClearAll() { mPending.clear(); }

} // namespace Frostrun::Platform

// The desktop's local notifications: the desktop has no notification centre we
// use, so each one is logged with what would be shown and when, and kept until
// cleared so that it can be listed.
#pragma once

#include "platform/LocalNotifications.h"

namespace Frostrun::Platform {

class DesktopNotifications : public LocalNotifications {
public:
    void Schedule(const LocalNotification& notification) override;
    void ClearAll() override;
    std::vector<LocalNotification> Pending() const override { return mPending; }

private:
    std::vector<LocalNotification> mPending;
};

} // namespace Frostrun::Platform

// A local-notification double: records every call in order ("schedule" and
// "clear") and keeps the pending list as a device would.
#pragma once

#include <string>
#include <vector>

#include "platform/LocalNotifications.h"

namespace FrostrunTest {

class RecordingNotifications : public Frostrun::Platform::LocalNotifications {
public:
    using LocalNotification = Frostrun::Platform::LocalNotification;

    void Schedule(const LocalNotification& notification) override {
        calls.push_back("schedule");
        scheduled.push_back(notification);
        mPending.push_back(notification);
    }
    void ClearAll() override {
        calls.push_back("clear");
        mPending.clear();
    }
    std::vector<LocalNotification> Pending() const override { return mPending; }

    std::vector<std::string> calls;         // "schedule" / "clear", in order
    std::vector<LocalNotification> scheduled; // every one ever scheduled, cleared or not

private:
    std::vector<LocalNotification> mPending;
};

} // namespace FrostrunTest

#include "server/TrackedBundleVersion.h"

namespace VelmoraServer {

const std::vector<TrackedBundleVersionInfo>& TrackedBundleVersion::History() {
    // The order is the release order as recorded ("0.8.0" came before "0.8"); keep it.
    static const std::vector<TrackedBundleVersionInfo> history = [] {
        const char* versions[] = {"0.8.0", "0.8",   "0.8.1", "0.9",   "1.0",   "1.0.1",
                                  "1.0.2", "1.0.3", "1.0.4", "1.0.5", "1.0.6", "1.0.7"};
        std::vector<TrackedBundleVersionInfo> list;
        int index = 0;
        for (const char* version : versions) list.emplace_back(version, index++);
        return list;
    }();
    return history;
}

const TrackedBundleVersionInfo& TrackedBundleVersion::Current() {
    return History()[CURRENT_INDEX];
}

} // namespace VelmoraServer

/*
 * Turns the compile-time release list into version records on first use and keeps them for the
 * rest of the run, so the references handed out stay valid.
 */
#include "server/TrackedBundleVersion.h"

#include <string>

namespace VelmoraServer {

const std::vector<TrackedBundleVersionInfo>& TrackedBundleVersion::History() {
    static const std::vector<TrackedBundleVersionInfo> history = [] {
        std::vector<TrackedBundleVersionInfo> list;
        int index = 0;
        for (std::string_view version : RELEASE_HISTORY) list.emplace_back(std::string(version), index++);
        return list;
    }();
    return history;
}

const TrackedBundleVersionInfo& TrackedBundleVersion::Current() {
    return History()[CURRENT_INDEX];
}

} // namespace VelmoraServer

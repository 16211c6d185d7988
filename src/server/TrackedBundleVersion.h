// The application's version record: the current version, the release history
// and the Android bundle code. Static data of the build, read by the main menu's version label.
#pragma once

#include <vector>

#include "server/TrackedBundleVersionInfo.h"

namespace VelmoraServer {

class TrackedBundleVersion {
public:
    static constexpr int CurrentAndroidBundleVersionCode = 2;
    static constexpr int CURRENT_INDEX = 4;

    // "1.0", index 4.
    static const TrackedBundleVersionInfo& Current();
    // Every release in order; an entry's index is its place in this list.
    static const std::vector<TrackedBundleVersionInfo>& History();
};

} // namespace VelmoraServer

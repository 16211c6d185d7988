// The application's version record: the current version, the release history
// and the Android bundle code. Static data of the build, read by the main menu's version label.
#pragma once

#include <iterator>
#include <string_view>
#include <vector>

#include "FrostrunVersion.h"
#include "server/TrackedBundleVersionInfo.h"

namespace VelmoraServer {

// The order is the release order as recorded ("0.8.0" came before "0.8"); keep it.
inline constexpr std::string_view RELEASE_HISTORY[] = {"0.8.0", "0.8",   "0.8.1", "0.9",   "1.0",   "1.0.1",
                                                       "1.0.2", "1.0.3", "1.0.4", "1.0.5", "1.0.6", "1.0.7"};

// A version's place in RELEASE_HISTORY, -1 when it is not there.
constexpr int ReleaseIndexOf(std::string_view version) {
    for (int i = 0; i < static_cast<int>(std::size(RELEASE_HISTORY)); ++i)
        if (RELEASE_HISTORY[i] == version) return i;
    return -1;
}

class TrackedBundleVersion {
public:
    static constexpr int CurrentAndroidBundleVersionCode = 2;
    // The project version (CMakeLists.txt) picks the current entry, so the
    // label, --version and the package never disagree.
    static constexpr int CURRENT_INDEX = ReleaseIndexOf(Frostrun::VERSION);
    static_assert(CURRENT_INDEX >= 0, "the project version in CMakeLists.txt is missing from RELEASE_HISTORY");

    // "1.0", index 4.
    static const TrackedBundleVersionInfo& Current();
    // Every release in order; an entry's index is its place in this list.
    static const std::vector<TrackedBundleVersionInfo>& History();
};

} // namespace VelmoraServer

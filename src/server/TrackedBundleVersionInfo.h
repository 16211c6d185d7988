// One released version of the application: its version text and its place in
// the release history. Kept by VelmoraServer::TrackedBundleVersion; shown by the main menu.
#pragma once

#include <compare>
#include <string>

namespace VelmoraServer {

class TrackedBundleVersionInfo {
public:
    TrackedBundleVersionInfo() = default;
    TrackedBundleVersionInfo(std::string versionText, int historyIndex);

    // version + "-" + index, e.g. "1.0-4".
    std::string ToString() const;

    // By index; by the dotted version numbers when both indexes are negative.
    // Numbers compare part by part; a missing part sorts before any present one
    // ("0.8" < "0.8.0"), and a part that is not a number counts as 0.
    static int Compare(const TrackedBundleVersionInfo& a, const TrackedBundleVersionInfo& b);
    friend std::strong_ordering operator<=>(const TrackedBundleVersionInfo& a, const TrackedBundleVersionInfo& b) {
        return Compare(a, b) <=> 0;
    }
    friend bool operator==(const TrackedBundleVersionInfo& a, const TrackedBundleVersionInfo& b) {
        return Compare(a, b) == 0;
    }

    std::string version = "_undefined";
    int index = -1; // place in the release history; -1 means not in it
};

} // namespace VelmoraServer

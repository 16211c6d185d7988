/*
 * Formats versions and puts them in order. Compare goes by history index and turns to the version
 * text only when neither side has one; CompareDotted then draws one number at a time from each
 * text through NextPart.
 */
#include "server/TrackedBundleVersionInfo.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace VelmoraServer {

namespace {

// The next dotted part of `text` from `pos` as a number (0 when not a number); false at the end.
bool NextPart(std::string_view text, size_t& pos, long long& value) {
    // After the last part pos is size() + 1, so ">" ends the walk while an empty text still yields
    // one part of 0.
    if (pos > text.size()) return false;
    size_t end = text.find('.', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = text.substr(pos, end - pos);
    value = 0;
    auto result = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be digits: "1b" stops at the "b" and counts as 0, not 1.
    if (result.ec != std::errc() || result.ptr != part.data() + part.size()) value = 0;
    pos = end + 1;
    return true;
}

int CompareDotted(std::string_view a, std::string_view b) {
    size_t posA = 0;
    size_t posB = 0;
    for (;;) {
        long long partA = 0;
        long long partB = 0;
        bool bHasA = NextPart(a, posA, partA);
        bool bHasB = NextPart(b, posB, partB);
        if (!bHasA && !bHasB) return 0;
        if (!bHasA) return -1;
        if (!bHasB) return 1;
        // Numbers, not text, are compared: "1.0.2" sorts before "1.0.10" because 2 < 10.
        if (partA != partB) return partA < partB ? -1 : 1;
    }
}

} // namespace

TrackedBundleVersionInfo::TrackedBundleVersionInfo(std::string versionText, int historyIndex)
    : version(std::move(versionText)), index(historyIndex) {}

std::string TrackedBundleVersionInfo::ToString() const {
    return version + "-" + std::to_string(index);
}

int TrackedBundleVersionInfo::Compare(const TrackedBundleVersionInfo& a, const TrackedBundleVersionInfo& b) {
    if (a.index < 0 && b.index < 0) return CompareDotted(a.version, b.version);
    if (a.index == b.index) return 0;
    return a.index < b.index ? -1 : 1;
}

} // namespace VelmoraServer

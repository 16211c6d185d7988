// One template of the asset catalogue (AssetLoader): how many copies the pool
// makes at load, its points, its display name and its depth snapping. The
// track, the pickups and the screens read these records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Tinmoth::Toolbox { class LocalizationDatabase; }

namespace Frostrun {

struct AssetInfo {
    // Ascending mSortOrder, plain integer comparison (the character screen's order).
    static bool CompareBySortOrder(const AssetInfo& lhs, const AssetInfo& rhs) { return lhs.mSortOrder < rhs.mSortOrder; }

    // mLocString in db's current language and formatting; with no database yet,
    // "::" + key, as for a missing key.
    std::string GetLocName(const Tinmoth::Toolbox::LocalizationDatabase* db) const;

    std::int32_t mPreloadNum = 0;       // copies the pool makes at load
    std::int32_t mScore = 0;            // points when collected or broken
    std::int32_t mSortOrder = 0;
    std::optional<std::int32_t> mZDepth; // above 0: pooled copies snap to the terrain at this depth
    std::string mPrefabName;            // the template's name ("assetname")
    std::string mLocString;             // localization key of the display name; empty means none
    std::int32_t mJumpOverScore = 0;    // bonus for jumping over it
    std::string mJumpOverText;          // localization key shown with that bonus
};

} // namespace Frostrun

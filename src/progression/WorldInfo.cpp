/*
 * Finds levels by id or tag with a scan in stored order, and keeps level ids unique when adding.
 */
#include "progression/WorldInfo.h"

namespace Frostrun {

const LevelInfo* WorldInfo::GetLevel(int32_t levelId) const {
    for (const LevelInfo& level : mLevels)
        if (level.mId == levelId) return &level;
    return nullptr;
}

const LevelInfo* WorldInfo::GetLevelByTag(std::string_view tag) const {
    // An empty tag means "untagged", never a match.
    if (tag.empty()) return nullptr;
    for (const LevelInfo& level : mLevels)
        if (level.mTag == tag) return &level;
    return nullptr;
}

bool WorldInfo::AddLevel(LevelInfo level) {
    if (GetLevel(level.mId)) return false;
    // Growing the vector can move the levels, so LevelInfo pointers obtained earlier must not be
    // kept.
    mLevels.push_back(std::move(level));
    return true;
}

} // namespace Frostrun

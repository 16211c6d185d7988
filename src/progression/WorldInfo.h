// One world of the world map: its id, name key and levels in file order.
// Owned by GameMap; read by the level select screen and the run controller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progression/LevelInfo.h"

namespace Frostrun {

class WorldInfo {
public:
    WorldInfo() = default;
    WorldInfo(int32_t id, std::string name) : mId(id), mName(std::move(name)) {}

    // Null when the world has no level of that id.
    const LevelInfo* GetLevel(int32_t levelId) const;
    // The first level in file order whose tag equals the text; null when none.
    const LevelInfo* GetLevelByTag(std::string_view tag) const;
    // Adds the level unless one with its id is already here; false when refused.
    bool AddLevel(LevelInfo level);

    int32_t ID() const { return mId; }
    const std::string& Name() const { return mName; }
    const std::vector<LevelInfo>& Levels() const { return mLevels; }
    int NumLevels() const { return static_cast<int>(mLevels.size()); }

private:
    int32_t mId = 0;
    std::string mName;              // localization key
    std::vector<LevelInfo> mLevels; // file order; level ids are unique
};

} // namespace Frostrun

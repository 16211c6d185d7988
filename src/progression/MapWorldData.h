// The level select's view of the world map: one record per world and per
// level, with the player's best score, stars, trophy and lock filled in.
// Built by uiLevelSelect each time it is reset; nothing else keeps them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Frostrun {

struct MapWaypointData {
    int32_t ID = 0;
    std::string DisplayName;    // localization key of the level's name
    int32_t DistanceMeters = 0; // always 0 as the level select fills it
    int32_t TargetScore = 0;
    int32_t HighScore = 0;      // the player's best; 0 when none
    bool Locked = false;
    bool IsEndless = false;
    bool HasTrophy = false;

    int NumStars() const { return mNumStars; }
    void SetNumStars(int stars) { mNumStars = std::clamp(stars, 0, 3); }

private:
    int mNumStars = 0; // 0..3
};

struct MapWorldData {
    int32_t ID = 0;
    std::string DisplayName;              // localization key of the world's name
    std::vector<MapWaypointData> MapPoints; // the world's levels in map order; ids are unique

    // Null when the world has no level of that id.
    const MapWaypointData* GetPoint(int32_t levelId) const {
        for (const MapWaypointData& point : MapPoints)
            if (point.ID == levelId) return &point;
        return nullptr;
    }
};

} // namespace Frostrun

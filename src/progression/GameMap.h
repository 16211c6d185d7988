// The world map: every world and level read from the worlds-and-levels file,
// with look-ups by id and tag and the player's star total. Owned by AppMain;
// read by the run controller, the level select and the level-complete screens.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"
#include "progression/LevelInfo.h"
#include "progression/WorldAndLevel.h"
#include "progression/WorldInfo.h"

namespace Frostrun {

class GameMap {
public:
    static constexpr const char* WORLD_ID = "worldid";
    static constexpr const char* NAME = "name";
    static constexpr const char* LEVEL_ID = "levelid";
    static constexpr const char* UNLOCKSTARS = "unlockstars";
    static constexpr const char* TARGET_SCORE = "targetscore";
    static constexpr const char* SCORE_THRESHOLD_1 = "threshold1";
    static constexpr const char* SCORE_THRESHOLD_2 = "threshold2";
    static constexpr const char* SCORE_THRESHOLD_3 = "threshold3";
    static constexpr const char* TROPHY_SCORE = "trophy1";
    static constexpr const char* MAX_SPEED = "maxspeed";
    static constexpr const char* SECONDCHANCEDIST = "secondchancedist";
    static constexpr const char* ENDLESS = "endless";
    static constexpr const char* LEVEL_FILENAME = "levelfile";
    static constexpr const char* GOOGLE_LEADERBOARD = "googleleaderboard";
    static constexpr const char* TAG = "tag";

    // --- loading ----------------------------------------------------------------------
    // Replaces the map with the file's worlds and levels. Null: error, the map stays empty.
    void LoadWorlds(const Engine::Json* WorldAndLevelFile);

    // --- look-ups ---------------------------------------------------------------------
    const WorldInfo* GetWorld(int32_t worldId) const;                  // null when absent
    const LevelInfo* GetLevel(int32_t worldId, int32_t levelId) const; // null when absent
    bool IsWorldAndLevelValid(int32_t worldId, int32_t levelId) const { return GetLevel(worldId, levelId) != nullptr; }
    bool IsWorldAndLevelEndless(int32_t worldId, int32_t levelId) const;
    // The last world in map order holding a level with the tag wins; (0, 0) when none.
    WorldAndLevel GetWorldAndLevelByTag(std::string_view tag) const;

    // --- stars ------------------------------------------------------------------------
    // Stars a score earns on a level; 0 when the map has no such level.
    int32_t StarsForScore(int32_t worldId, int32_t levelId, int32_t score) const;
    // Sum of the stars over every best score whose level exists in the map. Takes the
    // high-score manager (anything whose HighScoreList() holds WorldID, LevelID, Score).
    template <class HighScores>
    int32_t CalculateTotalStars(const HighScores& highScoreMan) const {
        int32_t total = 0;
        for (const auto& entry : highScoreMan.HighScoreList())
            total += StarsForScore(entry.WorldID, entry.LevelID, entry.Score);
        return total;
    }

    // Diagnostic hooks kept for the debug menu; they print nothing.
    void PrintMap() const {}
    void PrintWorld(const WorldInfo&) const {}
    void PrintLevel(const LevelInfo&) const {}

    const std::vector<WorldInfo>& Worlds() const { return mWorlds; }
    int NumWorlds() const { return static_cast<int>(mWorlds.size()); }

private:
    std::vector<WorldInfo> mWorlds; // file order; world ids are unique
};

} // namespace Frostrun

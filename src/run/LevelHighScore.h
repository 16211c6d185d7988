// The best score of one level, as the high-score list and the save file hold it.
#pragma once

#include <cstdint>

namespace Frostrun {

struct LevelHighScore {
    LevelHighScore() = default;
    LevelHighScore(std::int32_t worldId, std::int32_t levelId, std::int32_t score)
        : WorldID(worldId), LevelID(levelId), Score(score) {}

    std::int32_t WorldID = 0;
    std::int32_t LevelID = 0;
    std::int32_t Score = 0;

    friend bool operator==(const LevelHighScore&, const LevelHighScore&) = default;
};

} // namespace Frostrun

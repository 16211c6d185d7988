// The best score of every level, in the order the levels first got one. Owned
// by the metrics store and saved with it; read by the level-complete hand-off,
// telemetry, the map's star total and the level-select screen.
#pragma once

#include <cstdint>
#include <vector>

#include "run/LevelHighScore.h"

namespace Frostrun {

class HighScoreManager {
public:
    // True for a new best, the first score of a level included; a score equal
    // to the best is not one and changes nothing.
    bool SetHighScore(std::int32_t worldId, std::int32_t levelId, std::int32_t score);
    // The best score; 0 when the level has none.
    int GetHighScore(std::int32_t worldId, std::int32_t levelId) const;
    // Hands back the entry itself; false (and lvlHighScore unchanged) when none.
    bool GetHighScore(std::int32_t worldId, std::int32_t levelId, LevelHighScore& lvlHighScore) const;
    bool HighScoreExists(std::int32_t worldId, std::int32_t levelId) const;
    // Appends without looking for an existing entry.
    void AddHighScore(std::int32_t worldId, std::int32_t levelId, std::int32_t score);
    void Clear() { mHighScores.clear(); }

    const std::vector<LevelHighScore>& HighScoreList() const { return mHighScores; }

private:
    // The first entry of the level, walking from the start; null when none.
    LevelHighScore* Find(std::int32_t worldId, std::int32_t levelId);
    const LevelHighScore* Find(std::int32_t worldId, std::int32_t levelId) const;

    std::vector<LevelHighScore> mHighScores; // first-score order
};

} // namespace Frostrun

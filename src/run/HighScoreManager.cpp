/*
 * Keeps level scores in a vector that is searched from the front, so the first entry of a level
 * decides every answer. Updates change that entry in place, while AddHighScore can append a
 * duplicate that lookups then never reach.
 */
#include "run/HighScoreManager.h"

namespace Frostrun {

bool HighScoreManager::SetHighScore(std::int32_t worldId, std::int32_t levelId, std::int32_t score) {
    if (LevelHighScore* entry = Find(worldId, levelId)) {
        // With a best of 500, another 500 returns false and 501 replaces it.
        if (entry->Score >= score) return false;
        entry->Score = score;
        return true;
    }
    mHighScores.emplace_back(worldId, levelId, score);
    return true;
}

int HighScoreManager::GetHighScore(std::int32_t worldId, std::int32_t levelId) const {
    const LevelHighScore* entry = Find(worldId, levelId);
    return entry ? entry->Score : 0;
}

bool HighScoreManager::GetHighScore(std::int32_t worldId, std::int32_t levelId, LevelHighScore& lvlHighScore) const {
    const LevelHighScore* entry = Find(worldId, levelId);
    if (!entry) return false;
    lvlHighScore = *entry;
    return true;
}

bool HighScoreManager::HighScoreExists(std::int32_t worldId, std::int32_t levelId) const {
    return Find(worldId, levelId) != nullptr;
}

void HighScoreManager::AddHighScore(std::int32_t worldId, std::int32_t levelId, std::int32_t score) {
    mHighScores.emplace_back(worldId, levelId, score);
}

// The pointer leads into the vector, so an append may invalidate it; use it before the list grows.
LevelHighScore* HighScoreManager::Find(std::int32_t worldId, std::int32_t levelId) {
    for (LevelHighScore& entry : mHighScores)
        if (entry.WorldID == worldId && entry.LevelID == levelId) return &entry;
    return nullptr;
}

const LevelHighScore* HighScoreManager::Find(std::int32_t worldId, std::int32_t levelId) const {
    // The cast relies on the other overload only reading the list.
    return const_cast<HighScoreManager*>(this)->Find(worldId, levelId);
}

} // namespace Frostrun

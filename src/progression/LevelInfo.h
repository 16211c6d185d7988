// One level of the world map: the file to build, star and trophy thresholds,
// unlock rule and run limits. Filled by GameMap::LoadWorlds; read by the run
// controller, the level select screen and the level-complete hand-off.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Frostrun {

class LevelInfo {
public:
    enum class ScoreLevelEnum { SCORE_LEVEL_1 = 0, SCORE_LEVEL_2 = 1, SCORE_LEVEL_3 = 2, SCORE_LEVEL_TROPHY = 3 };

    // --- rules ---------------------------------------------------------------------
    bool IsLevelLocked(int32_t playerNumStars) const { return playerNumStars < mUnlockStars; }
    // 3, 2 or 1 for the highest threshold the score reaches (>=), else 0.
    int32_t GetStarLevel(int32_t playerScore) const;
    bool HasTrophy(int32_t playerScore) const { return playerScore >= mTrophyScore; }

    // --- properties ----------------------------------------------------------------
    int32_t ID() const { return mId; }
    const std::string& Name() const { return mName; }
    const std::array<int32_t, 3>& StarLevels() const { return mStarLevels; }
    int32_t TrophyScore() const { return mTrophyScore; }
    int32_t TargetScore() const { return mTargetScore; }
    int32_t UnlockStars() const { return mUnlockStars; }
    int32_t MaxSpeed() const { return mMaxSpeed; }
    int32_t SecondChanceDist() const { return mSecondChanceDist; }
    bool Endless() const { return mbEndless; }
    const std::string& LevelFilename() const { return mLevelFilename; }
    const std::string& Tag() const { return mTag; }
    const std::string& GoogleLeaderboardID() const { return mGoogleLeaderboardID; }

    // Public so the loader and tests can fill a record directly.
    int32_t mId = 0;
    std::string mName;                     // localization key
    std::array<int32_t, 3> mStarLevels{};  // scores for one, two and three stars
    int32_t mTrophyScore = 0;
    int32_t mTargetScore = 0;
    int32_t mUnlockStars = 0;              // total stars the player needs to play it
    int32_t mMaxSpeed = 0;                 // treadmill speed when the character has none
    int32_t mSecondChanceDist = 0;         // distance since start or last continue below which a second chance is offered
    bool mbEndless = false;
    std::string mLevelFilename;            // with extension
    std::string mTag;                      // empty when the level has none
    std::string mGoogleLeaderboardID;      // empty when the level has none
};

} // namespace Frostrun

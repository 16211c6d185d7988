// The game's side of the online game service: sign-in once the tutorial is
// played, the five achievements with their progress rules, and the endless
// levels' scores. The application controller owns one; the leaderboard screen
// reads it. Without a service, or after a failed sign-in, nothing is reported
// and the board's buttons stay hidden.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Frostrun {

class AchievementManager;
namespace Platform { class GameServices; struct AchievementDescription; }

class GameCenter {
public:
    // The console's identifiers of the five achievements.
    static constexpr const char* ACHIEVEMENT_ID_TUTORIAL_FINISHED = "frostrun_tutorial_finished";
    static constexpr const char* ACHIEVEMENT_ID_BRONZE_MEDAL = "frostrun_bronze_medal";
    static constexpr const char* ACHIEVEMENT_ID_SILVER_MEDAL = "frostrun_silver_medal";
    static constexpr const char* ACHIEVEMENT_ID_GOLD_MEDAL = "frostrun_gold_medal";
    static constexpr const char* ACHIEVEMENT_ID_DIAMOND_MEDAL = "frostrun_diamond_medal";
    static constexpr std::array<const char*, 5> ACHIEVEMENT_IDS = {
        ACHIEVEMENT_ID_TUTORIAL_FINISHED, ACHIEVEMENT_ID_BRONZE_MEDAL, ACHIEVEMENT_ID_SILVER_MEDAL,
        ACHIEVEMENT_ID_GOLD_MEDAL, ACHIEVEMENT_ID_DIAMOND_MEDAL};

    // A level's score levels, as the world map gives them.
    enum class ScoreLevel { SCORE_LEVEL_1, SCORE_LEVEL_2, SCORE_LEVEL_3, SCORE_LEVEL_TROPHY };
    struct LevelThresholds {
        std::array<int32_t, 3> starLevels{};
        int32_t trophyScore = 0;
    };

    // What the rules and reports read from the game; an empty function reads as nothing.
    struct Sources {
        std::function<bool()> tutorialCompleted;
        // The run's current level's thresholds; nullopt when there is no level.
        std::function<std::optional<LevelThresholds>()> currentLevelThresholds;
        std::function<int32_t()> runScore; // the main metrics' "Score"
        std::function<bool()> currentLevelEndless;
        // A level's leaderboard identifier; empty when the level is unknown or has none.
        std::function<std::string(int32_t worldId, int32_t levelId)> leaderboardOf;
    };

    // service null: no game service (nothing is ever reported).
    GameCenter(Platform::GameServices* service, Sources sources);
    ~GameCenter();

    // Once at start-up: the service's debug log, then AuthenticateUser.
    void Init();
    // Only once the tutorial is completed: sign in; on success a new achievement
    // manager with the five rules. Called again when the tutorial is first completed.
    void AuthenticateUser();
    // An endless level's score to its leaderboard; skipped when signed out, not
    // endless or without a board.
    void ReportHighScore(int32_t worldId, int32_t levelId, int64_t score);
    void ReportAchievementStatus(const std::string& id);
    void ResetAchievements();

    // score / the current level's threshold for scoreLevel, limited to 0..1, times 100;
    // 0 without a level or with a threshold of 0.
    float GetScorePercentForMedal(ScoreLevel scoreLevel) const;
    static float ScorePercent(int32_t score, int32_t threshold);

    bool IsSignedIn() const;
    // None until the first successful sign-in.
    AchievementManager* AchievementMan() const { return mAchievementMan.get(); }
    Platform::GameServices* Service() const { return mService; }
    // What this game's console holds: the five achievements, titled by localization keys.
    static std::vector<Platform::AchievementDescription> ConsoleAchievements();

private:
    void BuildAchievementList();

    Platform::GameServices* mService; // null: no service
    Sources mSources;
    std::unique_ptr<AchievementManager> mAchievementMan; // null until signed in
};

} // namespace Frostrun

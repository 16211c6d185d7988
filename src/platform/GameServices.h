// The online game service (sign-in, achievements, leaderboards) as the game
// sees it. Answers come through callbacks, which a service may call at once or
// later. LocalGameServices is the desktop one (files in the data folder);
// tests hand in a recording double.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Frostrun::Platform {

// What the service's console says about an achievement.
struct AchievementDescription {
    std::string id;
    std::string title;
    std::string unachievedDescription;
    std::string achievedDescription;
    int points = 0;
};

// The player's record of one achievement.
struct AchievementRecord {
    std::string id;
    double percentCompleted = 0.0; // 0 to 100
    bool bCompleted = false;       // set by the service once 100 is reported
};

class GameServices {
public:
    using Done = std::function<void(bool bOk)>;

    virtual ~GameServices() = default;

    // ---- the player ----
    virtual void SignIn(Done done) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SetDebugLogging(bool bOn) = 0;

    // ---- achievements ----
    virtual void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) = 0;
    virtual void LoadAchievements(std::function<void(std::vector<AchievementRecord>)> done) = 0;
    // percent is limited to 0..100; the record is created on its first report.
    virtual void ReportProgress(const std::string& achievementId, double percent, Done done) = 0;
    virtual void ResetAchievements(Done done) = 0;

    // ---- leaderboards ----
    virtual void ReportScore(const std::string& leaderboardId, int64_t score) = 0;
    // The board's kept scores, best first; empty for an unknown board.
    virtual void LoadScores(const std::string& leaderboardId, std::function<void(std::vector<int64_t>)> done) = 0;
};

} // namespace Frostrun::Platform

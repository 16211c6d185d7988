// The desktop's game service: the player is signed in on this machine, and the
// achievements and leaderboards live in the data folder ("services/achievements.json",
// "services/leaderboards.json", each written atomically). Sign-in fails when the
// folder cannot be written or a file is damaged; the damaged file is left as it
// is, and a service that is not signed in takes no reports.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/GameServices.h"

namespace Frostrun::Platform {

class DataFolder;

class LocalGameServices : public GameServices {
public:
    static constexpr const char* ACHIEVEMENTS_FILE = "services/achievements.json";
    static constexpr const char* LEADERBOARDS_FILE = "services/leaderboards.json";
    static constexpr size_t MAX_SCORES_PER_BOARD = 10;

    // folder outlives us; descriptions are the console's settings for this game.
    LocalGameServices(DataFolder& folder, std::vector<AchievementDescription> descriptions);

    void SignIn(Done done) override;
    bool IsSignedIn() const override { return mbSignedIn; }
    void SetDebugLogging(bool bOn) override { mbDebugLogging = bOn; }

    void LoadAchievementDescriptions(std::function<void(std::vector<AchievementDescription>)> done) override;
    void LoadAchievements(std::function<void(std::vector<AchievementRecord>)> done) override;
    void ReportProgress(const std::string& achievementId, double percent, Done done) override;
    void ResetAchievements(Done done) override;

    void ReportScore(const std::string& leaderboardId, int64_t score) override;
    void LoadScores(const std::string& leaderboardId, std::function<void(std::vector<int64_t>)> done) override;

private:
    bool ReadAchievements();
    bool ReadLeaderboards();
    bool WriteAchievements();
    bool WriteLeaderboards();

    DataFolder& mFolder;
    std::vector<AchievementDescription> mDescriptions;
    std::map<std::string, AchievementRecord> mRecords;          // by id
    std::map<std::string, std::vector<int64_t>> mBoards;        // by id, best first
    bool mbSignedIn = false;
    bool mbDebugLogging = false;
};

} // namespace Frostrun::Platform

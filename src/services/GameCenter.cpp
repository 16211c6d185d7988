/*
 * Signs the player in and turns game figures into achievement progress and leaderboard scores. A
 * successful sign-in creates the achievement manager and gives it one rule per achievement; a rule
 * reads mSources when it is called, so progress follows the current run and not the moment of
 * sign-in. Reports pass through only while the service says the player is signed in.
 */
#include "services/GameCenter.h"

#include <algorithm>
#include <map>

#include "platform/GameServices.h"
#include "services/AchievementManager.h"

namespace Frostrun {

GameCenter::GameCenter(Platform::GameServices* service, Sources sources)
    : mService(service), mSources(std::move(sources)) {}

// Defined here because the unique_ptr member needs the complete AchievementManager type to delete
// it, and the header only declares that type.
GameCenter::~GameCenter() = default;

// Each id here is also a key of the rules in BuildAchievementList, so a new achievement needs an
// entry in both.
std::vector<Platform::AchievementDescription> GameCenter::ConsoleAchievements() {
    return {
        {ACHIEVEMENT_ID_TUTORIAL_FINISHED, "ui_ach_tutorial", "ui_ach_tutorial_desc", "ui_ach_tutorial_desc", 10},
        {ACHIEVEMENT_ID_BRONZE_MEDAL, "ui_ach_bronze", "ui_ach_bronze_desc", "ui_ach_bronze_desc", 20},
        {ACHIEVEMENT_ID_SILVER_MEDAL, "ui_ach_silver", "ui_ach_silver_desc", "ui_ach_silver_desc", 30},
        {ACHIEVEMENT_ID_GOLD_MEDAL, "ui_ach_gold", "ui_ach_gold_desc", "ui_ach_gold_desc", 40},
        {ACHIEVEMENT_ID_DIAMOND_MEDAL, "ui_ach_diamond", "ui_ach_diamond_desc", "ui_ach_diamond_desc", 50},
    };
}

void GameCenter::Init() {
    if (mService) mService->SetDebugLogging(true);
    AuthenticateUser();
}

bool GameCenter::IsSignedIn() const { return mService && mService->IsSignedIn(); }

void GameCenter::AuthenticateUser() {
    if (!mService || !mSources.tutorialCompleted || !mSources.tutorialCompleted()) return;
    // The callback keeps this, so the object must still exist when the answer arrives.
    mService->SignIn([this](bool bOk) {
        if (!bOk) return; // a failed sign-in leaves no manager behind and says nothing more
        // Must come before BuildAchievementList, which uses the manager without a null check. A
        // repeated sign-in destroys the previous manager, so pointers taken from AchievementMan()
        // earlier no longer hold.
        mAchievementMan = std::make_unique<AchievementManager>(*mService);
        BuildAchievementList();
    });
}

void GameCenter::BuildAchievementList() {
    // Returns a rule that holds its own copy of level, so it stays valid after this method
    // returns.
    auto medal = [this](ScoreLevel level) { return [this, level] { return GetScorePercentForMedal(level); }; };
    std::map<std::string, std::function<float()>> rules;
    rules[ACHIEVEMENT_ID_TUTORIAL_FINISHED] = [this] {
        // Either source is enough: an achievement already completed stays at 100 even if the
        // game's own flag reads false.
        const bool bDone = (mAchievementMan && mAchievementMan->IsCompletedForAchievement(ACHIEVEMENT_ID_TUTORIAL_FINISHED)) ||
                           (mSources.tutorialCompleted && mSources.tutorialCompleted());
        return bDone ? 100.0f : 0.0f;
    };
    rules[ACHIEVEMENT_ID_BRONZE_MEDAL] = medal(ScoreLevel::SCORE_LEVEL_1);
    rules[ACHIEVEMENT_ID_SILVER_MEDAL] = medal(ScoreLevel::SCORE_LEVEL_2);
    rules[ACHIEVEMENT_ID_GOLD_MEDAL] = medal(ScoreLevel::SCORE_LEVEL_3);
    rules[ACHIEVEMENT_ID_DIAMOND_MEDAL] = medal(ScoreLevel::SCORE_LEVEL_TROPHY);
    mAchievementMan->BuildAchievementList(rules);
}

float GameCenter::ScorePercent(int32_t score, int32_t threshold) {
    if (threshold <= 0) return 0.0f;
    // Cast before dividing, as whole-number division would give 0 for any score below the
    // threshold. 750 of 1000 gives 75, 1500 of 1000 is held at 100, and a negative score gives 0.
    return std::clamp(static_cast<float>(score) / static_cast<float>(threshold), 0.0f, 1.0f) * 100.0f;
}

float GameCenter::GetScorePercentForMedal(ScoreLevel scoreLevel) const {
    if (!mSources.currentLevelThresholds) return 0.0f;
    const std::optional<LevelThresholds> level = mSources.currentLevelThresholds();
    if (!level) return 0.0f;
    // The trophy score is the starting value, which the SCORE_LEVEL_TROPHY case keeps.
    int32_t threshold = level->trophyScore;
    switch (scoreLevel) {
    case ScoreLevel::SCORE_LEVEL_1: threshold = level->starLevels[0]; break;
    case ScoreLevel::SCORE_LEVEL_2: threshold = level->starLevels[1]; break;
    case ScoreLevel::SCORE_LEVEL_3: threshold = level->starLevels[2]; break;
    case ScoreLevel::SCORE_LEVEL_TROPHY: break;
    }
    return ScorePercent(mSources.runScore ? mSources.runScore() : 0, threshold);
}

void GameCenter::ReportHighScore(int32_t worldId, int32_t levelId, int64_t score) {
    // IsSignedIn also proves mService is not null for the call below. The endless test looks at
    // the current level; the ids passed in only choose the board.
    if (!IsSignedIn() || !mSources.currentLevelEndless || !mSources.currentLevelEndless()) return;
    const std::string board = mSources.leaderboardOf ? mSources.leaderboardOf(worldId, levelId) : std::string();
    if (!board.empty()) mService->ReportScore(board, score);
}

void GameCenter::ReportAchievementStatus(const std::string& id) {
    if (mAchievementMan && IsSignedIn()) mAchievementMan->ReportAchievementStatus(id);
}

void GameCenter::ResetAchievements() {
    if (mAchievementMan && IsSignedIn()) mAchievementMan->ResetAchievements();
}

} // namespace Frostrun

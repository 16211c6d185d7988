/*
 * Keeps one entry per achievement id, joining what the game service sent with the game's own
 * progress rule, and reports progress back. Whichever source mentions an id first creates its
 * entry, so descriptions, records and rules may arrive in any order. A report updates the local
 * record before the service is told and does not wait for its answer.
 */
#include "services/AchievementManager.h"

#include <algorithm>

#include "platform/GameServices.h"

namespace Frostrun {

AchievementManager::AchievementManager(Platform::GameServices& service) : mService(service) {}

void AchievementManager::BuildAchievementList(const std::map<std::string, std::function<float()>>& rules) {
    // Clearing comes before the sign-in test, so a signed-out build leaves an empty map and the
    // queries answer false or 0.
    mAchievements.clear();
    if (!mService.IsSignedIn()) return;
    // Both callbacks write through this, so the manager must still exist when the service runs
    // them.
    mService.LoadAchievementDescriptions([this](std::vector<Platform::AchievementDescription> descriptions) {
        for (const Platform::AchievementDescription& d : descriptions) SetAchievementDescription(d.id, d);
    });
    mService.LoadAchievements([this](std::vector<Platform::AchievementRecord> records) {
        for (const Platform::AchievementRecord& r : records) SetAchievement(r.id, r);
    });
    for (const auto& [id, rule] : rules) SetConditionCheck(id, rule);
}

void AchievementManager::SetAchievementDescription(const std::string& id, const Platform::AchievementDescription& d) {
    mAchievements[id].mDescription = d;
}

void AchievementManager::SetAchievement(const std::string& id, const Platform::AchievementRecord& record) {
    mAchievements[id].mAchievement = record;
}

void AchievementManager::SetConditionCheck(const std::string& id, std::function<float()> percentCheck) {
    mAchievements[id].mPercentCheck = std::move(percentCheck);
}

bool AchievementManager::IsCompletedForAchievement(const std::string& id) const {
    auto it = mAchievements.find(id);
    return it != mAchievements.end() && it->second.mAchievement && it->second.mAchievement->bCompleted;
}

float AchievementManager::GetPercentDoneForAchievement(const std::string& id) const {
    auto it = mAchievements.find(id);
    if (it == mAchievements.end() || !it->second.mPercentCheck) return 0.0f;
    return it->second.mPercentCheck();
}

float AchievementManager::KnownPercentForAchievement(const std::string& id) const {
    auto it = mAchievements.find(id);
    if (it == mAchievements.end() || !it->second.mAchievement) return 0.0f;
    return static_cast<float>(it->second.mAchievement->percentCompleted);
}

void AchievementManager::ReportAchievementStatus(const std::string& id) {
    if (!mService.IsSignedIn() || IsCompletedForAchievement(id)) return;
    auto it = mAchievements.find(id);
    if (it == mAchievements.end()) return;
    Achievement& entry = it->second;
    // An entry without a rule reports 0, and a rule's value outside 0 to 100 is clamped.
    const float progress = std::clamp(entry.mPercentCheck ? entry.mPercentCheck() : 0.0f, 0.0f, 100.0f);
    if (!entry.mAchievement) entry.mAchievement = Platform::AchievementRecord{id, 0.0, false};
    // The service keeps the best progress; our copy follows it so the board shows the same.
    entry.mAchievement->percentCompleted = std::max(entry.mAchievement->percentCompleted, static_cast<double>(progress));
    entry.mAchievement->bCompleted = entry.mAchievement->percentCompleted >= 100.0;
    // The rule's current value is sent, not the kept maximum: with a record at 60 and a rule
    // giving 40, the record stays 60 and 40 is sent.
    mService.ReportProgress(id, progress, [](bool) {});
}

void AchievementManager::ResetAchievements() {
    mService.ResetAchievements([](bool) {});
    // Only the records go; descriptions and rules stay, so the next report starts a fresh record
    // from 0.
    for (auto& [id, entry] : mAchievements) entry.mAchievement.reset();
}

} // namespace Frostrun

// The achievements known to the game service, each with the game's rule for
// its progress, and the reports of that progress. Made by GameCenter after
// each successful sign-in; everything is skipped while the player is signed out.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "services/Achievement.h"

namespace Frostrun {

namespace Platform { class GameServices; }

class AchievementManager {
public:
    // service outlives us.
    explicit AchievementManager(Platform::GameServices& service);

    // ---- the list ----
    // Empties the map; when signed in, fills it from the service's descriptions and
    // records, then installs the rules (id -> progress function).
    void BuildAchievementList(const std::map<std::string, std::function<float()>>& rules);
    // Each creates the entry on first mention and fills its own field.
    void SetAchievementDescription(const std::string& id, const Platform::AchievementDescription& description);
    void SetAchievement(const std::string& id, const Platform::AchievementRecord& record);
    void SetConditionCheck(const std::string& id, std::function<float()> percentCheck);

    // ---- queries ----
    bool IsCompletedForAchievement(const std::string& id) const; // false without an entry or a record
    float GetPercentDoneForAchievement(const std::string& id) const; // the rule's value; 0 without one
    // The progress the service holds (the record's); 0 without a record.
    float KnownPercentForAchievement(const std::string& id) const;
    const std::map<std::string, Achievement>& Achievements() const { return mAchievements; }

    // ---- reports ----
    // Skipped when signed out, already complete or unknown; else the rule's
    // progress goes to the service (a record is created when there is none).
    void ReportAchievementStatus(const std::string& id);
    void ResetAchievements();

private:
    Platform::GameServices& mService;
    std::map<std::string, Achievement> mAchievements; // by achievement id
};

} // namespace Frostrun

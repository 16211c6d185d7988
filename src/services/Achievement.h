// One achievement as the game knows it: the player's record from the game
// service (none until the service sent one or the first report made one), the
// service's description, and the game's own rule for its progress.
#pragma once

#include <functional>
#include <optional>

#include "platform/GameServices.h"

namespace Frostrun {

struct Achievement {
    std::optional<Platform::AchievementRecord> mAchievement;      // none: no record yet
    std::optional<Platform::AchievementDescription> mDescription; // none: the service sent none
    std::function<float()> mPercentCheck;                         // 0 to 100; empty: no rule
};

} // namespace Frostrun

// The kinds of status effect a run can carry (magnet, shield, multipliers and
// additions). Named by boosts in the boost table; applied by the run's tracker.
#pragma once

#include <optional>
#include <string_view>

namespace Frostrun {

enum class StatusEffectType {
    NONE = 0,
    COINMAGNET = 1,
    COINMULTIPLY = 2,
    SLALOMMULTIPLY = 3,
    TRICKMULTIPLY = 4,
    COINADD = 5,
    SLALOMADD = 6,
    TRICKADD = 7,
    SHIELD = 8,
};

// Exact (case-sensitive) name -> value; nullopt for any other text.
std::optional<StatusEffectType> ParseStatusEffectType(std::string_view name);

} // namespace Frostrun

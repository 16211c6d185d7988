// The kinds of status effect a run can carry (magnet, shield, multipliers and
// additions). Named by boosts in the boost table; applied by the run's tracker.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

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

inline constexpr auto STATUS_EFFECT_TYPE_NAMES = Engine::MakeEnumNames<StatusEffectType, 9>(
    "NONE COINMAGNET COINMULTIPLY SLALOMMULTIPLY TRICKMULTIPLY COINADD SLALOMADD TRICKADD SHIELD");

// Exact (case-sensitive) name -> value; nullopt for any other text.
inline std::optional<StatusEffectType> ParseStatusEffectType(std::string_view name) { return STATUS_EFFECT_TYPE_NAMES.Parse(name); }

} // namespace Frostrun

// The kind of an interactable track object. Read by the pickups on the course
// and carried by the boost table's items.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/EnumNames.h"

namespace Frostrun {

enum class PickupType {
    PICKUP_NONE = 0,
    PICKUP_COIN = 1,
    PICKUP_MAGNET = 2,
    PICKUP_LIFE = 3,
    PICKUP_SHIELD = 4,
    PICKUP_FRUIT = 5,
    BREAKABLE_FENCE = 6,
    BREAKABLE_SNOWMAN = 7,
    POINT_OBJ = 8,
};

inline constexpr auto PICKUP_TYPE_NAMES = Engine::MakeEnumNames<PickupType, 9>(
    "PICKUP_NONE PICKUP_COIN PICKUP_MAGNET PICKUP_LIFE PICKUP_SHIELD PICKUP_FRUIT "
    "BREAKABLE_FENCE BREAKABLE_SNOWMAN POINT_OBJ");

// Exact (case-sensitive) name -> value; nullopt for any other text.
inline std::optional<PickupType> ParsePickupType(std::string_view name) { return PICKUP_TYPE_NAMES.Parse(name); }

} // namespace Frostrun

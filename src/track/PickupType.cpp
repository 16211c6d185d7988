#include "track/PickupType.h"

#include <array>
#include <utility>

namespace Frostrun {

std::optional<PickupType> ParsePickupType(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, PickupType>, 9> NAMES{{
        {"PICKUP_NONE", PickupType::PICKUP_NONE},
        {"PICKUP_COIN", PickupType::PICKUP_COIN},
        {"PICKUP_MAGNET", PickupType::PICKUP_MAGNET},
        {"PICKUP_LIFE", PickupType::PICKUP_LIFE},
        {"PICKUP_SHIELD", PickupType::PICKUP_SHIELD},
        {"PICKUP_FRUIT", PickupType::PICKUP_FRUIT},
        {"BREAKABLE_FENCE", PickupType::BREAKABLE_FENCE},
        {"BREAKABLE_SNOWMAN", PickupType::BREAKABLE_SNOWMAN},
        {"POINT_OBJ", PickupType::POINT_OBJ},
    }};
    for (const auto& [text, value] : NAMES)
        if (text == name) return value;
    return std::nullopt;
}

} // namespace Frostrun

/*
 * Parses a pickup name by looking it up in a table that lists the nine names in the enum's order.
 */
#include "track/PickupType.h"

#include "engine/core/EnumNames.h"

namespace Frostrun {

namespace {
constexpr auto NAMES = Engine::MakeEnumNames<PickupType, 9>(
    "PICKUP_NONE PICKUP_COIN PICKUP_MAGNET PICKUP_LIFE PICKUP_SHIELD PICKUP_FRUIT "
    "BREAKABLE_FENCE BREAKABLE_SNOWMAN POINT_OBJ");
} // namespace

std::optional<PickupType> ParsePickupType(std::string_view name) { return NAMES.Parse(name); }

} // namespace Frostrun

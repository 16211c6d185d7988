/*
 * Turns a direction's name into its enum value through a compile-time table in enum order.
 */
#include "rider/TrickDirection.h"

#include "engine/core/EnumNames.h"

namespace Frostrun {

namespace {
constexpr auto NAMES = Engine::MakeEnumNames<TrickDirection, 5>("LEFT RIGHT UP DOWN NONE");
} // namespace

std::optional<TrickDirection> ParseTrickDirection(std::string_view name) { return NAMES.Parse(name); }

} // namespace Frostrun

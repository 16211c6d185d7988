/*
 * Turns a status effect's name into its enum value through a compile-time table that lists the
 * names in enum order.
 */
#include "rider/StatusEffectType.h"

#include "engine/core/EnumNames.h"

namespace Frostrun {

namespace {
constexpr auto NAMES = Engine::MakeEnumNames<StatusEffectType, 9>(
    "NONE COINMAGNET COINMULTIPLY SLALOMMULTIPLY TRICKMULTIPLY COINADD SLALOMADD TRICKADD SHIELD");
} // namespace

std::optional<StatusEffectType> ParseStatusEffectType(std::string_view name) { return NAMES.Parse(name); }

} // namespace Frostrun

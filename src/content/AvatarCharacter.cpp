/*
 * Converts playable characters to and from their manifest spellings through one compile-time name
 * table that both functions share.
 */
#include "content/AvatarCharacter.h"

#include <cstdint>

#include "engine/core/EnumNames.h"

namespace Frostrun {

namespace {
// Names stand in value order from NONE = 0; the count 17 is END_CHARACTER_LIST's 16 plus one.
constexpr auto NAMES = Engine::MakeEnumNames<AvatarCharacter, 17>(
    "NONE RAROV_SKI FLIP_SKI VIRIRA_SKI NUBBIN_SKI NUBBIN_SLED RAROV FLIP NUBBIN VIRIRA RAROV_EASTER FLIP_LUCKY "
    "DONUT_CHOCOLATE PANDA_SNOWBOARD PANDA_SKI LOCKED END_CHARACTER_LIST");
} // namespace

std::string_view EnumName(AvatarCharacter character) {
    // Negative values are outside the list too.
    if (static_cast<std::int32_t>(character) < 0) return {};
    return NAMES.Name(character, "");
}

std::optional<AvatarCharacter> ParseAvatarCharacter(std::string_view name) { return NAMES.Parse(name); }

} // namespace Frostrun

#include "content/AvatarCharacter.h"

#include <array>

namespace Frostrun {

namespace {
// Indexed by the enum's value.
constexpr std::array<std::string_view, 17> NAMES = {
    "NONE",         "RAROV_SKI",   "FLIP_SKI",   "VIRIRA_SKI",      "NUBBIN_SKI",      "NUBBIN_SLED",
    "RAROV",        "FLIP",        "NUBBIN",     "VIRIRA",          "RAROV_EASTER",    "FLIP_LUCKY",
    "DONUT_CHOCOLATE", "PANDA_SNOWBOARD", "PANDA_SKI", "LOCKED", "END_CHARACTER_LIST",
};
} // namespace

std::string_view EnumName(AvatarCharacter character) {
    auto index = static_cast<std::size_t>(static_cast<std::int32_t>(character));
    return index < NAMES.size() ? NAMES[index] : std::string_view{};
}

std::optional<AvatarCharacter> ParseAvatarCharacter(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<AvatarCharacter>(static_cast<std::int32_t>(i));
    return std::nullopt;
}

} // namespace Frostrun

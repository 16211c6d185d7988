/*
 * Keeps a compile-time table of the seven ladder names, in the order of the enum's values 0 to 6.
 */
#include "rider/ScoreLadder.h"

#include "engine/core/EnumNames.h"

namespace Frostrun {

namespace {
constexpr auto NAMES = Engine::MakeEnumNames<ScoreLadder, 7>(
    "LADDER_NONE LADDER_SPIN LADDER_LOGHOP LADDER_SLALOM GIFT_TIME GIFT_COIN_AMT GIFT_ADVERT_COIN_AMT");
} // namespace

std::optional<ScoreLadder> ParseScoreLadder(std::string_view name) { return NAMES.Parse(name); }

} // namespace Frostrun

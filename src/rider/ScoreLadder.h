// The point ladders: spin, log hop and slalom scoring, and the gift timer's
// waits and payouts. Keys of PointScale.
#pragma once

#include <optional>
#include <string_view>

namespace Frostrun {

enum class ScoreLadder {
    LADDER_NONE = 0,
    LADDER_SPIN = 1,
    LADDER_LOGHOP = 2,
    LADDER_SLALOM = 3,
    GIFT_TIME = 4,
    GIFT_COIN_AMT = 5,
    GIFT_ADVERT_COIN_AMT = 6,
};

// Exact (case-sensitive) name -> value; the ladder file upper-cases its text first.
std::optional<ScoreLadder> ParseScoreLadder(std::string_view name);

} // namespace Frostrun

// The point ladders (spin, log hop, slalom, gift waits and payouts), loaded
// from the point-ladder data file. Owned by the metrics store; read by tricks,
// log hops, the slalom and the gift timer.
#pragma once

#include <map>
#include <vector>

#include "engine/resources/Json.h"
#include "rider/ScoreLadder.h"

namespace Frostrun {

class PointScale {
public:
    // The children are {"ladderenum": name, any other key: number...}; the name
    // is upper-cased and must be a ScoreLadder name (else the child is skipped),
    // a child without it is LADDER_NONE. Number values append their whole part
    // in member order. A second child for a loaded ladder stops the load there.
    // Null: logs "LoadTrickSequenceDB recieved invalid JSON object". Replaces
    // whatever was loaded before.
    void LoadPointScale(const Engine::Json* json);

    // 0 for LADDER_NONE, a ladder not loaded, a negative index or an empty
    // ladder; past the end, the last value.
    int GetPointScaleValue(ScoreLadder scoreLadder, int index) const;
    // Number of values; 0 for LADDER_NONE or a missing ladder.
    int GetPointScaleLength(ScoreLadder scoreLadder) const;

    const std::map<ScoreLadder, std::vector<int>>& Ladders() const { return mPointScale; }

private:
    std::map<ScoreLadder, std::vector<int>> mPointScale; // empty until loaded
};

} // namespace Frostrun

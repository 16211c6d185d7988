// The run's counters as the track writes them ("Score", "Coins", "Lives").
// The metrics store stands behind it (GameMetricsTrackCounters in run/); the
// track cannot name the store itself, as the store builds on the track.
#pragma once

#include <string_view>

#include "track/TrackRunHooks.h"

namespace Frostrun {

class TrackCounters {
public:
    virtual ~TrackCounters() = default;
    virtual void AddInt(TrackCounterSet set, std::string_view key, int n) = 0;
};

} // namespace Frostrun

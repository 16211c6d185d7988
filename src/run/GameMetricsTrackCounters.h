// The metrics store behind the track's counters: the course's "Score" and
// "Coins" go to its WAYPOINT set, "Lives" to MAIN.
#pragma once

#include "track/TrackCounters.h"

namespace Frostrun {

class GameMetrics;

class GameMetricsTrackCounters : public TrackCounters {
public:
    explicit GameMetricsTrackCounters(GameMetrics& metrics) : mMetrics(metrics) {}
    void AddInt(TrackCounterSet set, std::string_view key, int n) override;

private:
    GameMetrics& mMetrics;
};

} // namespace Frostrun

/*
 * Routes each counter change from the track into one of two metric containers: MAIN stays MAIN,
 * anything else lands in WAYPOINT.
 */
#include "run/GameMetricsTrackCounters.h"

#include "run/GameMetrics.h"

namespace Frostrun {

void GameMetricsTrackCounters::AddInt(TrackCounterSet set, std::string_view key, int n) {
    mMetrics.AddInt(set == TrackCounterSet::MAIN ? GameMetrics::MetricContainer::MAIN : GameMetrics::MetricContainer::WAYPOINT,
                    key, n);
}

} // namespace Frostrun

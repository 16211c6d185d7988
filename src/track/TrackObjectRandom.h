// The one random source of the track objects (randomizers, slants, debris),
// seeded from --seed by whoever builds the course so runs replay.
#pragma once

#include "track/TrackRandom.h"

namespace Frostrun {

TrackRandom& TrackObjectRandom();

} // namespace Frostrun

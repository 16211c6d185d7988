/*
 * Holds one shared generator, built on first call and unpredictable until seeded.
 */
#include "track/TrackObjectRandom.h"

namespace Frostrun {

TrackRandom& TrackObjectRandom() {
    static TrackRandom random;
    return random;
}

} // namespace Frostrun

// The points chain fruit and point pickups share within their class: pickups
// taken close together climb a multiplier. Times are game seconds, so a pause
// does not break or stretch a chain.
#pragma once

namespace Frostrun {

struct PickupChain {
    double LastPickupTime = -1.0e9; // game seconds; far past means no chain yet
    int CurrentMultiplier = 1;

    // Climbs (at most maxMultiplier) when now is within window seconds after the
    // last pickup, else starts over at 1; true when it climbed. A last pickup in
    // the future (the clock started over) starts over too.
    bool Advance(double now, double window, int maxMultiplier) {
        const double since = now - LastPickupTime;
        if (since >= 0.0 && since <= window) {
            if (CurrentMultiplier < maxMultiplier) ++CurrentMultiplier;
            return true;
        }
        CurrentMultiplier = 1;
        return false;
    }
};

} // namespace Frostrun

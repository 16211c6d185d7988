/*
 * Accumulates smoothed frame time; a paused watch keeps its total.
 */
#include "progression/StopWatch.h"

#include "engine/time/Time.h"

namespace Frostrun {

void StopWatch::Update() {
    if (!mbPaused) mTime += Engine::Time::SmoothDeltaTime();
}

} // namespace Frostrun

/*
 * Forwards free functions to one FrameClock held in a file-wide pointer, so callers need no clock
 * of their own. With none bound, reads give resting values (zero times, a scale of 1, the default
 * physics step, -1 for the frame rate) and setters do nothing.
 */
#include "engine/time/Time.h"

#include "engine/time/FrameClock.h"

namespace Engine::Time {

namespace {
FrameClock* gClock = nullptr; // null means no runtime is running
}

// Only the pointer is kept, so null must be bound before the clock is destroyed, or later reads
// would follow a dangling pointer.
void Bind(FrameClock* clock) { gClock = clock; }
FrameClock* Bound() { return gClock; }

float DeltaTime() { return gClock ? gClock->DeltaTime() : 0.0f; }
float UnscaledDeltaTime() { return gClock ? gClock->UnscaledDeltaTime() : 0.0f; }
float SmoothDeltaTime() { return gClock ? gClock->SmoothDeltaTime() : 0.0f; }
float TimeScale() { return gClock ? gClock->TimeScale() : 1.0f; }
void SetTimeScale(float scale) {
    if (gClock) gClock->SetTimeScale(scale);
}
double Time() { return gClock ? gClock->Time() : 0.0; }
double UnscaledTime() { return gClock ? gClock->UnscaledTime() : 0.0; }
double FixedTime() { return gClock ? gClock->FixedTime() : 0.0; }
double RealtimeSinceStartup() { return gClock ? gClock->RealtimeSinceStartup() : 0.0; }
int FrameCount() { return gClock ? gClock->FrameCount() : 0; }
float FixedDeltaTime() { return gClock ? gClock->FixedDeltaTime() : FrameClock::DEFAULT_FIXED_DELTA; }
void SetFixedDeltaTime(float seconds) {
    if (gClock) gClock->SetFixedDeltaTime(seconds);
}
void SetTargetFrameRate(int framesPerSecond) {
    if (gClock) gClock->SetTargetFrameRate(framesPerSecond);
}
int TargetFrameRate() { return gClock ? gClock->TargetFrameRate() : -1; }

} // namespace Engine::Time

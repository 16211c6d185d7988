// Engine::Time: the read-only face of the running frame clock for game code
// (Time::DeltaTime(), Time::TimeScale() ...). Engine::Runtime binds its clock;
// with no clock bound the reads give zeros (scale 1) and the setters do nothing.
#pragma once

namespace Engine {

class FrameClock;

namespace Time {

void Bind(FrameClock* clock); // null unbinds
FrameClock* Bound();

float DeltaTime();          // scaled game seconds of this frame; the fixed delta inside FixedUpdate
float UnscaledDeltaTime();
float SmoothDeltaTime();    // moving average of unscaled frame times
float TimeScale();
void SetTimeScale(float scale);
double Time();              // game seconds since start
double UnscaledTime();
double FixedTime();
double RealtimeSinceStartup();
int FrameCount();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
void SetTargetFrameRate(int framesPerSecond); // -1 means unlimited
int TargetFrameRate();

} // namespace Time
} // namespace Engine

// The frame clock: scaled, unscaled and smoothed frame times, the time scale
// (0 pauses game time), the fixed physics step with a capped accumulator, the
// target frame rate and a fixed-delta mode for deterministic runs.
// Owned by Engine::Runtime; game code reads it through Engine::Time.
#pragma once

#include <optional>

namespace Engine {

class ClockSource;

class FrameClock {
public:
    static constexpr float DEFAULT_FIXED_DELTA = 0.02f;           // seconds per physics step
    static constexpr float DEFAULT_MAXIMUM_DELTA = 1.0f / 3.0f;   // longest game-time frame, seconds
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
    static constexpr float SMOOTHING = 0.2f; // weight of the newest frame in the smoothed delta

    // Null source means the wall clock.
    explicit FrameClock(ClockSource* source = nullptr);

    // ---- frame stepping (the frame loop calls these) ----
    // Measures the frame (or takes the fixed frame delta), advances the times and
    // works out how many physics steps are due.
    void BeginFrame();
    int FixedStepsThisFrame() const { return mFixedSteps; }
    // Inside a step DeltaTime() reads the fixed delta, as physics code expects.
    void EnterFixedStep();
    void LeaveFixedSteps();

    // ---- reads ----
    float DeltaTime() const { return mbInFixedStep ? mFixedDelta : mDeltaTime; }
    float UnscaledDeltaTime() const { return mUnscaledDelta; }
    float SmoothDeltaTime() const { return mSmoothDelta; }
    double Time() const { return mTime; }                 // game seconds, scaled
    double UnscaledTime() const { return mUnscaledTime; }
    double FixedTime() const { return mFixedTime; }       // game seconds at the current/last physics step
    // Wall-clock seconds since the clock was made (live); in fixed-delta mode the
    // sum of frame deltas so runs stay deterministic.
    double RealtimeSinceStartup() const;
    int FrameCount() const { return mFrameCount; }
    bool InFixedStep() const { return mbInFixedStep; }

    // ---- settings ----
    float TimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale); // negative is refused
    float FixedDeltaTime() const { return mFixedDelta; }
    void SetFixedDeltaTime(float seconds);
    float MaximumDeltaTime() const { return mMaximumDelta; }
    void SetMaximumDeltaTime(float seconds);
    int TargetFrameRate() const { return mTargetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond); // -1 (or 0) means unlimited
    std::optional<double> FixedFrameDelta() const { return mFixedFrameDelta; }
    void SetFixedFrameDelta(std::optional<double> seconds);

    ClockSource& Source() const { return *mSource; }

private:
    ClockSource* mSource;          // never null; not owned
    double mStartReal;             // source seconds at construction
    double mLastFrameReal;         // source seconds at the last BeginFrame
    double mTime = 0.0;
    double mUnscaledTime = 0.0;
    double mFixedTime = 0.0;
    double mFixedAccumulator = 0.0; // game seconds not yet stepped
    float mDeltaTime = 0.0f;        // scaled and capped, seconds
    float mUnscaledDelta = 0.0f;
    float mSmoothDelta = 0.0f;
    float mTimeScale = 1.0f;
    float mFixedDelta = DEFAULT_FIXED_DELTA;
    float mMaximumDelta = DEFAULT_MAXIMUM_DELTA;
    std::optional<double> mFixedFrameDelta; // empty means measure the wall clock
    int mTargetFrameRate = -1;
    int mFrameCount = 0;
    int mFixedSteps = 0;
    bool mbInFixedStep = false;
};

} // namespace Engine

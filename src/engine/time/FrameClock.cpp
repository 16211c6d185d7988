/*
 * Turns readings of a time source into per-frame times and a count of physics steps. BeginFrame
 * must run first in a frame: it takes the measured or fixed delta, caps and scales it for game
 * time, and feeds the result to an accumulator that yields whole steps. The loop then calls
 * EnterFixedStep before each step and LeaveFixedSteps after the last, which switches DeltaTime
 * back to the frame's value.
 */
#include "engine/time/FrameClock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/time/WallClockSource.h"

namespace Engine {

// Members initialise in declaration order and each reads the one before, so the header must keep
// these three in this order.
FrameClock::FrameClock(ClockSource* source)
    : mSource(source ? source : &WallClockSource::Shared()),
      mStartReal(mSource->Now()),
      mLastFrameReal(mStartReal) {}

void FrameClock::BeginFrame() {
    double now = mSource->Now();
    double unscaled;
    if (mFixedFrameDelta) {
        unscaled = *mFixedFrameDelta;
    } else {
        unscaled = std::max(0.0, now - mLastFrameReal);
    }
    mLastFrameReal = now;
    ++mFrameCount;

    mUnscaledDelta = static_cast<float>(unscaled);
    mUnscaledTime += unscaled;
    mSmoothDelta = mFrameCount == 1 ? mUnscaledDelta : mSmoothDelta + SMOOTHING * (mUnscaledDelta - mSmoothDelta);

    // A long stall (loading, a debugger) must not fling game objects across the world.
    double scaled = std::min(unscaled, static_cast<double>(mMaximumDelta)) * mTimeScale;
    mDeltaTime = static_cast<float>(scaled);
    mTime += scaled;

    mFixedAccumulator += scaled;
    // With a 0.02 step, 0.05 accumulated gives 2 steps and keeps 0.01. The 1e-9 stops rounding
    // from losing a step when the quotient lands just under a whole number.
    int steps = mFixedDelta > 0.0f ? static_cast<int>(std::floor(mFixedAccumulator / mFixedDelta + 1e-9)) : 0;
    if (steps > MAX_FIXED_STEPS_PER_FRAME) {
        // Catch-up is capped; the rest is dropped so a slow machine does not spiral.
        mFixedAccumulator = std::fmod(mFixedAccumulator, static_cast<double>(mFixedDelta));
        steps = MAX_FIXED_STEPS_PER_FRAME;
    } else {
        mFixedAccumulator -= steps * static_cast<double>(mFixedDelta);
    }
    // That 1e-9 can round up to a step not quite reached, leaving a tiny negative remainder.
    if (mFixedAccumulator < 0.0) mFixedAccumulator = 0.0;
    mFixedSteps = steps;
}

void FrameClock::EnterFixedStep() {
    mbInFixedStep = true;
    mFixedTime += mFixedDelta;
}

void FrameClock::LeaveFixedSteps() { mbInFixedStep = false; }

double FrameClock::RealtimeSinceStartup() const {
    if (mFixedFrameDelta) return mUnscaledTime;
    return mSource->Now() - mStartReal;
}

void FrameClock::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(scale >= 0.0f)) {
        Log::Error("Time scale must not be negative");
        return;
    }
    mTimeScale = scale;
}

void FrameClock::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Error("Fixed delta time must be positive");
        return;
    }
    mFixedDelta = seconds;
}

void FrameClock::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Error("Maximum delta time must be positive");
        return;
    }
    mMaximumDelta = seconds;
}

void FrameClock::SetTargetFrameRate(int framesPerSecond) { mTargetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1; }

void FrameClock::SetFixedFrameDelta(std::optional<double> seconds) {
    if (seconds && !(*seconds >= 0.0)) {
        Log::Error("Fixed frame delta must not be negative");
        return;
    }
    mFixedFrameDelta = seconds;
    // Measuring restarts here, so the next measured frame does not include time from before the
    // switch.
    mLastFrameReal = mSource->Now();
}

} // namespace Engine

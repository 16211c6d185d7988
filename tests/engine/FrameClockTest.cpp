/*
 * Checks how the frame clock turns elapsed time into game time, unscaled time and physics steps.
 * Most tests advance a manual time source by hand and then begin a frame, so the expected values
 * follow from plain sums and no real waiting takes place. The later tests put the clock inside a
 * runtime to check the sleep of the frame rate cap and the static Engine::Time calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/time/FrameClock.h"
#include "engine/time/ManualClockSource.h"
#include "engine/time/Time.h"
#include "engine/EngineTestKit.h"

using Engine::FrameClock;
using Engine::ManualClockSource;

class ManualClock : public ::testing::Test {
protected:
    // The source has to move first, because BeginFrame measures the time gone by since the frame
    // before.
    void Frame(double seconds) {
        mSource.Advance(seconds);
        mClock.BeginFrame();
    }
    // Declared before the clock that takes its address, so it is built first and destroyed last.
    ManualClockSource mSource;
    FrameClock mClock{&mSource};
};

TEST_F(ManualClock, MeasuresFramesAndCountsThem) {
    Frame(0.016);
    Frame(0.032);
    EXPECT_EQ(mClock.FrameCount(), 2);
    EXPECT_FLOAT_EQ(mClock.UnscaledDeltaTime(), 0.032f);
    EXPECT_FLOAT_EQ(mClock.DeltaTime(), 0.032f);
    EXPECT_NEAR(mClock.Time(), 0.048, 1e-9);
}

// One running frame of 0.1 s and two paused ones give 0.1 s of game time but 0.3 s of unscaled
// time. At scale 0.5 the next 0.1 s frame yields a delta of 0.05.
TEST_F(ManualClock, TimeScaleZeroPausesGameTimeButNotUnscaled) {
    Frame(0.1);
    mClock.SetTimeScale(0.0f);
    Frame(0.1);
    Frame(0.1);
    EXPECT_NEAR(mClock.Time(), 0.1, 1e-9);
    EXPECT_EQ(mClock.DeltaTime(), 0.0f);
    EXPECT_NEAR(mClock.UnscaledTime(), 0.3, 1e-9);
    EXPECT_EQ(mClock.FixedStepsThisFrame(), 0) << "no physics while paused";
    EXPECT_NEAR(mClock.RealtimeSinceStartup(), 0.3, 1e-9);
    mClock.SetTimeScale(0.5f);
    Frame(0.1);
    EXPECT_FLOAT_EQ(mClock.DeltaTime(), 0.05f);
}

TEST_F(ManualClock, NegativeTimeScaleIsRefused) {
    Engine::LogCapture capture;
    mClock.SetTimeScale(-1.0f);
    // The refused call leaves the earlier scale in force, here the starting value of 1.
    EXPECT_EQ(mClock.TimeScale(), 1.0f);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "Time scale must not be negative"));
}

// A step is due for each full 0.02 s gathered. A 0.05 s frame gives 2 steps and leaves 0.01, so
// the next one has 0.06 and gives 3. After the 1 s stall the 0.02 s frame gives a single step,
// which shows that the backlog beyond the cap is dropped and not caught up later.
TEST(FixedSteps, StepsFollowTheAccumulatorAndAreCapped) {
    struct Case {
        const char* name;
        std::vector<double> frames;
        std::vector<int> expectedSteps;
    };
    const Case cases[] = {
        {"one step per 20 ms frame", {0.02, 0.02, 0.02}, {1, 1, 1}},
        {"10 ms frames step every other", {0.01, 0.01, 0.01, 0.01}, {0, 1, 0, 1}},
        {"50 ms frames carry the remainder", {0.05, 0.05}, {2, 3}},
        {"a stall is capped at 8 steps", {1.0, 0.02}, {8, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new source and clock for each case keep the remainder of one case out of the next.
        ManualClockSource source;
        FrameClock clock(&source);
        std::vector<int> steps;
        for (double f : c.frames) {
            source.Advance(f);
            clock.BeginFrame();
            steps.push_back(clock.FixedStepsThisFrame());
        }
        EXPECT_EQ(steps, c.expectedSteps);
    }
}

TEST_F(ManualClock, LongFramesAreCappedForGameTimeOnly) {
    Frame(2.0);
    EXPECT_FLOAT_EQ(mClock.DeltaTime(), FrameClock::DEFAULT_MAXIMUM_DELTA);
    EXPECT_FLOAT_EQ(mClock.UnscaledDeltaTime(), 2.0f);
}

// Code running in a physics step sees the step length as its delta, whatever the frame took.
// LeaveFixedSteps brings the frame's own delta of 0.05 back for the phases that follow.
TEST_F(ManualClock, InsideAFixedStepDeltaTimeIsTheFixedDelta) {
    Frame(0.05);
    mClock.EnterFixedStep();
    EXPECT_FLOAT_EQ(mClock.DeltaTime(), 0.02f);
    EXPECT_NEAR(mClock.FixedTime(), 0.02, 1e-6);
    mClock.LeaveFixedSteps();
    EXPECT_FLOAT_EQ(mClock.DeltaTime(), 0.05f);
}

TEST_F(ManualClock, SmoothedDeltaIsAMovingAverageOfUnscaledTimes) {
    Frame(0.02);
    EXPECT_FLOAT_EQ(mClock.SmoothDeltaTime(), 0.02f) << "the first frame seeds the average";
    // Game time is stopped here, so the average can move only if it is fed with unscaled times:
    // from 0.02 towards 0.12, a gap of 0.1.
    mClock.SetTimeScale(0.0f);
    Frame(0.12);
    EXPECT_NEAR(mClock.SmoothDeltaTime(), 0.02f + FrameClock::SMOOTHING * 0.1f, 1e-6);
    float previous = mClock.SmoothDeltaTime();
    Frame(0.02);
    EXPECT_NEAR(mClock.SmoothDeltaTime(), previous + FrameClock::SMOOTHING * (0.02f - previous), 1e-6);
}

TEST(FixedFrameDelta, EveryFrameTakesExactlyTheGivenTimeWhateverTheWallClockDoes) {
    // Returns the game time after each frame with the step total appended, so one comparison
    // covers both. The two lists of wall times need the same length, because the result has one
    // entry per frame.
    auto run = [](const std::vector<double>& wall) {
        ManualClockSource source;
        FrameClock clock(&source);
        clock.SetFixedFrameDelta(1.0 / 60.0);
        std::vector<double> times;
        int steps = 0;
        for (double w : wall) {
            source.Advance(w);
            clock.BeginFrame();
            times.push_back(clock.Time());
            steps += clock.FixedStepsThisFrame();
        }
        EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), static_cast<float>(1.0 / 60.0));
        times.push_back(steps);
        return times;
    };
    EXPECT_EQ(run({0.001, 0.5, 0.0, 0.2, 0.01}), run({0.1, 0.1, 0.1, 0.1, 0.1}));
}

TEST(FrameRateCap, RealTimeSleepsOutTheFrameFixedDeltaNever) {
    ManualClockSource source;
    {
        Engine::Runtime runtime(nullptr, &source);
        runtime.Clock().SetTargetFrameRate(50);
        runtime.Run(3);
        // 50 frames a second leave 0.02 s per frame. Nothing else moves the manual source, so
        // three frames sleep 3 * 0.02 = 0.06 s.
        EXPECT_NEAR(source.TotalSlept(), 0.06, 1e-9);
        EXPECT_EQ(Engine::Time::TargetFrameRate(), 50);
    }
    ManualClockSource fixedSource;
    Engine::Runtime runtime(nullptr, &fixedSource);
    runtime.Clock().SetTargetFrameRate(50);
    runtime.Clock().SetFixedFrameDelta(0.02);
    runtime.Run(3);
    EXPECT_EQ(fixedSource.TotalSlept(), 0.0);
}

TEST(TimeFacade, ReadsTheRunningClock) {
    EXPECT_EQ(Engine::Time::DeltaTime(), 0.0f) << "no runtime bound";
    auto runtime = EngineTest::MakeFixedRuntime(0.025);
    runtime->RunFrame();
    runtime->RunFrame();
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.025f);
    EXPECT_EQ(Engine::Time::FrameCount(), 2);
    // The third frame runs at scale 0, so game time stays at 2 * 0.025 = 0.05 while unscaled time
    // goes on to 0.075.
    Engine::Time::SetTimeScale(0.0f);
    runtime->RunFrame();
    EXPECT_EQ(Engine::Time::DeltaTime(), 0.0f);
    EXPECT_NEAR(Engine::Time::Time(), 0.05, 1e-6);
    EXPECT_NEAR(Engine::Time::UnscaledTime(), 0.075, 1e-6);
}

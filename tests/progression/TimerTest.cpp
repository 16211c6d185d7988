// Frame timers (CountDownTimer, StopWatch, SimpleGameTimer), the wall-clock
// countdown and the packed date-time form the gift time is stored in.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "progression/CountDownTimer.h"
#include "progression/DateTimeCountDown.h"
#include "progression/SimpleGameTimer.h"
#include "progression/StopWatch.h"
#include "platform/ManualWallClock.h"
#include "toolbox/DateTime.h"

namespace {

using Frostrun::DateTime;

// Length of every simulated frame in seconds. The durations below are chosen against it: 0.1 s is
// five frames, 0.05 s is two and a half.
constexpr double FRAME = 0.02;

// The fixed step is set before any frame runs, so timer results depend on the number of frames and
// not on how fast the machine is. Callers keep the returned runtime alive for as long as they step
// timers, even timers that never receive it as an argument.
std::unique_ptr<Engine::Runtime> MakeRuntime() {
    auto runtime = std::make_unique<Engine::Runtime>();
    runtime->Clock().SetFixedFrameDelta(FRAME);
    return runtime;
}

// The two highest bits of the packed value carry the kind and the remaining 62 bits carry the
// ticks. Local sets the top bit, which makes the signed value negative, and Utc sets the one below
// it.
TEST(TimerDateTime, PackedFormMatchesTheStoredLayout) {
    // 2024-01-01 00:00:00 UTC in ticks.
    const int64_t ticks = 638'396'640'000'000'000;
    const DateTime local(ticks, DateTime::Kind::Local);
    const DateTime utc(ticks, DateTime::Kind::Utc);
    EXPECT_LT(local.ToBinary(), 0); // top bit set
    EXPECT_EQ(static_cast<uint64_t>(local.ToBinary()), static_cast<uint64_t>(ticks) | 0x8000000000000000ull);
    EXPECT_EQ(static_cast<uint64_t>(utc.ToBinary()), static_cast<uint64_t>(ticks) | 0x4000000000000000ull);

    struct Case {
        const char* name;
        int64_t packed;
        int64_t offset;
        bool bValid;
        int64_t utcTicks;
        DateTime::Kind kind;
    };
    const int64_t hour = 3600 * DateTime::TICKS_PER_SECOND;
    // The packed local case gives back the same ticks in spite of a two-hour offset, so that form
    // already holds UTC. Plain ticks have the offset subtracted: ticks + 2 h becomes ticks, and 10
    // ticks minus one hour falls below zero and yields no value. In the last case all 62 low bits
    // are set, which reads as a small negative number and is refused.
    const Case cases[] = {
        {"local", local.ToBinary(), 2 * hour, true, ticks, DateTime::Kind::Local},
        {"utc", utc.ToBinary(), 2 * hour, true, ticks, DateTime::Kind::Utc},
        {"plain ticks are local wall time", ticks + 2 * hour, 2 * hour, true, ticks, DateTime::Kind::Local},
        {"zero", 0, 0, true, 0, DateTime::Kind::Local},
        {"beyond year 9999", DateTime::MAX_TICKS + 1, 0, false, 0, DateTime::Kind::Local},
        {"plain ticks before year 1 after the offset", 10, hour, false, 0, DateTime::Kind::Local},
        {"local just below year 1 wraps back negative", static_cast<int64_t>(0xBFFFFFFFFFFFFFFFull), 0, false, 0,
         DateTime::Kind::Local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto moment = DateTime::FromBinary(c.packed, c.offset);
        // This check comes before the dereferences below, because a refused value leaves the
        // optional empty. For refused cases the expected ticks and kind in the table are fillers
        // that are not compared.
        ASSERT_EQ(moment.has_value(), c.bValid);
        if (!c.bValid) continue;
        EXPECT_EQ(moment->UtcTicks(), c.utcTicks);
        EXPECT_EQ(moment->GetKind(), c.kind);
    }
}

TEST(TimerDateTime, SecondsAndSaturation) {
    const DateTime start = DateTime::FromUnixSeconds(0.0, DateTime::Kind::Local);
    EXPECT_EQ(start.UtcTicks(), DateTime::UNIX_EPOCH_TICKS);
    EXPECT_DOUBLE_EQ(start.SecondsUntil(start.AddSeconds(300.0)), 300.0);
    EXPECT_DOUBLE_EQ(start.SecondsUntil(start.AddSeconds(-2.5)), -2.5);
    // 1e300 seconds is far outside what 64-bit ticks can hold, so the sum is clamped to the last
    // valid moment, and to tick 0 in the other direction, instead of overflowing.
    EXPECT_EQ(start.AddSeconds(1e300).UtcTicks(), DateTime::MAX_TICKS);
    EXPECT_EQ(start.AddSeconds(-1e300).UtcTicks(), 0);
}

TEST(TimerDateTimeCountDown, FromAMomentAndFromAnInterval) {
    // The countdowns have no update call; they follow this clock when asked, so it is declared
    // first and outlives them.
    FrostrunTest::ManualWallClock clock;
    Frostrun::DateTimeCountDown byInterval(clock, 300.0);
    EXPECT_DOUBLE_EQ(byInterval.Interval(), 300.0);
    EXPECT_EQ(byInterval.CountDownTo(), clock.Now().AddSeconds(300.0));
    EXPECT_FALSE(byInterval.IsDone());
    EXPECT_DOUBLE_EQ(byInterval.PercentDone(), 1.0);

    clock.AdvanceSeconds(225.0);
    // 300 - 225 leaves 75 s, and 75 / 300 is 0.25. PercentDone is therefore the share still
    // remaining, falling from 1 towards 0.
    EXPECT_DOUBLE_EQ(byInterval.RemainingSeconds(), 75.0);
    EXPECT_DOUBLE_EQ(byInterval.PercentDone(), 0.25);

    // Given a moment, the interval is measured from the clock at construction: 285 s minus 225 s
    // is 60 s.
    Frostrun::DateTimeCountDown byMoment(clock, clock.Now().AddSeconds(60.0));
    EXPECT_DOUBLE_EQ(byMoment.Interval(), 60.0);

    clock.AdvanceSeconds(75.0);
    EXPECT_TRUE(byInterval.IsDone()); // exactly at the moment
    EXPECT_EQ(byInterval.RemainingTicks(), 0);
    // Remaining time is not clamped; it turns negative once the moment has passed.
    clock.AdvanceSeconds(1.0);
    EXPECT_LT(byInterval.RemainingSeconds(), 0.0);
    EXPECT_TRUE(byMoment.IsDone());

    Frostrun::DateTimeCountDown passed(clock, clock.Now().AddSeconds(-10.0));
    EXPECT_TRUE(passed.IsDone());
    EXPECT_DOUBLE_EQ(passed.PercentDone(), 0.0); // no interval to divide by
}

TEST(TimerCountDownTimer, CountsDownAndPauses) {
    auto runtime = MakeRuntime();
    Frostrun::CountDownTimer timer(0.1f);
    EXPECT_FALSE(timer.IsDone());
    EXPECT_FLOAT_EQ(timer.PercentDone(), 1.0f);

    // The frame has to run first, since it supplies the step that the timer then subtracts: 0.1 -
    // 0.02 = 0.08, or 0.8 of the start time. This timer moves only when an update method is called
    // by hand.
    runtime->RunFrame();
    timer.UnscaledTimeUpdate();
    EXPECT_NEAR(timer.CurrTime(), 0.08f, 1e-5f);
    EXPECT_NEAR(timer.PercentDone(), 0.8f, 1e-4f);

    // A pause has to stop both update paths, so both are called here.
    timer.SetPaused(true);
    runtime->RunFrame();
    timer.UnscaledTimeUpdate();
    timer.Update();
    EXPECT_NEAR(timer.CurrTime(), 0.08f, 1e-5f);

    timer.SetPaused(false);
    // The unscaled step runs on while the game is paused.
    Engine::Time::SetTimeScale(0.0f);
    // Ten frames offer 0.2 s against the 0.08 s left, so the timer finishes well inside the loop.
    for (int i = 0; i < 10; ++i) {
        runtime->RunFrame();
        timer.UnscaledTimeUpdate();
    }
    // The time scale is static state shared beyond this timer, so it is put back before anything
    // else depends on it.
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_TRUE(timer.IsDone());
    // The last step may overshoot zero, so the value is remembered and compared with itself and
    // not with 0.
    const float stopped = timer.CurrTime();
    runtime->RunFrame();
    timer.UnscaledTimeUpdate(); // a finished timer does not run further below zero
    EXPECT_FLOAT_EQ(timer.CurrTime(), stopped);

    // AddTime raises the start time, 0.1 + 0.4 = 0.5. ResetAndStart then reloads the current time
    // from it and also lifts the pause.
    timer.AddTime(0.4f);
    EXPECT_FLOAT_EQ(timer.StartTime(), 0.5f);
    timer.SetPaused(true);
    timer.ResetAndStart();
    EXPECT_FALSE(timer.Paused());
    EXPECT_FLOAT_EQ(timer.CurrTime(), 0.5f);

    runtime->RunFrame();
    timer.Update(); // the smoothed frame time
    // Only a range is checked, because a smoothed step need not equal the fixed 0.02.
    EXPECT_LT(timer.CurrTime(), 0.5f);
    EXPECT_GT(timer.CurrTime(), 0.4f);

    // With a start time of zero the timer is done at once, and PercentDone returns 0 where a plain
    // division would be 0 / 0.
    Frostrun::CountDownTimer empty;
    EXPECT_TRUE(empty.IsDone());
    EXPECT_FLOAT_EQ(empty.PercentDone(), 0.0f);
}

TEST(TimerStopWatch, AddsUnlessPaused) {
    auto runtime = MakeRuntime();
    Frostrun::StopWatch watch;
    for (int i = 0; i < 3; ++i) {
        runtime->RunFrame();
        watch.Update();
    }
    const float running = watch.ElapsedTime();
    EXPECT_GT(running, 0.0f);
    watch.Pause(true);
    runtime->RunFrame();
    watch.Update();
    EXPECT_FLOAT_EQ(watch.ElapsedTime(), running);
    // Reset clears the pause set above as well as the elapsed time.
    watch.Reset();
    EXPECT_FLOAT_EQ(watch.ElapsedTime(), 0.0f);
    EXPECT_FALSE(watch.Paused());
}

// Runs a timer component inside a scene. Completion and cancellation both append to one list, so a
// test can check which events fired, how often and in what order.
class SimpleGameTimerScene : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = MakeRuntime();
        object = runtime->GetScene().CreateGameObject("Timer");
        timer = Frostrun::SimpleGameTimer::CreateComponentAndRegisterCallback(*object, [this] { events.push_back("complete"); });
        ASSERT_NE(timer, nullptr);
        timer->OnCancel.AddListener([this] { events.push_back("cancel"); });
    }
    // Running frames is enough here, because the scene updates the component itself.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) runtime->RunFrame();
    }

    std::unique_ptr<Engine::Runtime> runtime;
    Engine::GameObject* object = nullptr;
    Frostrun::SimpleGameTimer* timer = nullptr;
    std::vector<std::string> events;
};

TEST_F(SimpleGameTimerScene, CompletesOnceAfterItsDuration) {
    EXPECT_FLOAT_EQ(timer->Duration, 1.0f);
    timer->StartTimer(0.1f);
    Step(4); // 0.08 s
    EXPECT_TRUE(timer->Active());
    EXPECT_TRUE(events.empty());
    // Six frames make 0.12 s. Stepping past the five-frame mark keeps float rounding at exactly
    // 0.1 s from deciding the result.
    Step(2);
    EXPECT_FALSE(timer->Active());
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
    Step(10);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SimpleGameTimerScene, StandsStillWhilePaused) {
    timer->StartTimer(0.05f);
    Engine::Time::SetTimeScale(0.0f);
    // At normal scale these 20 frames would be 0.4 s, eight times the duration, so staying active
    // proves that scaled time is used.
    Step(20);
    EXPECT_TRUE(timer->Active());
    Engine::Time::SetTimeScale(1.0f);
    Step(4);
    EXPECT_EQ(events, std::vector<std::string>{"complete"});
}

TEST_F(SimpleGameTimerScene, RestartAndCancel) {
    timer->CancelTimer(); // not running: no event
    EXPECT_TRUE(events.empty());

    timer->StartTimer(0.1f);
    Step(3);
    timer->StartTimer(); // restart cancels the running one and counts from 0
    EXPECT_EQ(events, std::vector<std::string>{"cancel"});
    EXPECT_FLOAT_EQ(timer->timerSeconds, 0.0f);
    // Four frames give 0.08 s since the restart. Had the earlier 0.06 s been kept, the total of
    // 0.14 s would have completed the timer.
    Step(4);
    EXPECT_TRUE(timer->Active());
    timer->CancelTimer();
    // The second call finds the timer idle and adds no event, so the two entries come from the
    // restart and the first cancel.
    timer->CancelTimer();
    EXPECT_EQ(events, (std::vector<std::string>{"cancel", "cancel"}));
    Step(10);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(SimpleGameTimerScene, DurationFromTemplateFields) {
    Frostrun::SimpleGameTimer* other = Frostrun::SimpleGameTimer::CreateComponent(*object);
    ASSERT_NE(other, nullptr);
    other->ReadFields(Engine::Json{{"type", "SimpleGameTimer"}, {"Duration", 2.5f}});
    EXPECT_FLOAT_EQ(other->Duration, 2.5f);
    // A missing member leaves the field as it was; it does not bring back the default of 1.
    other->ReadFields(Engine::Json{{"type", "SimpleGameTimer"}});
    EXPECT_FLOAT_EQ(other->Duration, 2.5f);
}

} // namespace

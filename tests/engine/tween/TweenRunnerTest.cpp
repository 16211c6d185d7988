/*
 * Drives tweens by hand-fed ticks and checks what they write, when they call back and when they
 * end. Most tests start a tween through the fixture's runner, advance it with Run and compare the
 * target with a value worked out from the elapsed fraction. Targets are plain floats and colours
 * held by reference, scene objects held by id, or setter callbacks. Others cover the ways a tween
 * stops early, the reuse of its record, a full pool and the absence of allocations. Referenced
 * locals must outlive their tweens, so the table-driven tests that start one per row kill
 * leftovers before the row ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/EngineTestKit.h"

using Engine::Color;
using Engine::Ease;
using Engine::GameObject;
using Engine::LoopMode;
using Engine::Quat;
using Engine::Space;
using Engine::TweenHandle;
using Engine::TweenRunner;
using Engine::TweenSettings;
using Engine::Vec3;

namespace {

// With a linear ease the expected value is simply start + (end - start) * elapsed / duration, so
// most tests can be checked by head. Tests that need another curve overwrite the ease afterwards.
TweenSettings Linear(float duration, float delay = 0.0f) {
    TweenSettings s;
    s.duration = duration;
    s.delay = delay;
    s.ease = Ease::Linear;
    return s;
}

void ExpectVec3Near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

// A scene with a runner ticked at a fixed 0.05 s, scaled and real time alike.
class TweenScene : public ::testing::Test {
protected:
    static constexpr float STEP = 0.05f;

    // Turns seconds into whole ticks. Adding 0.5 before the cast rounds to the nearest count: 0.35
    // / 0.05 may come out just under 7, and plain truncation would then lose a tick.
    void Run(float seconds, float scaledPerStep = STEP) {
        const int steps = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < steps; ++i) runner.Update(scaledPerStep, STEP);
    }

    // The runner is built on the scene, so the scene must be declared first: it is then
    // constructed before the runner and destroyed after it.
    Engine::Scene scene;
    TweenRunner runner{scene};
};

TEST_F(TweenScene, FloatReachesItsTargetOnTimeThenEnds) {
    float value = 0.0f;
    const TweenHandle handle = runner.FloatTo(value, 10.0f, Linear(1.0f));
    EXPECT_TRUE(runner.IsActive(handle));
    EXPECT_EQ(value, 0.0f);  // nothing moves before the first tick
    Run(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    // The tween ends in the same tick that lands on the target; no extra tick is needed to retire
    // it.
    EXPECT_FALSE(runner.IsActive(handle));
    EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST_F(TweenScene, EasedValuesFollowTheCurve) {
    struct Case {
        const char* name;
        Ease ease;
        float expectedAtHalf;  // 0 -> 10 over 1 s, read at 0.5 s
    };
    const Case cases[] = {
        {"linear", Ease::Linear, 5.0f},
        {"in quad", Ease::InQuad, 2.5f},
        {"out cubic", Ease::OutCubic, 8.75f},
        {"out back overshoots", Ease::OutBack, 10.876975f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        TweenSettings s = Linear(1.0f);
        s.ease = c.ease;
        runner.FloatTo(value, 10.0f, s);
        Run(0.5f);
        EXPECT_NEAR(value, c.expectedAtHalf, 1e-3f);
        // The tween is only half done and refers to this iteration's local float, so it must go
        // before that float does.
        runner.KillAll();
    }
}

TEST_F(TweenScene, DelayHoldsTheStartAndReadsTheStartValueLate) {
    float value = 0.0f;
    int starts = 0;
    TweenSettings s = Linear(1.0f, 0.5f);
    s.onStart = [&] { ++starts; };
    runner.FloatTo(value, 10.0f, s);
    Run(0.4f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(starts, 0);
    value = 2.0f;  // changed during the delay: the tween starts from here
    // These two ticks use up the last of the 0.5 s delay. The start fires with no play time left
    // over, so the value is still the 2 it was given.
    Run(0.1f);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    Run(0.5f);
    // Halfway from the late start value: 2 + (10 - 2) * 0.5 = 6. Had the start been read when the
    // tween was created, this would be 5.
    EXPECT_NEAR(value, 6.0f, 1e-4f);
    Run(1.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenScene, DelayCarriesTheRestOfItsTick) {
    float value = 0.0f;
    runner.FloatFromTo(value, 0.0f, 1.0f, Linear(1.0f, 0.3f));
    runner.Update(0.5f, 0.5f);  // 0.3 s of delay, then 0.2 s of play
    EXPECT_NEAR(value, 0.2f, 1e-5f);
}

// The tween lasts 0.2 s, which is four ticks of 0.05 s, while Run makes twenty. The sixteen ticks
// after the end must add neither an update nor a second complete.
TEST_F(TweenScene, CallbacksFireInOrderAndCompleteOnce) {
    float value = 0.0f;
    std::vector<std::string> calls;
    int updates = 0;
    TweenSettings s = Linear(0.2f);
    s.onStart = [&] { calls.push_back("start"); };
    s.onUpdate = [&](float eased) {
        ++updates;
        // These bounds hold because the ease is linear; a curve such as OutBack passes 1 on its
        // way.
        EXPECT_GE(eased, 0.0f);
        EXPECT_LE(eased, 1.0f);
    };
    s.onComplete = [&] { calls.push_back("complete"); };
    runner.FloatTo(value, 1.0f, s);
    Run(1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
    EXPECT_EQ(updates, 4);  // three ticks inside, one landing on the end
}

TEST_F(TweenScene, UnscaledTweensRunWhileTimeIsStopped) {
    // Uses a runtime and its own scene in place of the fixture's, because the clock's time scale
    // is what is under test. Fifty frames of 0.02 s make one second, twice the length of either
    // tween.
    auto runtime = EngineTest::MakeFixedRuntime(0.02);
    TweenRunner frameRunner(runtime->GetScene());
    // The wiring the frame loop uses.
    runtime->AddEndOfUpdateHook(
        [&] { frameRunner.Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime()); });
    runtime->Clock().SetTimeScale(0.0f);

    float game = 0.0f;
    float menu = 0.0f;
    TweenSettings gameTime = Linear(0.5f);
    TweenSettings realTime = Linear(0.5f);
    realTime.bUnscaledTime = true;
    frameRunner.FloatTo(game, 1.0f, gameTime);
    frameRunner.FloatTo(menu, 1.0f, realTime);
    runtime->Run(50);  // a second of frames
    EXPECT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(menu, 1.0f);

    // The game-time tween was held, not dropped: once the scale is back at 1 it plays from where
    // it stood.
    runtime->Clock().SetTimeScale(1.0f);
    runtime->Run(50);
    EXPECT_FLOAT_EQ(game, 1.0f);
}

TEST_F(TweenScene, LoopsAndYoyo) {
    struct Case {
        const char* name;
        int loops;
        LoopMode mode;
        float at;        // seconds after start; one play is 1 s of 0 -> 10
        float expected;
        bool bActive;
    };
    // The whole seconds give the play and the fraction the place in it. Under yoyo every second
    // play runs backwards: at 7.25 s seven plays are done, the eighth runs back and has covered a
    // quarter, so 10 - 2.5 = 7.5. Rows that read past the last play expect the resting value,
    // which is 0 after an even number of yoyo plays and 10 after an odd one.
    const Case cases[] = {
        {"restart, second play", 3, LoopMode::Restart, 1.25f, 2.5f, true},
        {"restart ends at the end", 3, LoopMode::Restart, 3.5f, 10.0f, false},
        {"yoyo runs back on the second play", 2, LoopMode::Yoyo, 1.25f, 7.5f, true},
        {"yoyo of two ends at the start", 2, LoopMode::Yoyo, 2.5f, 0.0f, false},
        {"yoyo third play goes forward again", 3, LoopMode::Yoyo, 2.25f, 2.5f, true},
        {"yoyo of three ends at the end", 3, LoopMode::Yoyo, 3.5f, 10.0f, false},
        {"endless keeps going", TweenSettings::INFINITE_LOOPS, LoopMode::Yoyo, 7.25f, 7.5f, true},
        {"zero loops play once", 0, LoopMode::Restart, 1.5f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        TweenSettings s = Linear(1.0f);
        s.loops = c.loops;
        s.loopMode = c.mode;
        const TweenHandle handle = runner.FloatFromTo(value, 0.0f, 10.0f, s);
        Run(c.at);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(runner.IsActive(handle), c.bActive);
        // Rows read in mid-play, the endless one among them, still have a live tween pointing at
        // this iteration's float.
        runner.KillAll();
    }
}

TEST_F(TweenScene, KillByObjectEndsOnlyItsTweens) {
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B");
    runner.MoveTo(a->Id(), {10, 0, 0}, Space::Self, Linear(1.0f));
    runner.ScaleTo(a->Id(), {2, 2, 2}, Linear(1.0f));
    int guardedCalls = 0;
    TweenSettings guarded = Linear(1.0f);
    // A value tween has no object of its own; the guard ties it to one, so killing by that
    // object's id finds it too. That makes three for A: move, scale and this one.
    guarded.guard = a->Id();
    runner.Value(0.0f, 1.0f, [&](float) { ++guardedCalls; }, guarded);
    runner.MoveTo(b->Id(), {10, 0, 0}, Space::Self, Linear(1.0f));

    EXPECT_EQ(runner.KillTarget(a->Id()), 3);
    EXPECT_EQ(runner.ActiveCount(), 1);
    Run(0.5f);
    ExpectVec3Near(a->GetTransform().LocalPosition(), Vec3::Zero());
    ExpectVec3Near(a->GetTransform().LocalScale(), Vec3::One());
    EXPECT_EQ(guardedCalls, 0);
    ExpectVec3Near(b->GetTransform().LocalPosition(), {5, 0, 0});
}

TEST_F(TweenScene, KillByKey) {
    float value = 0.0f;
    Color tint;
    // Only the address matters here; the number stored is never read. Two tweens on different
    // floats share it, so one call can end both.
    int sharedKey = 0;
    runner.FloatTo(value, 1.0f, Linear(1.0f));
    runner.AlphaTo(tint, 0.0f, Linear(1.0f));
    TweenSettings keyed = Linear(1.0f);
    keyed.key = &sharedKey;
    float a = 0.0f;
    float b = 0.0f;
    runner.FloatTo(a, 1.0f, keyed);
    runner.FloatTo(b, 1.0f, keyed);

    EXPECT_EQ(runner.KillTarget(&value), 1);  // a pointer target is its own key
    EXPECT_EQ(runner.KillTarget(&sharedKey), 2);
    EXPECT_EQ(runner.KillTarget(&sharedKey), 0);
    Run(0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    // The alpha tween matches neither key and must go on, from 1 to halfway towards 0.
    EXPECT_NEAR(tint.a, 0.5f, 1e-4f);
}

TEST_F(TweenScene, KillWithCompleteJumpsToTheEnd) {
    float value = 0.0f;
    int completes = 0;
    TweenSettings s = Linear(1.0f);
    s.loops = 2;
    s.loopMode = LoopMode::Yoyo;
    s.onComplete = [&] { ++completes; };
    const TweenHandle handle = runner.FloatFromTo(value, 0.0f, 10.0f, s);
    Run(0.5f);
    // Completing jumps to where the full run would have ended, not to the end of the current play.
    // At this point the value is 5 on the way up, and two yoyo plays finish at 0.
    runner.Kill(handle, true);
    EXPECT_EQ(value, 0.0f);  // a yoyo of two ends where it began
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(runner.IsActive(handle));

    float plain = 0.0f;
    int plainCompletes = 0;
    TweenSettings p = Linear(1.0f);
    p.onComplete = [&] { ++plainCompletes; };
    const TweenHandle killed = runner.FloatTo(plain, 4.0f, p);
    Run(0.5f);
    // Without the second argument the value stays where the last tick left it, 4 * 0.5 = 2, and
    // onComplete is not called.
    runner.Kill(killed);
    Run(1.0f);
    EXPECT_NEAR(plain, 2.0f, 1e-4f);
    EXPECT_EQ(plainCompletes, 0);
}

TEST_F(TweenScene, DeadTargetIsNeverTouched) {
    GameObject* doomed = scene.CreateGameObject("Doomed");
    int completes = 0;
    TweenSettings s = Linear(1.0f);
    s.onComplete = [&] { ++completes; };
    // Both tweens get the same settings, so a single counter shows whether either of them
    // completed.
    const TweenHandle move = runner.MoveTo(doomed->Id(), {10, 0, 0}, Space::Self, s);
    const TweenHandle spin = runner.RotateTo(doomed->Id(), Quat::Euler(0, 90, 0), Space::World, s);
    Run(0.2f);

    scene.DestroyImmediate(doomed);
    // Likely the freed slot: a newcomer must not inherit the tweens.
    GameObject* newcomer = scene.CreateGameObject("Newcomer");
    // Longer than the full duration, so a tween that had latched on to the newcomer would have
    // carried it all the way to 10. From here on the old pointer must not be used; only the
    // handles are.
    Run(2.0f);
    EXPECT_FALSE(runner.IsActive(move));
    EXPECT_FALSE(runner.IsActive(spin));
    EXPECT_EQ(completes, 0);
    ExpectVec3Near(newcomer->GetTransform().LocalPosition(), Vec3::Zero());
    EXPECT_EQ(newcomer->GetTransform().LocalRotation(), Quat::Identity());
}

TEST_F(TweenScene, ObjectMarkedDestroyedStopsAtOnce) {
    GameObject* doomed = scene.CreateGameObject("Doomed");
    runner.MoveTo(doomed->Id(), {10, 0, 0}, Space::Self, Linear(1.0f));
    Run(0.5f);
    // The object stays in memory until the frame ends, which is why its transform can still be
    // read below. It must stay at the 5 reached before the call, though the tween had half its
    // time left.
    scene.Destroy(doomed);  // freed only at the end of the frame
    Run(0.25f);
    ExpectVec3Near(doomed->GetTransform().LocalPosition(), {5, 0, 0});
    EXPECT_EQ(runner.ActiveCount(), 0);
}

TEST_F(TweenScene, TransformTargets) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->GetTransform().SetLocalPosition({100, 0, 0});
    GameObject* child = scene.CreateGameObject("Child", parent);
    GameObject* balloon = scene.CreateGameObject("Balloon");

    // The child starts at world 100, its parent's position, so a world target of 110 means a local
    // move from 0 to 10. Halfway the local position is therefore 5.
    runner.MoveTo(child->Id(), {110, 0, 0}, Space::World, Linear(1.0f));
    runner.RotateTo(child->Id(), Quat::AngleAxis(90, Vec3::Up()), Space::Self, Linear(1.0f));
    runner.ScaleTo(balloon->Id(), {3, 3, 3}, Linear(1.0f));
    Run(0.5f);
    EXPECT_NEAR(Quat::Angle(child->GetTransform().LocalRotation(), Quat::Identity()), 45.0f, 1e-2f);
    ExpectVec3Near(balloon->GetTransform().LocalScale(), {2, 2, 2});
    ExpectVec3Near(child->GetTransform().LocalPosition(), {5, 0, 0});
    Run(0.5f);
    // World target: the parent's offset is accounted for.
    ExpectVec3Near(child->GetTransform().Position(), {110, 0, 0}, 1e-3f);
    ExpectVec3Near(child->GetTransform().LocalPosition(), {10, 0, 0}, 1e-3f);
    EXPECT_NEAR(Quat::Angle(child->GetTransform().LocalRotation(), Quat::AngleAxis(90, Vec3::Up())), 0.0f, 1e-2f);
    ExpectVec3Near(balloon->GetTransform().LocalScale(), {3, 3, 3});
}

TEST_F(TweenScene, RotationOvershootsWithBack) {
    GameObject* object = scene.CreateGameObject("Spinner");
    TweenSettings s = Linear(1.0f);
    s.ease = Ease::OutBack;
    runner.RotateTo(object->Id(), Quat::AngleAxis(90, Vec3::Up()), Space::Self, s);
    Run(0.5f);
    // OutBack at 0.5 is ~1.088: past 90 degrees.
    EXPECT_NEAR(Quat::Angle(object->GetTransform().LocalRotation(), Quat::Identity()), 97.89f, 0.1f);
}

TEST_F(TweenScene, ColourAndAlpha) {
    Color panel = Color::White();
    Color label{0.2f, 0.4f, 0.6f, 1.0f};
    runner.ColorTo(panel, Color{0, 0, 0, 0.5f}, Linear(1.0f));
    runner.AlphaTo(label, 0.0f, Linear(1.0f));
    Run(0.5f);
    // From white to black at half alpha, midway: each colour channel goes from 1 to 0.5, and alpha
    // from 1 towards 0.5 gives 0.75.
    EXPECT_NEAR(panel.r, 0.5f, 1e-4f);
    EXPECT_NEAR(panel.g, 0.5f, 1e-4f);
    EXPECT_NEAR(panel.b, 0.5f, 1e-4f);
    EXPECT_NEAR(panel.a, 0.75f, 1e-4f);
    // Compared exactly, so even a rounding change from writing the colour channels back would
    // show.
    EXPECT_EQ(label.r, 0.2f);  // alpha tweens leave the colour alone
    EXPECT_EQ(label.g, 0.4f);
    EXPECT_NEAR(label.a, 0.5f, 1e-4f);
}

TEST_F(TweenScene, CallbacksMayStartAndKillTweens) {
    float first = 0.0f;
    float second = 0.0f;
    TweenSettings chain = Linear(0.5f);
    // Starts a tween while the runner is in the middle of its own tick, so the runner must cope
    // with its set of tweens growing during the walk.
    chain.onComplete = [&] { runner.FloatTo(second, 1.0f, Linear(0.5f)); };
    runner.FloatTo(first, 1.0f, chain);
    Run(0.5f);
    EXPECT_FLOAT_EQ(first, 1.0f);
    EXPECT_EQ(second, 0.0f);  // started inside the tick: first step on the next one
    Run(0.25f);
    EXPECT_NEAR(second, 0.5f, 1e-4f);

    float self = 0.0f;
    int completes = 0;
    // Declared ahead of the callback, which captures it by reference, and filled in by FloatTo
    // below. The callback first reads it during a tick, when it already holds the real handle.
    TweenHandle handle;
    TweenSettings selfKill = Linear(1.0f);
    selfKill.onUpdate = [&](float eased) {
        if (eased > 0.2f) runner.Kill(handle);
    };
    selfKill.onComplete = [&] { ++completes; };
    handle = runner.FloatTo(self, 1.0f, selfKill);
    Run(2.0f);
    EXPECT_FALSE(runner.IsActive(handle));
    // Progress goes 0.05, 0.1, 0.15, 0.2, 0.25, and the fifth tick is the first above 0.2. The
    // value is written before onUpdate runs, so it keeps that tick's 0.25 after the kill.
    EXPECT_NEAR(self, 0.25f, 1e-4f);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenScene, StaleHandleDoesNotReachTheNextTween) {
    float a = 0.0f;
    float b = 0.0f;
    const TweenHandle old = runner.FloatTo(a, 1.0f, Linear(0.1f));
    // Twice the tween's length, so it has ended and its record is free before the next one starts.
    Run(0.2f);
    const TweenHandle fresh = runner.FloatTo(b, 1.0f, Linear(1.0f));
    // Both handles carry the same index, yet one is inactive and the other active, so a handle
    // must be matched on more than its index. Killing through the old one must leave the new tween
    // alone.
    EXPECT_EQ(fresh.index1, old.index1);  // the same record, reused
    EXPECT_FALSE(runner.IsActive(old));
    runner.Kill(old);
    EXPECT_TRUE(runner.IsActive(fresh));
}

TEST_F(TweenScene, ZeroDurationLandsOnTheFirstTick) {
    float value = 0.0f;
    int completes = 0;
    TweenSettings s = Linear(0.0f);
    // Endless loops of no length could never use up a tick, so a zero duration has to override the
    // loop count: one landing on the target, one complete, and the tween is gone.
    s.loops = TweenSettings::INFINITE_LOOPS;
    s.onComplete = [&] { ++completes; };
    runner.FloatTo(value, 3.0f, s);
    runner.Update(0.01f, 0.01f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(runner.ActiveCount(), 0);
}

// A runner limited to two records, so a third tween finds none free. The array gives each attempt
// a float of its own.
class FullTweenPool : public ::testing::Test {
protected:
    Engine::Scene scene;
    TweenRunner runner{scene, 2};
    float values[3] = {};
};

TEST_F(FullTweenPool, RefusesWithOneWarningAndRecoversWhenARecordFrees) {
    // Must be in place before the first refusal, or the warning would not be captured.
    Engine::LogCapture capture;
    EXPECT_FALSE(runner.FloatTo(values[0], 1.0f, Linear(0.1f)).IsNull());
    EXPECT_FALSE(runner.FloatTo(values[1], 1.0f, Linear(1.0f)).IsNull());
    EXPECT_TRUE(runner.FloatTo(values[2], 1.0f, Linear(1.0f)).IsNull());
    EXPECT_TRUE(runner.FloatTo(values[2], 1.0f, Linear(1.0f)).IsNull());
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "TweenRunner: every tween record is in use, tween dropped"));
    // Two tweens were refused but only one warning is logged, so a full pool does not flood the
    // log.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1);
    // 0.2 s is past the end of the 0.1 s tween but well short of the 1 s one, so exactly one
    // record frees up.
    runner.Update(0.2f, 0.2f);  // the short one ends
    EXPECT_FALSE(runner.FloatTo(values[2], 1.0f, Linear(1.0f)).IsNull());
    EXPECT_EQ(runner.ActiveCount(), 2);
}

TEST_F(TweenScene, SteadyTicksDoNotAllocate) {
    // Sized once and never grown: each tween refers to an element, and a reallocation would leave
    // those references dangling.
    std::vector<float> values(200, 0.0f);
    GameObject* object = scene.CreateGameObject("Mover");
    for (float& v : values) {
        TweenSettings s = Linear(1.0f);
        s.loops = TweenSettings::INFINITE_LOOPS;
        s.loopMode = LoopMode::Yoyo;
        s.ease = Ease::InOutElastic;
        s.onUpdate = [](float) {};
        runner.FloatTo(v, 1.0f, s);
    }
    TweenSettings endless = Linear(0.7f);
    endless.loops = TweenSettings::INFINITE_LOOPS;
    runner.MoveTo(object->Id(), {1, 2, 3}, Space::World, endless);
    runner.RotateTo(object->Id(), Quat::Euler(10, 20, 30), Space::Self, endless);
    Run(0.1f);  // first ticks read start values
    const std::uint64_t before = Engine::AllocationCounter::Count();
    // A hundred ticks, long enough for the 1 s tweens to turn round several times and the 0.7 s
    // ones to restart about seven times, so loop ends are counted along with ordinary ticks.
    Run(5.0f);
    EXPECT_EQ(Engine::AllocationCounter::Count(), before);
    // 200 floats plus the move and the rotation; none may have ended or been dropped, or the
    // allocation check would have covered less work.
    EXPECT_EQ(runner.ActiveCount(), 202);
}

TEST_F(TweenScene, AVectorTweenBlendsAllThreeValuesAndStartsWithoutAnAllocation) {
    // -99 lies outside every component's range, so a setter called during the delay would show at
    // once.
    Vec3 seen{-99, -99, -99};
    int calls = 0;
    TweenSettings s = Linear(1.0f, 0.2f);
    const std::uint64_t before = Engine::AllocationCounter::Count();
    // Two references: the setter fits std::function's own buffer.
    const TweenHandle handle = runner.Vector({0, 10, -4}, {4, -10, 8}, [&seen, &calls](const Vec3& v) {
        seen = v;
        ++calls;
    }, std::move(s));
    EXPECT_EQ(Engine::AllocationCounter::Count(), before);
    ASSERT_FALSE(handle.IsNull());

    struct Case {
        const char* name;
        float advance;   // seconds run before the check
        Vec3 expected;
        bool bActive;
    };
    // The advances add up, since one tween runs through all the rows. After 0.1 + 0.35 = 0.45 s,
    // less the 0.2 s delay, a quarter has played: x is 4 * 0.25 = 1, y is 10 - 20 * 0.25 = 5, z is
    // -4 + 12 * 0.25 = -1. The rows depend on their order.
    const Case cases[] = {
        {"still in its delay", 0.1f, {-99, -99, -99}, true},
        {"a quarter of the way", 0.35f, {1, 5, -1}, true},
        {"three quarters", 0.5f, {3, -5, 5}, true},
        {"at the end", 0.25f, {4, -10, 8}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(c.advance);
        ExpectVec3Near(seen, c.expected, 1e-3f);
        EXPECT_EQ(runner.IsActive(handle), c.bActive);
    }
    const int callsAtEnd = calls;
    Run(0.5f);
    EXPECT_EQ(calls, callsAtEnd) << "an ended tween calls its setter no more";
}

/*
 * Runs coroutine routines through the engine's scheduler and checks on which frame each wait
 * resumes, what stops a routine and when its memory is freed or reused. A routine's body runs up
 * to its first wait inside StartRoutine, and later steps happen as the tests run frames. Runner's
 * routines write each step with its frame number to a journal, while counters held by pointer show
 * resumes and live locals. The last two tests count allocations to prove that dropped coroutine
 * frames are kept for reuse.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/EngineTestKit.h"

using namespace EngineTest;
using Engine::GameObject;
using Engine::Routine;
using Engine::RoutineHandle;
using Strings = std::vector<std::string>;

namespace {
// Runs the routines the tests give it; writes steps with the frame number.
class Runner : public Engine::Component {
public:
    explicit Runner(Journal& journal) : mJournal(journal) {}

    // The frame count is 0 until the first RunFrame, so steps marked @0 ran inside StartRoutine
    // itself.
    void Note(const std::string& step) { mJournal.Add(step + "@" + std::to_string(Engine::Time::FrameCount())); }

    Routine Frames(int count) {
        Note("frames.begin");
        for (int i = 0; i < count; ++i) {
            co_await Engine::NextFrame();
            Note("frames.tick");
        }
    }
    Routine Seconds(double seconds) {
        co_await Engine::WaitForSeconds(seconds);
        Note("seconds.done");
    }
    Routine RealSeconds(double seconds) {
        co_await Engine::WaitForSecondsRealtime(seconds);
        Note("real.done");
    }
    // The flag is held by reference across the wait, so the caller's variable must outlive the
    // routine; a temporary would dangle after the first suspension.
    Routine Until(const bool& bFlag) {
        co_await Engine::WaitUntil([&bFlag] { return bFlag; });
        Note("until.done");
    }
    Routine EndOfFrameTwice() {
        co_await Engine::EndOfFrame();
        Note("eof.1");
        co_await Engine::EndOfFrame();
        Note("eof.2");
    }
    Routine Child() {
        Note("child.begin");
        co_await Engine::NextFrame();
        Note("child.end");
    }
    Routine Parent() {
        Note("parent.begin");
        // Awaiting a routine starts it at once and holds the parent until it ends, so both write
        // their steps under one handle.
        co_await Child();
        Note("parent.after-child");
        co_await Child();
        Note("parent.end");
    }
    Routine Forever(int* counter) {
        for (;;) {
            // Counts before waiting, so starting the routine already adds one and each resume adds
            // one more.
            ++*counter;
            co_await Engine::NextFrame();
        }
    }
    Routine Throws() {
        // Waiting first makes the exception arise on a resume during a frame instead of inside
        // StartRoutine.
        co_await Engine::NextFrame();
        throw std::runtime_error("ice");
    }

private:
    Journal& mJournal;
};

// Counts live instances. Held as a local in a coroutine, its destructor shows the moment the
// coroutine's frame is destroyed, even when the body never runs to its end.
struct Tracked {
    int* alive;
    explicit Tracked(int* a) : alive(a) { ++*alive; }
    ~Tracked() { --*alive; }
};
// A frame size of its own, so no other test's frames wait in its list.
Routine WideForever(int* ticks) {
    // The loop touches the array again after each wait, so it must live in the coroutine frame and
    // makes that frame large; volatile keeps the compiler from dropping it.
    volatile char pad[1800] = {};
    for (;;) {
        ++*ticks;
        pad[0] = static_cast<char>(pad[0] + 1);
        co_await Engine::NextFrame{};
    }
}

Routine HoldsTracked(int* alive) {
    Tracked t(alive);
    for (;;) co_await Engine::NextFrame();
}
// Has a Tracked of its own besides the one in the awaited routine, so a count of 2 means both
// links of the chain are alive.
Routine NestedHoldsTracked(int* alive) {
    Tracked t(alive);
    co_await HoldsTracked(alive);
}
} // namespace

class RoutineRun : public ::testing::Test {
protected:
    void SetUp() override { mRunner = mScene.CreateGameObject("Runner")->AddComponent<Runner>(mJournal); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) mRuntime->RunFrame();
    }
    Journal mJournal;
    // Each frame advances time by 0.1 seconds, from which the expected frame numbers are worked
    // out. The journal comes first so that it outlives the components writing to it.
    std::unique_ptr<Engine::Runtime> mRuntime = MakeFixedRuntime(0.1);
    Engine::Scene& mScene = mRuntime->GetScene();
    Runner* mRunner = nullptr;
};

TEST_F(RoutineRun, StartsSynchronouslyAndResumesOncePerFrame) {
    mRunner->StartRoutine(mRunner->Frames(2));
    EXPECT_EQ(mJournal.entries, (Strings{"frames.begin@0"}));
    // One frame more than the routine has waits: the third must add nothing.
    Frames(3);
    EXPECT_EQ(mJournal.entries, (Strings{"frames.begin@0", "frames.tick@1", "frames.tick@2"}));
}

TEST_F(RoutineRun, EachWaitResumesWhenItShould) {
    bool bFlag = false;
    // With steps of 0.1, a wait of 0.25 is passed at 0.3, in frame 3, and the real-time wait of
    // 0.45 at 0.5, in frame 5. The flag is set after frame 2, so its waiter also resumes in frame
    // 3, after the one started earlier.
    mRunner->StartRoutine(mRunner->Seconds(0.25));
    mRunner->StartRoutine(mRunner->RealSeconds(0.45));
    mRunner->StartRoutine(mRunner->Until(bFlag));
    Frames(2);
    bFlag = true;
    Frames(3);
    EXPECT_EQ(mJournal.entries, (Strings{"seconds.done@3", "until.done@3", "real.done@5"}));
}

TEST_F(RoutineRun, GameTimeWaitsStandStillWhilePausedRealTimeOnesDoNot) {
    mRunner->StartRoutine(mRunner->Seconds(0.15));
    mRunner->StartRoutine(mRunner->RealSeconds(0.15));
    // At scale zero, game time stands at 0 through five frames while real time passes 0.15 in
    // frame 2. Once the scale is back, frames 6 and 7 bring game time to 0.2, so the game-time
    // wait ends at 7.
    mRuntime->Clock().SetTimeScale(0.0f);
    Frames(5);
    EXPECT_EQ(mJournal.entries, (Strings{"real.done@2"}));
    mRuntime->Clock().SetTimeScale(1.0f);
    Frames(2);
    EXPECT_EQ(mJournal.entries, (Strings{"real.done@2", "seconds.done@7"}));
}

TEST_F(RoutineRun, EndOfFrameWaitsForTheEndOfThisFrameThenTheNext) {
    struct Drawn : Engine::Component {
        Journal& journal;
        explicit Drawn(Journal& j) : journal(j) { SetTicks(Engine::Tick::LateUpdate); }
        void LateUpdate() override { journal.Add("late@" + std::to_string(Engine::Time::FrameCount())); }
    };
    mScene.CreateGameObject("Late")->AddComponent<Drawn>(mJournal);
    mRunner->StartRoutine(mRunner->EndOfFrameTwice());
    Frames(2);
    // The second wait begins during frame 1's end-of-frame pass and must not be served by that
    // same pass, so eof.2 comes a frame later.
    EXPECT_EQ(mJournal.entries, (Strings{"late@1", "eof.1@1", "late@2", "eof.2@2"}));
}

TEST_F(RoutineRun, SubRoutinesRunInsideTheirParent) {
    RoutineHandle h = mRunner->StartRoutine(mRunner->Parent());
    EXPECT_TRUE(mRunner->IsRoutineRunning(h));
    Frames(3);
    // When a child ends, the parent goes on in the same frame and even begins the next child
    // there; handing over costs no extra frame.
    EXPECT_EQ(mJournal.entries, (Strings{"parent.begin@0", "child.begin@0", "child.end@1", "parent.after-child@1",
                                         "child.begin@1", "child.end@2", "parent.end@2"}));
    EXPECT_FALSE(mRunner->IsRoutineRunning(h));
}

TEST_F(RoutineRun, StoppingFreesTheFramesOfTheWholeChain) {
    int alive = 0;
    RoutineHandle h = mRunner->StartRoutine(NestedHoldsTracked(&alive));
    Frames(2);
    EXPECT_EQ(alive, 2);
    mRunner->StopRoutine(h);
    // Checked without running another frame: stopping destroys the parent's and the child's locals
    // immediately.
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(mRunner->IsRoutineRunning(h));
    EXPECT_EQ(mRuntime->Routines().RunningCount(), 0);
    mRunner->StopRoutine(h); // stale handle: nothing happens
}

TEST_F(RoutineRun, RoutinesStopWithTheirOwnerAndOnDeactivationButNotOnDisable) {
    int counter = 0;
    int alive = 0;
    mRunner->StartRoutine(mRunner->Forever(&counter));
    mRunner->StartRoutine(HoldsTracked(&alive));
    Frames(1);
    // One count from the start and one from the first frame.
    EXPECT_EQ(counter, 2);
    mRunner->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(counter, 3) << "a disabled component's routines keep running";
    mRunner->gameObject()->SetActive(false);
    // Deactivating destroys the coroutine frames at once, not at the next routine pass.
    EXPECT_EQ(alive, 0);
    mRunner->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(counter, 3) << "deactivation stopped them for good";
}

TEST_F(RoutineRun, ADestroyedOwnersRoutineNeverResumes) {
    int counter = 0;
    mRunner->StartRoutine(mRunner->Forever(&counter));
    EXPECT_EQ(counter, 1);
    mScene.Destroy(mRunner->gameObject());
    Frames(3);
    EXPECT_EQ(counter, 1) << "marked in this frame: its routine pass already skips it";
    EXPECT_EQ(mRuntime->Routines().RunningCount(), 0);
}

TEST_F(RoutineRun, StartingOnAnInactiveObjectIsRefused) {
    Engine::LogCapture capture;
    mRunner->gameObject()->SetActive(false);
    int counter = 0;
    // Calling Forever only creates the suspended routine. Because the start is refused, its body
    // never runs and the counter stays at 0.
    RoutineHandle h = mRunner->StartRoutine(mRunner->Forever(&counter));
    EXPECT_TRUE(h.IsNull());
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error,
                                 "Routine couldn't be started because the game object is inactive: Runner"));
}

TEST_F(RoutineRun, ARoutineMayStopItselfAndItsSiblings) {
    struct SelfStopper : Engine::Component {
        RoutineHandle self;
        int after = 0;
        Routine Run() {
            co_await Engine::NextFrame();
            // Stopping from within cannot cut off the code that is running, so the first increment
            // still happens. The routine is gone by the next wait, which leaves after at 1.
            StopAllRoutines();
            ++after; // runs on to the next wait, then is gone
            co_await Engine::NextFrame();
            ++after;
        }
    };
    auto* s = mScene.CreateGameObject("S")->AddComponent<SelfStopper>();
    s->self = s->StartRoutine(s->Run());
    Frames(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_FALSE(s->IsRoutineRunning(s->self));
}

TEST_F(RoutineRun, AThrowingRoutineIsLoggedAndEnds) {
    Engine::LogCapture capture;
    RoutineHandle h = mRunner->StartRoutine(mRunner->Throws());
    // The throw comes in the first frame; the second shows that the runtime carries on afterwards.
    Frames(2);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "Routine stopped by an exception: ice"));
    EXPECT_FALSE(mRunner->IsRoutineRunning(h));
}

TEST_F(RoutineRun, StartedInsideUpdateWaitsForTheNextFrame) {
    struct Starter : Engine::Component {
        Runner* runner;
        explicit Starter(Runner* r) : runner(r) { SetTicks(Engine::Tick::Update); }
        void Update() override {
            // The body begins within Update of frame 2, but its wait for the next frame is not met
            // later in that frame, so the tick comes at 3.
            if (Engine::Time::FrameCount() == 2) runner->StartRoutine(runner->Frames(1));
        }
    };
    mScene.CreateGameObject("Starter")->AddComponent<Starter>(mRunner);
    Frames(3);
    EXPECT_EQ(mJournal.entries, (Strings{"frames.begin@2", "frames.tick@3"}));
}

TEST_F(RoutineRun, ManyRoutinesAtOnceStartWithoutAnAllocationOnceTheirFramesWereMade) {
    // A pickup's or a burst's routine, made and dropped at load: its frame is kept.
    constexpr int COUNT = 100;
    int ticks = 0;
    {
        std::vector<Routine> spares;
        // Holding all the routines at once forces a separate frame for each. Made and dropped one
        // by one, they could all share a single frame, and the later starts would have to
        // allocate.
        for (int i = 0; i < COUNT; ++i) spares.push_back(mRunner->Forever(&ticks));
    }
    EXPECT_EQ(ticks, 0) << "an unstarted routine runs nothing";
    // Read after the vector is gone, so its own growth is not part of the comparison.
    const std::uint64_t before = Engine::AllocationCounter::Count();
    for (int i = 0; i < COUNT; ++i) mRunner->StartRoutine(mRunner->Forever(&ticks));
    EXPECT_EQ(Engine::AllocationCounter::Count(), before) << "neither frames nor scheduler slots were made";
    EXPECT_EQ(mRuntime->Routines().RunningCount(), COUNT);
    EXPECT_EQ(ticks, COUNT);
    Frames(1);
    EXPECT_EQ(ticks, 2 * COUNT) << "every one of them runs";
    mRunner->StopAllRoutines();
    Frames(1);
    EXPECT_EQ(mRuntime->Routines().RunningCount(), 0);
}

TEST_F(RoutineRun, FramesStockedOneAtATimeUnderFreshFramesAddUpForRoutinesStartedTogether) {
    // Each object stocks its frame at its own load, alone: without fresh frames every
    // one would take back the frame the one before it had just dropped.
    constexpr int COUNT = 40;
    int ticks = 0;
    for (int i = 0; i < COUNT; ++i) {
        // While this object lives, a new routine gets a newly made frame instead of one from the
        // stock. It is declared before the spare, so it is in force when the spare is created, and
        // each pass leaves one more frame behind: 40 after the loop.
        Routine::FreshFrames fresh;
        Routine spare = WideForever(&ticks);
    }
    const std::uint64_t before = Engine::AllocationCounter::Count();
    // No FreshFrames object is alive here, so the routines draw on the stock, and all 40 are held
    // at the same time.
    for (int i = 0; i < COUNT; ++i) mRunner->StartRoutine(WideForever(&ticks));
    EXPECT_EQ(Engine::AllocationCounter::Count(), before) << "the stock held a frame for each";
    // The spares were never started and added nothing, so the count comes from the 40 started
    // routines alone.
    EXPECT_EQ(ticks, COUNT);
    mRunner->StopAllRoutines();
    Frames(1);
}

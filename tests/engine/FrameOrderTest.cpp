/*
 * Pins the order of phases inside a frame, the way a run ends, and the counting of heap
 * allocations. Host, components, routines and hooks write to one shared journal, and the order of
 * its entries is compared with the expected list. The allocation tests compare the counter before
 * and after a known number of allocations, and the last one uses it to show that a settled scene
 * runs its frames without touching the heap.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/host/Host.h"
#include "engine/EngineTestKit.h"

using namespace EngineTest;
using Strings = std::vector<std::string>;

namespace {
// Marks where the runtime calls the host, so event polling and presenting appear in the journal
// among the component calls.
class RecordingHost : public Engine::Host {
public:
    explicit RecordingHost(Journal& journal) : mJournal(journal) {}
    void PollEvents(Engine::Runtime&) override { mJournal.Add("events"); }
    void Present() override { mJournal.Add("present"); }
    bool IsHeadless() const override { return true; }

private:
    Journal& mJournal;
};

// Keeps its own reference to the journal because the one in Recorder is private. Both refer to the
// same object, so calls and routines end up in one sequence.
class PhaseRecorder : public Recorder {
public:
    PhaseRecorder(Journal& journal) : Recorder(journal, "c"), mJournal(journal) {}
    void Start() override {
        // The override would otherwise hide the base version, and the Start entry would be missing
        // from the journal.
        Recorder::Start();
        StartRoutine(Frames());
        StartRoutine(Ends());
    }
    Engine::Routine Frames() {
        for (;;) {
            // The wait comes before the write, so an entry marks the moment the routine is
            // resumed, not the moment it is started.
            co_await Engine::NextFrame();
            mJournal.Add("routine");
        }
    }
    Engine::Routine Ends() {
        for (;;) {
            co_await Engine::EndOfFrame();
            mJournal.Add("end-of-frame routine");
        }
    }

private:
    Journal& mJournal;
};

class Doomed : public Engine::Component {
public:
    explicit Doomed(Journal& journal) : mJournal(journal) {}
    void OnDestroy() override { mJournal.Add("destroyed"); }

private:
    Journal& mJournal;
};
} // namespace

TEST(FrameOrder, PhasesRunInTheEnginesOrder) {
    // Journal and host are declared before the runtime and so outlive it; OnDisable and OnDestroy
    // may still write while the runtime is torn down.
    Journal journal;
    RecordingHost host(journal);
    Engine::Runtime runtime(&host);
    // 0.04 s holds two steps of 0.02 s, so FixedUpdate and the physics hook must alternate and not
    // run in two blocks. The hook writes its delta in milliseconds, hence "physics 20".
    runtime.Clock().SetFixedFrameDelta(0.04); // two physics steps per frame
    runtime.AddFixedStepHook([&journal](float dt) { journal.Add("physics " + std::to_string(static_cast<int>(dt * 1000))); });
    runtime.AddEndOfUpdateHook([&journal] { journal.Add("end-of-update hook"); });
    runtime.AddEndOfFrameHook([&journal] { journal.Add("end-of-frame hook"); });
    runtime.GetScene().CreateGameObject("C")->AddComponent<PhaseRecorder>(journal);
    runtime.RunFrame(); // Start; routines begin waiting
    journal.Clear();

    Engine::GameObject* doomed = runtime.GetScene().CreateGameObject("D");
    doomed->AddComponent<Doomed>(journal);
    // Marked before the frame begins, yet "destroyed" is expected near its end, after the
    // end-of-frame routines and before the end-of-frame hook.
    runtime.GetScene().Destroy(doomed);
    runtime.RunFrame();
    EXPECT_EQ(journal.entries,
              (Strings{"events", "c.FixedUpdate", "physics 20", "c.FixedUpdate", "physics 20", "c.Update", "routine",
                       "c.LateUpdate", "end-of-update hook", "present", "end-of-frame routine", "destroyed",
                       "end-of-frame hook"}));
}

TEST(FrameOrder, RunStopsOnQuitRequestAndHooksCanBeRemoved) {
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(0.02);
    int calls = 0;
    int hook = 0;
    // The hook asks to quit in its third call, so Run returns 3 frames out of the 10 allowed.
    hook = runtime.AddEndOfFrameHook([&] {
        if (++calls == 3) runtime.RequestQuit();
    });
    EXPECT_EQ(runtime.Run(10), 3);
    EXPECT_TRUE(runtime.IsQuitRequested());
    runtime.RemoveHook(hook);
    // RunFrame still runs a frame after the quit request. The removed hook stays at 3 calls, while
    // the logic times now hold 4 frames.
    runtime.RunFrame();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(runtime.LogicTimes().Count(), 4u);
}

// Covers four forms: single object, array, over-aligned type and nothrow. The alignment of 64 is
// there to select the aligned operator new, which is a separate overload from the plain one.
TEST(AllocationCounter, CountsEveryKindOfNew) {
    struct alignas(64) Wide {
        char bytes[64];
    };
    // Stored through a volatile sink so the compiler cannot drop the pairs.
    static void* volatile sink = nullptr;
    std::uint64_t before = Engine::AllocationCounter::Count();
    int* one = new int(1);
    sink = one;
    delete static_cast<int*>(sink);
    char* many = new char[16];
    sink = many;
    delete[] static_cast<char*>(sink);
    Wide* wide = new Wide;
    sink = wide;
    delete static_cast<Wide*>(sink);
    int* quiet = new (std::nothrow) int(2);
    sink = quiet;
    delete static_cast<int*>(sink);
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 4u);
}

TEST(AllocationCounter, AThreadThatIsIgnoredLeavesTheCountAlone) {
    // The worker allocates many times; only the main thread's one allocation counts.
    static void* volatile sink = nullptr;
    const std::uint64_t before = Engine::AllocationCounter::Count();
    std::thread worker([] {
        Engine::AllocationCounter::IgnoreThisThread();
        // Each round allocates twice, once for the vector object and once for its 100 ints, so
        // about 100 allocations would show up if the thread were counted.
        for (int i = 0; i < 50; ++i) {
            std::vector<int>* v = new std::vector<int>(100, i);
            sink = v;
            delete static_cast<std::vector<int>*>(sink);
        }
    });
    worker.join();
    // Taken after the join, when the worker can no longer allocate, so the difference further down
    // belongs to this thread.
    const std::uint64_t afterWorker = Engine::AllocationCounter::Count();
    int* one = new int(1);
    sink = one;
    delete static_cast<int*>(sink);
    // std::thread's own start-up state is allocated by this thread before the worker runs.
    EXPECT_LE(afterWorker - before, 2u);
    EXPECT_EQ(Engine::AllocationCounter::Count() - afterWorker, 1u) << "other threads are still counted";
}

TEST(AllocationCounter, AnIgnoredScopeLeavesTheCountAloneAndEndsWithItsScope) {
    static void* volatile sink = nullptr;
    auto allocate = [] {
        int* p = new int(3);
        sink = p;
        delete static_cast<int*>(sink);
    };
    const std::uint64_t before = Engine::AllocationCounter::Count();
    {
        // Scopes nest. With a plain on/off switch the end of the inner scope would resume
        // counting, and the third allocation would be seen.
        Engine::AllocationCounter::Ignored outer;
        allocate();
        {
            Engine::AllocationCounter::Ignored inner;
            allocate();
        }
        allocate(); // the inner scope's end must not switch counting back on
    }
    EXPECT_EQ(Engine::AllocationCounter::Count(), before);
    allocate();
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 1u) << "counting resumes after the scope";
}

TEST(AllocationCounter, SteadyIdleFramesAllocateNothing) {
    struct Spinner : Engine::Component {
        float angle = 0.0f;
        Spinner() { SetTicks(Engine::Tick::Update | Engine::Tick::FixedUpdate); }
        void Update() override { transform().Rotate({0, angle, 0}); }
        void FixedUpdate() override { angle += 0.1f; }
        Engine::Routine Blink() {
            for (;;) {
                co_await Engine::WaitForSeconds(0.05);
                co_await Engine::EndOfFrame();
            }
        }
    };
    // Declared ahead of the runtime, because the recorders hold a reference to it and write once
    // more when the scene is torn down.
    Journal journal; // written at creation and teardown only, outside the measured frames
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
    Engine::Scene& scene = runtime.GetScene();
    for (int i = 0; i < 300; ++i) {
        // Each third object becomes a root and the next two become its children, giving 100 roots
        // with two children each. Object 0 takes the null branch, so Roots().back() is not asked
        // of an empty list.
        Engine::GameObject* o = scene.CreateGameObject("Object", i % 3 ? scene.Roots().back() : nullptr);
        if (i % 2) o->AddComponent<Recorder>(journal, "idle", Engine::Tick::None);
        // Multiples of ten are even, so the 30 spinners and the 150 idle recorders sit on
        // different objects.
        if (i % 10 == 0) o->AddComponent<Spinner>()->StartRoutine(o->GetComponent<Spinner>()->Blink());
    }
    // Five frames of 1/60 s last about 0.083 s, long enough for the first 0.05 s wait to run out
    // before the baseline is taken.
    runtime.Run(5); // Starts and first waits happen here
    std::uint64_t before = Engine::AllocationCounter::Count();
    // Half a second of frames, in which the 0.05 s waits expire and are renewed many times, so the
    // cost of resuming routines is measured too.
    runtime.Run(30);
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 0u);
    EXPECT_EQ(runtime.LastFrameAllocations(), 0u);
}

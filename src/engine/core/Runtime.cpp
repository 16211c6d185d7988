/*
 * Drives a scene, its physics world, its routines and its clock through one fixed sequence per
 * frame, and makes that clock and scene the current ones. Hooks sit in three lists that share one
 * id counter; removal only marks an entry, and RunFrame erases marked entries after the frame's
 * last hook pass. Suspend, Resume and Shutdown become application events for the scene, with flags
 * that swallow repeats.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/AllocationCounter.h"
#include "engine/host/Host.h"
#include "engine/time/ClockSource.h"
#include "engine/time/Time.h"

namespace Engine {

Runtime::Runtime(Host* host, ClockSource* source) : mHost(host), mClock(source), mRoutines(mClock) {
    mScene.SetRoutineScheduler(&mRoutines);
    mScene.SetPhysicsWorld(&mPhysics);
    Time::Bind(&mClock);
    Scene::SetCurrent(&mScene);
    mFixedStepHooks.reserve(4);
    mEndOfUpdateHooks.reserve(8);
    mEndOfFrameHooks.reserve(8);
}

// Quit goes out while the scene, physics and routines are all still alive; the members die only
// after this body. The bindings are cleared only if they still point here, so a runtime created
// later keeps its own.
Runtime::~Runtime() {
    Shutdown();
    mPhysics.BeginShutdown(); // the scene's teardown tells nobody about lost contacts
    if (Time::Bound() == &mClock) Time::Bind(nullptr);
    if (Scene::Current() == &mScene) Scene::SetCurrent(nullptr);
}

template <class F>
void Runtime::CallHooks(std::vector<Hook<F>>& hooks, float dt) {
    // Index loop: a hook may add hooks (they run from the next call).
    std::size_t count = hooks.size();
    for (std::size_t i = 0; i < count && i < hooks.size(); ++i) {
        if (hooks[i].bRemoved || !hooks[i].fn) continue;
        if constexpr (std::is_same_v<F, StepHook>)
            hooks[i].fn(dt);
        else
            hooks[i].fn();
    }
}

void Runtime::RunFrame() {
    std::uint64_t allocationsBefore = AllocationCounter::Count();
    ClockSource& source = mClock.Source();
    double frameStart = source.Now();
    mClock.BeginFrame();

    if (mHost) mHost->PollEvents(*this);

    mScene.RunStarts(); // so nothing gets a FixedUpdate before its Start
    // May be 0, in which case this frame has no FixedUpdate, physics step or fixed-step hook.
    int steps = mClock.FixedStepsThisFrame();
    for (int i = 0; i < steps; ++i) {
        mClock.EnterFixedStep();
        mScene.RunFixedUpdate();
        mPhysics.Step(mClock.FixedDeltaTime());
        mPhysics.DeliverEvents();
        CallHooks(mFixedStepHooks, mClock.FixedDeltaTime());
    }
    mClock.LeaveFixedSteps();

    mScene.RunUpdate();
    mRoutines.ResumeFramePass();
    mScene.RunLateUpdate();
    CallHooks(mEndOfUpdateHooks);
    mLogicTimes.Add(static_cast<float>(source.Now() - frameStart));

    if (mHost) mHost->Present();
    mRoutines.ResumeEndOfFramePass();
    // Comes after drawing and the end-of-frame routines, so an object destroyed in Update still
    // exists for both.
    mScene.FlushDestroyed();
    CallHooks(mEndOfFrameHooks);

    // Removed hooks leave empty slots; tidy them outside the calls.
    auto empty = [](const auto& h) { return h.bRemoved || !h.fn; };
    std::erase_if(mFixedStepHooks, empty);
    std::erase_if(mEndOfUpdateHooks, empty);
    std::erase_if(mEndOfFrameHooks, empty);

    mLastFrameAllocations = AllocationCounter::Count() - allocationsBefore;
    mFrameTimes.Add(static_cast<float>(source.Now() - frameStart));

    int target = mClock.TargetFrameRate();
    // With a target of 60 and 10 ms already spent, 1/60 - 0.010 leaves about 6.7 ms to sleep. A
    // frame that overran does not sleep, and the lost time is not carried over.
    if (target > 0 && !mClock.FixedFrameDelta()) {
        double remaining = 1.0 / target - (source.Now() - frameStart);
        if (remaining > 0.0) source.SleepFor(remaining);
    }
}

// The quit flag is read between frames only, so the frame that requests the quit still runs to its
// end.
int Runtime::Run(int maxFrames) {
    int frames = 0;
    while (!mbQuitRequested && (maxFrames < 0 || frames < maxFrames)) {
        RunFrame();
        ++frames;
    }
    return frames;
}

// The flag is set before sending, so a handler that calls Shutdown again returns at once.
void Runtime::Shutdown() {
    if (mbQuitSent) return;
    mbQuitSent = true;
    mScene.SendApplicationQuit();
}

void Runtime::Suspend() {
    if (mbSuspended) return;
    mbSuspended = true;
    mScene.SendApplicationPause(true);
}

void Runtime::Resume() {
    if (!mbSuspended) return;
    mbSuspended = false;
    mScene.SendApplicationPause(false);
}

int Runtime::AddFixedStepHook(StepHook hook) {
    mFixedStepHooks.push_back({mNextHookId, std::move(hook)});
    return mNextHookId++;
}

int Runtime::AddEndOfUpdateHook(FrameHook hook) {
    mEndOfUpdateHooks.push_back({mNextHookId, std::move(hook)});
    return mNextHookId++;
}

int Runtime::AddEndOfFrameHook(FrameHook hook) {
    mEndOfFrameHooks.push_back({mNextHookId, std::move(hook)});
    return mNextHookId++;
}

// Ids are unique across the three lists, so at most one entry matches; an unknown id does nothing.
void Runtime::RemoveHook(int id) {
    // Marked, not erased: this may run inside a hook call.
    for (auto& h : mFixedStepHooks)
        if (h.id == id) h.bRemoved = true;
    for (auto& h : mEndOfUpdateHooks)
        if (h.id == id) h.bRemoved = true;
    for (auto& h : mEndOfFrameHooks)
        if (h.id == id) h.bRemoved = true;
}

} // namespace Engine

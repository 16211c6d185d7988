// The frame loop: owns the scene, the frame clock and the routine scheduler and
// runs one frame in the engine's fixed order. The program makes one (AppMain's
// host), tests make one per case.
//
// One frame, in this order and nowhere else:
//   1. host events (Host::PollEvents)
//   2. physics steps at the fixed delta, each: FixedUpdate, the physics world's step (moved
//      colliders synced first), its trigger and collision events, then the fixed-step hooks
//   3. Start for new components, then Update
//   4. routines (next-frame, timed and condition waits)
//   5. LateUpdate
//   6. end-of-update hooks
//   7. drawing (Host::Present)
//   8. end-of-frame routines
//   9. deferred destruction
//  10. end-of-frame hooks (e.g. preference flush)
//  then, with a target frame rate in real-time mode, sleep out the rest of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/FrameTimeRing.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routines/RoutineScheduler.h"
#include "engine/time/FrameClock.h"

namespace Engine {

class ClockSource;
class Host;

class Runtime {
public:
    using StepHook = std::function<void(float fixedDeltaSeconds)>;
    using FrameHook = std::function<void()>;

    // Null host means no events and no drawing; null source means the wall clock.
    // Binds Engine::Time and Scene::Current to this runtime.
    explicit Runtime(Host* host = nullptr, ClockSource* source = nullptr);
    // Sends OnApplicationQuit (if Shutdown did not), then frees the scene.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- running ----
    void RunFrame();
    // Runs frames until RequestQuit, or maxFrames (negative: no limit). Returns frames run.
    int Run(int maxFrames = -1);
    void RequestQuit() { mbQuitRequested = true; }
    bool IsQuitRequested() const { return mbQuitRequested; }
    // OnApplicationQuit to every active component, once.
    void Shutdown();
    // The app went to the background / came back: OnApplicationPause(true/false).
    void Suspend();
    void Resume();
    bool IsSuspended() const { return mbSuspended; }

    // ---- hooks (ids for removal; call order is registration order) ----
    int AddFixedStepHook(StepHook hook);
    int AddEndOfUpdateHook(FrameHook hook);
    int AddEndOfFrameHook(FrameHook hook);
    void RemoveHook(int id);

    // ---- parts ----
    Scene& GetScene() { return mScene; }
    PhysicsWorld& Physics() { return mPhysics; }
    FrameClock& Clock() { return mClock; }
    RoutineScheduler& Routines() { return mRoutines; }
    Host* GetHost() const { return mHost; }
    void SetHost(Host* host) { mHost = host; }

    // ---- statistics ----
    // Seconds of the logic part (events through end-of-update hooks) of recent frames.
    const FrameTimeRing& LogicTimes() const { return mLogicTimes; }
    // Seconds of whole recent frames: input, logic, drawing and the buffer swap,
    // without the frame-rate cap's sleep.
    const FrameTimeRing& FrameTimes() const { return mFrameTimes; }
    // Heap allocations during the last frame.
    std::uint64_t LastFrameAllocations() const { return mLastFrameAllocations; }

private:
    template <class F>
    struct Hook {
        int id;
        F fn;
        bool bRemoved = false; // kept until the frame's tidy-up: it may be the one running
    };
    template <class F>
    static void CallHooks(std::vector<Hook<F>>& hooks, float dt = 0.0f);

    Host* mHost;                 // not owned; null means none
    FrameClock mClock;
    RoutineScheduler mRoutines;  // before mScene: the scene stops routines as it dies
    PhysicsWorld mPhysics;       // before mScene: colliders leave it as the scene dies
    Scene mScene;
    std::vector<Hook<StepHook>> mFixedStepHooks;
    std::vector<Hook<FrameHook>> mEndOfUpdateHooks;
    std::vector<Hook<FrameHook>> mEndOfFrameHooks;
    FrameTimeRing mLogicTimes;
    FrameTimeRing mFrameTimes;
    std::uint64_t mLastFrameAllocations = 0;
    int mNextHookId = 1;
    bool mbQuitRequested = false;
    bool mbQuitSent = false;
    bool mbSuspended = false;
};

} // namespace Engine

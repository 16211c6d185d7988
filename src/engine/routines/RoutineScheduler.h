// Runs routines: starts them, resumes them once per frame (after Update, and
// end-of-frame waiters after drawing) and stops them. Owned by Engine::Runtime;
// components reach it through their scene.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"

namespace Engine {

class FrameClock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock);
    ~RoutineScheduler(); // destroys every remaining coroutine frame
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // ---- frame passes (called by the frame loop) ----
    void ResumeFramePass();      // next-frame, timed and condition waits
    void ResumeEndOfFramePass(); // end-of-frame waits

    // ---- operations ----
    // Runs the routine at once up to its first wait. The handle is null when the
    // routine was empty; it reports not running when the routine already ended.
    RoutineHandle Start(Routine routine, Component* owner);
    void Stop(RoutineHandle handle);
    void StopAllFor(const Component* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const { return mRunningCount; }

    // Waits call this (through RoutineDetail::Suspend).
    void RecordWait(RoutineState& state, RoutineWait wait, double seconds, const std::function<bool()>* predicate);

private:
    void Step(RoutineState& state);
    void Finish(RoutineState& state);
    void RequestStop(RoutineState& state);
    bool IsDue(const RoutineState& state) const;

    static constexpr std::uint32_t RESERVED_SLOTS = 128; // routines at once before a start allocates

    const FrameClock& mClock;
    std::vector<std::unique_ptr<RoutineState>> mStates; // slots, reused; pointers stay put
    std::vector<std::uint32_t> mFreeSlots;
    long long mEndOfFrameSerial = 0; // counts end-of-frame passes
    int mRunningCount = 0;
};

} // namespace Engine

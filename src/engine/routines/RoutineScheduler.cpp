#include "engine/routines/RoutineScheduler.h"

#include "engine/core/Component.h"
#include "engine/time/FrameClock.h"

namespace Engine {

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : mClock(clock) {
    // Slots made up front, so routines started mid-run (pickups, debris) allocate none;
    // listed back to front, so slots are still taken in index order.
    mStates.reserve(RESERVED_SLOTS);
    mFreeSlots.reserve(RESERVED_SLOTS);
    for (std::uint32_t i = 0; i < RESERVED_SLOTS; ++i) mStates.push_back(std::make_unique<RoutineState>());
    for (std::uint32_t i = RESERVED_SLOTS; i > 0; --i) mFreeSlots.push_back(i - 1);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::uint32_t index;
    if (!mFreeSlots.empty()) {
        index = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mStates.size());
        mStates.push_back(std::make_unique<RoutineState>());
    }
    RoutineState& s = *mStates[index];
    std::uint32_t generation = s.generation;
    s = RoutineState{};
    s.generation = generation;
    s.slot = index;
    s.scheduler = this;
    s.owner = owner;
    s.root = h;
    s.leaf = h;
    s.bActive = true;
    h.promise().state = &s;
    ++mRunningCount;
    if (owner) ++owner->mRoutineCount;
    RoutineHandle handle{index, generation};
    // Runs synchronously up to the first wait, as a freshly started routine should.
    Step(s);
    return handle;
}

void RoutineScheduler::Step(RoutineState& s) {
    s.wait = RoutineWait::None;
    s.predicate = nullptr;
    s.bRunning = true;
    s.leaf.resume();
    s.bRunning = false;
    if (s.root.done() || s.bFailed || s.bStopRequested) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    if (!s.bActive) return;
    s.bActive = false;
    std::coroutine_handle<> root = s.root;
    s.root = {};
    s.leaf = {};
    s.predicate = nullptr;
    if (s.owner) --s.owner->mRoutineCount;
    s.owner = nullptr;
    --mRunningCount;
    // Bump first: a destructor running inside destroy() may ask about this handle.
    s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
    mFreeSlots.push_back(s.slot);
    // Destroying the root destroys its sub-routines too (they live in its frame).
    if (root) root.destroy();
}

void RoutineScheduler::RequestStop(RoutineState& s) {
    if (!s.bActive) return;
    if (s.bRunning) {
        // A frame that is executing cannot be destroyed; Step finishes it. The
        // owner may be freed before that, so let go of it now.
        s.bStopRequested = true;
        if (s.owner) --s.owner->mRoutineCount;
        s.owner = nullptr;
        return;
    }
    Finish(s);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (handle.IsNull() || handle.index >= mStates.size()) return;
    RoutineState& s = *mStates[handle.index];
    if (s.bActive && s.generation == handle.generation) RequestStop(s);
}

void RoutineScheduler::StopAllFor(const Component* owner) {
    if (!owner || owner->mRoutineCount == 0) return;
    for (std::size_t i = 0; i < mStates.size(); ++i) {
        RoutineState& s = *mStates[i];
        if (s.bActive && s.owner == owner) RequestStop(s);
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < mStates.size(); ++i) RequestStop(*mStates[i]);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (handle.IsNull() || handle.index >= mStates.size()) return false;
    const RoutineState& s = *mStates[handle.index];
    return s.bActive && !s.bStopRequested && s.generation == handle.generation;
}

void RoutineScheduler::RecordWait(RoutineState& s, RoutineWait wait, double seconds,
                                  const std::function<bool()>* predicate) {
    s.wait = wait;
    s.predicate = predicate;
    s.waitFrame = mClock.FrameCount();
    s.endOfFrameSerial = mEndOfFrameSerial;
    if (wait == RoutineWait::Seconds) s.until = mClock.Time() + seconds;
    if (wait == RoutineWait::SecondsRealtime) s.until = mClock.RealtimeSinceStartup() + seconds;
}

bool RoutineScheduler::IsDue(const RoutineState& s) const {
    // Every frame-pass wait lasts at least into the next frame.
    if (s.waitFrame >= mClock.FrameCount()) return false;
    switch (s.wait) {
    case RoutineWait::NextFrame: return true;
    case RoutineWait::Seconds: return mClock.Time() >= s.until;
    case RoutineWait::SecondsRealtime: return mClock.RealtimeSinceStartup() >= s.until;
    case RoutineWait::Until: return !s.predicate || !*s.predicate || (*s.predicate)();
    case RoutineWait::None: return true;
    case RoutineWait::EndOfFrame: return false;
    }
    return false;
}

void RoutineScheduler::ResumeFramePass() {
    // Index loop: routines started during the pass append slots.
    std::size_t count = mStates.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *mStates[i];
        if (!s.bActive || s.bRunning || s.wait == RoutineWait::EndOfFrame) continue;
        if (s.owner && s.owner->IsDestroyed()) {
            Finish(s); // a destroyed owner's routine never resumes
            continue;
        }
        if (IsDue(s)) Step(s);
    }
}

void RoutineScheduler::ResumeEndOfFramePass() {
    ++mEndOfFrameSerial;
    std::size_t count = mStates.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *mStates[i];
        if (!s.bActive || s.bRunning || s.wait != RoutineWait::EndOfFrame) continue;
        if (s.owner && s.owner->IsDestroyed()) {
            Finish(s);
            continue;
        }
        if (s.endOfFrameSerial < mEndOfFrameSerial) Step(s);
    }
}

} // namespace Engine

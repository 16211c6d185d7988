// Routines: work spread over frames, written as C++20 coroutines returning
// Engine::Routine and owned by a component (Component::StartRoutine).
//
//   Engine::Routine Blink() {
//       co_await Engine::WaitForSeconds(0.5f);   // game time: stands still while paused
//       co_await Engine::NextFrame();
//       co_await FadeOut();                       // a sub-routine; resumes here when it ends
//   }
//
// Member coroutines are safe: the owner's routines stop before it is freed.
// Lambdas with captures must not be coroutines (the captures die with the lambda).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/routines/RoutineHandle.h"

namespace Engine {

class Component;
class RoutineScheduler;

enum class RoutineWait { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

// The scheduler's record of one running routine chain (root plus sub-routines).
struct RoutineState {
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;       // null means a free routine owned by nobody
    std::coroutine_handle<> root;     // owned: destroyed when the routine ends or stops
    std::coroutine_handle<> leaf;     // the innermost sub-routine, the one to resume
    RoutineWait wait = RoutineWait::None;
    double until = 0.0;                      // seconds (game or real) for timed waits
    const std::function<bool()>* predicate = nullptr; // lives in the waiting coroutine's frame
    int waitFrame = 0;                       // frame count when the wait began
    long long endOfFrameSerial = 0;          // end-of-frame pass count when the wait began
    std::uint32_t slot = 0;       // index in the scheduler's slots
    std::uint32_t generation = 1;
    bool bActive = false;
    bool bRunning = false;       // inside resume(): stopping must wait until it suspends
    bool bStopRequested = false;
    bool bFailed = false;        // threw: the chain ends without resuming parents
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;        // null until started by the scheduler
        std::coroutine_handle<> continuation; // the parent routine; null means this is the root

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come back to the routines' own lists by size and are handed out again,
        // so a routine started over and over (a pickup's, a jump's) allocates once.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    // While one lives, frames are made new instead of taken from the lists. Frames
    // made and dropped at load to stock the lists for mid-run starts then add up;
    // otherwise each object's stocking would take back the one before it dropped.
    class FreshFrames {
    public:
        FreshFrames();
        ~FreshFrames();
        FreshFrames(const FreshFrames&) = delete;
        FreshFrames& operator=(const FreshFrames&) = delete;

    private:
        bool mbWasFresh;
    };

    // co_await of a Routine runs it as a sub-routine of the awaiting one.
    struct SubRoutineAwaiter {
        Handle child; // owned: destroyed with this awaiter, which lives in the parent's frame
        SubRoutineAwaiter(Handle h) : child(h) {}
        SubRoutineAwaiter(SubRoutineAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        SubRoutineAwaiter(const SubRoutineAwaiter&) = delete;
        SubRoutineAwaiter& operator=(const SubRoutineAwaiter&) = delete;
        SubRoutineAwaiter& operator=(SubRoutineAwaiter&&) = delete;
        ~SubRoutineAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() noexcept {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : mHandle(std::exchange(o.mHandle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            mHandle = std::exchange(o.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool IsValid() const { return static_cast<bool>(mHandle); }
    // Hands the coroutine over (to the scheduler); this Routine becomes empty.
    Handle Release() { return std::exchange(mHandle, {}); }

    SubRoutineAwaiter operator co_await() && { return SubRoutineAwaiter(Release()); }

private:
    explicit Routine(Handle h) : mHandle(h) {}
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }

    Handle mHandle; // null means empty
};

namespace RoutineDetail {
// Records the wait on the chain's state; defined with the scheduler.
void Suspend(Routine::Handle h, RoutineWait wait, double seconds, const std::function<bool()>* predicate);
} // namespace RoutineDetail

// ---- awaitables ----

// Waits this many seconds of game time (scaled; stands still while the time scale is 0).
// Always waits at least until the next frame.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { RoutineDetail::Suspend(h, RoutineWait::Seconds, seconds, nullptr); }
    void await_resume() const noexcept {}
};

// Waits this many real seconds (unscaled; runs on during pauses).
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        RoutineDetail::Suspend(h, RoutineWait::SecondsRealtime, seconds, nullptr);
    }
    void await_resume() const noexcept {}
};

// Resumes in the next frame's routine pass (after that frame's Update).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { RoutineDetail::Suspend(h, RoutineWait::NextFrame, 0.0, nullptr); }
    void await_resume() const noexcept {}
};

// Resumes after this frame's drawing (or the next frame's, when already past it).
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { RoutineDetail::Suspend(h, RoutineWait::EndOfFrame, 0.0, nullptr); }
    void await_resume() const noexcept {}
};

// Checks the condition once per frame from the next frame on; resumes when it is true.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { RoutineDetail::Suspend(h, RoutineWait::Until, 0.0, &condition); }
    void await_resume() const noexcept {}
};

} // namespace Engine

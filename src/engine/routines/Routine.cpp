/*
 * Recycles coroutine frames through free lists and passes control along a chain of nested
 * routines. Awaiting a child makes it the leaf and jumps into it; when it ends, its parent becomes
 * the leaf again and control jumps back. A wait is recorded on the chain's shared RoutineState, so
 * the scheduler can resume the leaf directly.
 */
#include "engine/routines/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

namespace {
constexpr std::size_t FRAME_STEP = 64;     // bytes per size class
constexpr std::size_t FRAME_CLASSES = 64;  // frames of up to 4 KiB are kept

// Free frames per size class, each list linked through a frame's first word. Routines
// run on the game's one thread; the lists only hold what was once in use at once.
void* gFreeFrames[FRAME_CLASSES + 1] = {};
bool gbFreshFrames = false; // Routine::FreshFrames is alive

// Rounds up to whole steps: 64 bytes gives class 1, 65 gives class 2 and 4096 gives class 64.
std::size_t FrameClass(std::size_t size) { return (size + FRAME_STEP - 1) / FRAME_STEP; }
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass == 0 || sizeClass > FRAME_CLASSES) return ::operator new(size);
    if (void* frame = gbFreshFrames ? nullptr : gFreeFrames[sizeClass]) {
        gFreeFrames[sizeClass] = *static_cast<void**>(frame);
        return frame;
    }
    // Allocates the whole class size, so the block fits a later frame of the same class: 70 bytes
    // asked for gives 128.
    return ::operator new(sizeClass * FRAME_STEP);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t sizeClass = FrameClass(size);
    if (sizeClass == 0 || sizeClass > FRAME_CLASSES) {
        ::operator delete(frame);
        return;
    }
    *static_cast<void**>(frame) = gFreeFrames[sizeClass];
    gFreeFrames[sizeClass] = frame;
}

// Remembering the earlier value lets these nest: when an inner one ends, the flag stays set for
// the outer.
Routine::FreshFrames::FreshFrames() : mbWasFresh(gbFreshFrames) { gbFreshFrames = true; }
Routine::FreshFrames::~FreshFrames() { gbFreshFrames = mbWasFresh; }

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && p.state && !p.state->bFailed) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    // A finished root or a failed chain goes back to whoever called resume(), the scheduler's
    // Step, which then destroys the frames.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // FinalAwaiter runs after this and reads the flag, so the parent is not resumed.
    if (state) state->bFailed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

std::coroutine_handle<> Routine::SubRoutineAwaiter::await_suspend(Handle parent) noexcept {
    RoutineState* state = parent.promise().state;
    child.promise().state = state;
    child.promise().continuation = parent;
    if (state) {
        state->leaf = child;
        state->wait = RoutineWait::None;
    }
    return child;
}

void RoutineDetail::Suspend(Routine::Handle h, RoutineWait wait, double seconds,
                            const std::function<bool()>* predicate) {
    RoutineState* state = h.promise().state;
    if (!state || !state->scheduler) return;
    state->leaf = h;
    state->scheduler->RecordWait(*state, wait, seconds, predicate);
}

} // namespace Engine

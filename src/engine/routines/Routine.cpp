#include "engine/routines/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation && p.state && !p.state->bFailed) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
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

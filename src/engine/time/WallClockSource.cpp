/*
 * Reads the steady clock as seconds and waits out a span with a coarse sleep, then yields until a
 * deadline on the same clock.
 */
#include "engine/time/WallClockSource.h"

#include <chrono>
#include <thread>

namespace Engine {

namespace {
constexpr double SPIN_MARGIN = 0.002; // seconds left to yield through instead of sleeping
}

double WallClockSource::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void WallClockSource::SleepFor(double seconds) {
    if (seconds <= 0.0) return;
    // Taken before sleeping, so a late wake-up shortens the yielding: 0.016 s sleeps about 0.014
    // and yields the rest.
    double deadline = Now() + seconds;
    if (seconds > SPIN_MARGIN)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds - SPIN_MARGIN));
    while (Now() < deadline) std::this_thread::yield();
}

WallClockSource& WallClockSource::Shared() {
    static WallClockSource source;
    return source;
}

} // namespace Engine

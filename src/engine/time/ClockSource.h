// Where the frame clock reads the time: the wall clock in the game, a manual
// clock in tests and tools so runs are deterministic.
#pragma once

namespace Engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual double Now() const = 0;            // seconds, monotonic, any origin
    virtual void SleepFor(double seconds) = 0; // used by the frame-rate cap
};

} // namespace Engine

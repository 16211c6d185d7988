// Counts heap allocations program-wide (operator new is replaced in
// AllocationCounter.cpp, libraries with their own allocator report through
// Add): tests prove steady frames allocate nothing, the runtime reports
// allocations per frame.
#pragma once

#include <cstdint>

namespace Engine {

class AllocationCounter {
public:
    // Allocations since start-up (every operator new / new[] form).
    static std::uint64_t Count();
    // One allocation made outside operator new (Bullet's malloc hook calls it).
    static void Add();
    // Leaves the calling thread's allocations out from now on: background work
    // (sounds made on a worker) is no frame's allocation.
    static void IgnoreThisThread();

    // Leaves out the calling thread's allocations while it lives: bookkeeping that
    // is not the game's own (the automation's copy of the log).
    class Ignored {
    public:
        Ignored();
        ~Ignored();
        Ignored(const Ignored&) = delete;
        Ignored& operator=(const Ignored&) = delete;

    private:
        bool mbWasIgnored;
    };
};

} // namespace Engine

// Counts heap allocations program-wide (operator new is replaced in
// AllocationCounter.cpp): tests prove steady frames allocate nothing, the
// runtime reports allocations per frame.
#pragma once

#include <cstdint>

namespace Engine {

class AllocationCounter {
public:
    // Allocations since start-up (every operator new / new[] form).
    static std::uint64_t Count();
};

} // namespace Engine

// Checkable handle to a running routine, returned by Component::StartRoutine.
// Zero is null; a finished or stopped routine's handle reports not running.
#pragma once

#include <cstdint>

namespace Engine {

struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 means null

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const RoutineHandle&) const = default;
};

} // namespace Engine

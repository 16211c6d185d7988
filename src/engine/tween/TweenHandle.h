// The checkable name of a running tween: pool index plus generation, so a handle kept
// after its tween ended reports inactive instead of reaching the next tween in that record.
#pragma once

#include <cstdint>

namespace Engine {

struct TweenHandle {
    std::uint32_t index1 = 0;      // record index + 1; 0 means null
    std::uint32_t generation = 0;  // the record's generation when the tween started

    constexpr bool IsNull() const { return index1 == 0; }
    constexpr bool operator==(const TweenHandle&) const = default;
};

} // namespace Engine

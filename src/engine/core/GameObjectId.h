// Checkable handle to a scene object: index + generation, zero is null. Hold
// one for an object that may die first and ask Scene::Resolve(id) each time.
#pragma once

#include <cstdint>

namespace Engine {

struct GameObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 means null

    constexpr bool IsNull() const { return generation == 0; }
    constexpr explicit operator bool() const { return generation != 0; }
    constexpr bool operator==(const GameObjectId&) const = default;
};

} // namespace Engine

// Named physics layers as bits: a scene object's layer name picks its bit for the
// collision matrix and for the layer masks of ray and overlap queries.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Engine {

class PhysicsLayers {
public:
    static constexpr int MAX_LAYERS = 32;
    static constexpr std::uint32_t ALL = 0xFFFFFFFFu;

    // The bit of a layer name, given out on first use ("Default" is always 0). When all
    // 32 are taken a new name logs "Physics layer table full: <name>" and gets 0.
    static int Index(std::string_view name);
    // The bits of the named layers, for queries: Mask({"GameWorld"}).
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
    // The name of a bit; empty for one not given out.
    static std::string_view Name(int index);
};

} // namespace Engine

// Which per-frame calls a component asked for (Component::SetTicks). Idle
// components ask for none and cost nothing per frame.
#pragma once

#include <cstdint>

namespace Engine {

enum class Tick : std::uint8_t {
    None = 0,
    Update = 1 << 0,
    LateUpdate = 1 << 1,
    FixedUpdate = 1 << 2,
};

constexpr Tick operator|(Tick a, Tick b) { return static_cast<Tick>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b)); }
constexpr Tick operator&(Tick a, Tick b) { return static_cast<Tick>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b)); }
constexpr bool HasTick(Tick set, Tick one) { return (set & one) != Tick::None; }

} // namespace Engine

// Terrain snapping marker: the object pool puts it on copies of templates
// whose catalogue entry has a depth; the level builder reads it when it places
// the copy on a track piece and casts down from RAYCAST_HEIGHT to the ground.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Component.h"

namespace Frostrun {

class RaycastAdjustPosition : public Engine::Component {
public:
    static constexpr float RAYCAST_HEIGHT = 100.0f; // metres above the piece the ray starts
    static constexpr std::int32_t MAX_Z_DEPTH = std::numeric_limits<std::int32_t>::max();

    // "TiltObject" (bool) and "ZDepth" (number) when a template carries one itself.
    void ReadFields(const Engine::Json& fields) override;
    void CopyFieldsFrom(const Engine::Component& original) override;

    bool TiltObject = true;            // turn the copy to the ground's slope
    std::int32_t ZDepth = MAX_Z_DEPTH; // depth the copy sinks to; MAX_Z_DEPTH means not set
};

} // namespace Frostrun

// Which primitive mesh an object shows and its size parameters: the key of the
// mesh cache (equal keys share one mesh). Read from MeshRenderer fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class MeshKind { Box, Wedge, Cylinder, Cone, Sphere, Capsule, Plane, Heightfield };

struct MeshKey {
    MeshKind kind = MeshKind::Box;
    Vec3 size{1, 1, 1};       // metres: box, wedge, plane (x, z) and heightfield (x, z) extents
    float radius = 0.5f;      // metres: cylinder, cone, sphere, capsule
    float height = 1.0f;      // metres: cylinder, cone, capsule (caps included)
    int segments = 16;        // around the y axis (round kinds)
    int rings = 8;            // sphere and capsule latitude bands
    int columns = 1;          // heightfield cells along x
    int rows = 1;             // heightfield cells along z
    std::vector<float> heights; // heightfield: (columns+1)*(rows+1) metres, row by row from -z; missing ones are 0
    // The disc under a cylinder or cone: no camera above the snow sees it when the
    // shape stands on the ground (or is a flat blob shadow), so those leave it out.
    bool bBottomCap = true; // cylinder, cone

    bool operator==(const MeshKey&) const = default;

    // "box", "wedge", "cylinder", "cone", "sphere", "capsule", "plane", "heightfield"; empty for an unknown name.
    static std::optional<MeshKind> KindFromName(std::string_view name);
};

struct MeshKeyHash {
    std::size_t operator()(const MeshKey& key) const;
};

} // namespace Engine

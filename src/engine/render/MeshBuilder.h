// Builds the primitive meshes (box, wedge, cylinder, cone, sphere, capsule,
// plane, heightfield) centred on the object origin. Used by MeshCache once per
// distinct MeshKey; tests check the shapes.
#pragma once

#include "engine/render/MeshData.h"
#include "engine/render/MeshKey.h"

namespace Engine {

class MeshBuilder {
public:
    static MeshData Build(const MeshKey& key);

    // ---- the shapes ----
    static MeshData Box(const Vec3& size);
    // A ramp: full bottom, a vertical back face at +z, and a slope rising from
    // the bottom edge at -z to the top of the back face.
    static MeshData Wedge(const Vec3& size);
    // Without bBottomCap no disc at -height/2.
    static MeshData Cylinder(float radius, float height, int segments, bool bBottomCap = true);
    // Base at -height/2, apex at +height/2; without bBottomCap the base is left open.
    static MeshData Cone(float radius, float height, int segments, bool bBottomCap = true);
    static MeshData Sphere(float radius, int segments, int rings);
    // Along y; height is the whole length, caps included (never shorter than 2 * radius).
    static MeshData Capsule(float radius, float height, int segments, int rings);
    // Facing up (+y), size.x by size.z.
    static MeshData Plane(const Vec3& size);
    // A grid of columns x rows cells over size.x by size.z, heights row by row from -z.
    static MeshData Heightfield(const Vec3& size, int columns, int rows, const std::vector<float>& heights);

    static constexpr int MIN_SEGMENTS = 3;
    static constexpr int MAX_SEGMENTS = 128;
    static constexpr int MAX_GRID_CELLS = 512; // per side of a heightfield
};

} // namespace Engine

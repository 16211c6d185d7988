// The triangles of one mesh as built from a primitive: positions and normals
// in object space and an index list. Made by MeshBuilder, held by MeshCache,
// uploaded by the GL backend.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct MeshVertex {
    Vec3 position; // metres, object space
    Vec3 normal;   // unit length, pointing out of the surface
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // triangles, counter-clockwise seen from the side the normals face
    float boundingRadius = 0;           // metres around the object origin
};

} // namespace Engine

// Triangles for a mesh collider (a banked snow surface, a ramp): positions and
// index triples in the object's space. Shared by every collider that uses it;
// the physics world builds its search tree once, on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct MeshKey;

class TriangleMesh {
public:
    // indices: three per triangle into vertices; an index out of range drops its triangle (logged).
    TriangleMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    ~TriangleMesh();
    TriangleMesh(const TriangleMesh&) = delete;
    TriangleMesh& operator=(const TriangleMesh&) = delete;

    // The triangles of one of the renderer's primitive meshes (a heightfield, a wedge),
    // made once per key and shared.
    static std::shared_ptr<const TriangleMesh> FromMeshKey(const MeshKey& key);

    const std::vector<Vec3>& Vertices() const { return mVertices; }
    const std::vector<std::uint32_t>& Indices() const { return mIndices; }
    int TriangleCount() const { return static_cast<int>(mIndices.size() / 3); }

private:
    friend class PhysicsWorld;

    std::vector<Vec3> mVertices;        // metres, object space
    std::vector<std::uint32_t> mIndices; // three per triangle
    mutable std::shared_ptr<void> mShape; // the physics world's tree over the triangles; null until first used
};

} // namespace Engine

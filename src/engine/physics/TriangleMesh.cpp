/*
 * Builds checked triangle lists for mesh colliders and shares them by key. FromMeshKey looks in a
 * static table first and otherwise builds the render mesh, keeps its positions and hands them with
 * the indices to the constructor, which filters the triples.
 */
#include "engine/physics/TriangleMesh.h"

#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshKey.h"

namespace Engine {

TriangleMesh::TriangleMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices)
    : mVertices(std::move(vertices)) {
    // Rounded down to whole triples: 8 indices reserve 6, and the loop leaves the trailing two
    // unread.
    mIndices.reserve(indices.size() - indices.size() % 3);
    int dropped = 0;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= mVertices.size() || indices[i + 1] >= mVertices.size() || indices[i + 2] >= mVertices.size()) {
            ++dropped;
            continue;
        }
        mIndices.insert(mIndices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    if (dropped > 0) Log::Warning("TriangleMesh: triangles with an index out of range dropped: " + std::to_string(dropped));
}

TriangleMesh::~TriangleMesh() = default;

std::shared_ptr<const TriangleMesh> TriangleMesh::FromMeshKey(const MeshKey& key) {
    // Pool copies of a ramp share one mesh and so one search tree.
    static std::unordered_map<MeshKey, std::weak_ptr<const TriangleMesh>, MeshKeyHash> cache;
    // The table holds weak pointers, so it keeps no mesh alive. An expired entry falls through,
    // and the rebuilt mesh replaces it below.
    if (auto it = cache.find(key); it != cache.end())
        if (std::shared_ptr<const TriangleMesh> mesh = it->second.lock()) return mesh;
    MeshData data = MeshBuilder::Build(key);
    std::vector<Vec3> positions;
    positions.reserve(data.vertices.size());
    for (const MeshVertex& v : data.vertices) positions.push_back(v.position);
    auto mesh = std::make_shared<const TriangleMesh>(std::move(positions), std::move(data.indices));
    cache[key] = mesh;
    return mesh;
}

} // namespace Engine

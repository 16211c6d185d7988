// Every mesh the renderer has built, one per distinct MeshKey, built on first
// use and kept for the renderer's life. The Renderer owns one; MeshRenderers
// remember their mesh's index so steady frames never look a key up. A round
// mesh (cylinder, cone, sphere, capsule) comes with coarser copies that the
// Renderer draws where it is small on screen.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/MeshKey.h"

namespace Engine {

// A round mesh and its coarser copies, finest first.
struct MeshLods {
    static constexpr int MAX_LEVELS = 3;
    int count = 1;                        // levels; 1 means the mesh has no coarser copies
    std::array<int, MAX_LEVELS> mesh{};   // cache index of each level
    // How far each level's outline falls inside the true circle at its widest gap
    // (1 - cos(pi / segments)), per metre of radius.
    std::array<float, MAX_LEVELS> sagitta{};
    float radius = 0;                     // metres: the round radius in object space
    bool bRoundInY = false;               // a sphere: round along every axis, not only around y
};

class MeshCache {
public:
    MeshCache();

    // The index of the mesh for key, building it (and its coarser copies) the first time.
    int Acquire(const MeshKey& key);
    int Count() const { return static_cast<int>(mMeshes.size()); }
    const MeshData& Mesh(int index) const { return *mMeshes[static_cast<std::size_t>(index)]; }
    // The levels of detail of a mesh Acquire returned; a lone level for any other.
    const MeshLods& Lods(int index) const { return mLods[static_cast<std::size_t>(index)]; }
    // Different for every cache made: an index remembered from another cache is stale.
    std::uint32_t Serial() const { return mSerial; }

    // Round meshes with fewer segments than this keep only their own level.
    static constexpr int MIN_LOD_SEGMENTS = 5;

private:
    int Build(const MeshKey& key); // without coarser copies
    void AddLods(int index, const MeshKey& key);

    std::vector<std::unique_ptr<MeshData>> mMeshes; // by index; stable addresses
    std::vector<MeshLods> mLods;                    // by index
    std::vector<bool> mLodsMade;                    // by index: the chain was worked out
    std::unordered_map<MeshKey, int, MeshKeyHash> mIndexByKey;
    std::uint32_t mSerial;
};

} // namespace Engine

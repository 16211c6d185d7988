// Every mesh the renderer has built, one per distinct MeshKey, built on first
// use and kept for the renderer's life. The Renderer owns one; MeshRenderers
// remember their mesh's index so steady frames never look a key up.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/MeshKey.h"

namespace Engine {

class MeshCache {
public:
    MeshCache();

    // The index of the mesh for key, building it the first time.
    int Acquire(const MeshKey& key);
    int Count() const { return static_cast<int>(mMeshes.size()); }
    const MeshData& Mesh(int index) const { return *mMeshes[static_cast<std::size_t>(index)]; }
    // Different for every cache made: an index remembered from another cache is stale.
    std::uint32_t Serial() const { return mSerial; }

private:
    std::vector<std::unique_ptr<MeshData>> mMeshes; // by index; stable addresses
    std::unordered_map<MeshKey, int, MeshKeyHash> mIndexByKey;
    std::uint32_t mSerial;
};

} // namespace Engine

#include "engine/render/MeshCache.h"

#include <atomic>

#include "engine/render/MeshBuilder.h"

namespace Engine {

namespace {
std::atomic<std::uint32_t> sNextSerial{1};
}

MeshCache::MeshCache() : mSerial(sNextSerial++) {}

int MeshCache::Acquire(const MeshKey& key) {
    auto found = mIndexByKey.find(key);
    if (found != mIndexByKey.end()) return found->second;
    mMeshes.push_back(std::make_unique<MeshData>(MeshBuilder::Build(key)));
    int index = static_cast<int>(mMeshes.size()) - 1;
    mIndexByKey.emplace(key, index);
    return index;
}

} // namespace Engine

/*
 * Keeps one mesh per distinct key and hands out indices that stay fixed, because entries are only
 * appended. Acquire finds or builds the mesh through Build, then adds coarser levels for round
 * shapes, which go through Build too and so are shared with equal keys. mMeshes, mLods and
 * mLodsMade run in parallel and must grow together.
 */
#include "engine/render/MeshCache.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/MeshBuilder.h"

namespace Engine {

namespace {
// Starts at 1 because GlRenderBackend uses serial 0 for no cache.
std::atomic<std::uint32_t> sNextSerial{1};

// The widest gap between a unit circle and its polygon: 4 segments give 1 - cos(45 degrees), about
// 0.29.
float Sagitta(int segments) { return 1.0f - std::cos(PI / static_cast<float>(segments)); }
} // namespace

MeshCache::MeshCache() : mSerial(sNextSerial++) {}

int MeshCache::Acquire(const MeshKey& key) {
    int index = Build(key);
    if (!mLodsMade[static_cast<std::size_t>(index)]) {
        // Tracked apart from building: a mesh first made as another's coarser level gets its own
        // levels only once acquired itself.
        mLodsMade[static_cast<std::size_t>(index)] = true;
        AddLods(index, key);
    }
    return index;
}

int MeshCache::Build(const MeshKey& key) {
    auto found = mIndexByKey.find(key);
    if (found != mIndexByKey.end()) return found->second;
    mMeshes.push_back(std::make_unique<MeshData>(MeshBuilder::Build(key)));
    int index = static_cast<int>(mMeshes.size()) - 1;
    MeshLods lone;
    lone.mesh[0] = index;
    mLods.push_back(lone);
    mLodsMade.push_back(false);
    mIndexByKey.emplace(key, index);
    return index;
}

void MeshCache::AddLods(int index, const MeshKey& key) {
    bool bRound = key.kind == MeshKind::Cylinder || key.kind == MeshKind::Cone || key.kind == MeshKind::Sphere ||
                  key.kind == MeshKind::Capsule;
    int segments = std::clamp(key.segments, MeshBuilder::MIN_SEGMENTS, MeshBuilder::MAX_SEGMENTS);
    if (!bRound || segments < MIN_LOD_SEGMENTS) return;
    MeshLods lods;
    lods.mesh[0] = index;
    lods.sagitta[0] = Sagitta(segments);
    lods.radius = std::fabs(key.radius);
    lods.bRoundInY = key.kind == MeshKind::Sphere;
    // Each level halves the segments (and the rings of a sphere or capsule), down to a triangle.
    MeshKey coarser = key;
    // Starts from the clamped count, the one MeshBuilder really uses.
    coarser.segments = segments;
    // 32 segments go to 16, 8, 4 and 3, unless MAX_LEVELS stops the loop sooner.
    while (lods.count < MeshLods::MAX_LEVELS && coarser.segments > MeshBuilder::MIN_SEGMENTS) {
        coarser.segments = std::max((coarser.segments + 1) / 2, MeshBuilder::MIN_SEGMENTS);
        coarser.rings = std::max((coarser.rings + 1) / 2, 2);
        int level = lods.count++;
        lods.mesh[static_cast<std::size_t>(level)] = Build(coarser);
        lods.sagitta[static_cast<std::size_t>(level)] = Sagitta(coarser.segments);
    }
    // Stored last and by index, since Build appends to mLods and may move its storage.
    mLods[static_cast<std::size_t>(index)] = lods;
}

} // namespace Engine

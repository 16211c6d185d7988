/*
 * Keeps one process-wide list of enabled renderers and ties each renderer to its mesh in a cache.
 * Enabling appends to the list and disabling removes in constant time, because each renderer knows
 * its own place. Setting a mesh only stores the key; the cache is asked at the next MeshIndex
 * call.
 */
#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/MeshCache.h"
#include "engine/render/RenderFields.h"

namespace Engine {

namespace {
std::vector<MeshRenderer*>& EnabledList() {
    static std::vector<MeshRenderer*> sList;
    return sList;
}
} // namespace

// Takes the object off the list even if it was never disabled, so no dangling pointer stays there.
MeshRenderer::~MeshRenderer() { OnDisable(); }

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return EnabledList(); }

void MeshRenderer::OnEnable() {
    if (mEnabledIndex >= 0) return;
    std::vector<MeshRenderer*>& list = EnabledList();
    mEnabledIndex = static_cast<int>(list.size());
    list.push_back(this);
}

void MeshRenderer::OnDisable() {
    if (mEnabledIndex < 0) return;
    std::vector<MeshRenderer*>& list = EnabledList();
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C's index now 0.
    // When this is itself the last entry, the index written to last is its own, so the reset to -1
    // must come after.
    MeshRenderer* last = list.back();
    list[static_cast<std::size_t>(mEnabledIndex)] = last;
    last->mEnabledIndex = mEnabledIndex;
    list.pop_back();
    mEnabledIndex = -1;
}

void MeshRenderer::ReadFields(const Json& fields) {
    MeshKey key;
    if (!RenderFields::ReadMeshKey(fields, key))
        Log::Warning("MeshRenderer: unknown mesh, showing a box: " + JsonReader::GetString(fields, "mesh"));
    SetMesh(key);
    mColor = RenderFields::ReadColor(fields, "color", Color::White());
}

void MeshRenderer::CopyFieldsFrom(const Component& original) {
    if (const auto* other = dynamic_cast<const MeshRenderer*>(&original)) {
        SetMesh(other->mKey);
        mColor = other->mColor;
    }
}

void MeshRenderer::SetMesh(const MeshKey& key) {
    mKey = key;
    // Serial 0 stands for no cache, which makes the next MeshIndex call look the new key up.
    mCacheSerial = 0;
    mMeshIndex = -1;
}

int MeshRenderer::MeshIndex(MeshCache& cache) {
    if (mCacheSerial != cache.Serial()) {
        mMeshIndex = cache.Acquire(mKey);
        mCacheSerial = cache.Serial();
    }
    return mMeshIndex;
}

} // namespace Engine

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
    MeshRenderer* last = list.back();
    list[static_cast<std::size_t>(mEnabledIndex)] = last;
    last->mEnabledIndex = mEnabledIndex;
    list.pop_back();
    mEnabledIndex = -1;
}

void MeshRenderer::ReadFields(const Json& fields) {
    MeshKey key;
    std::string name = JsonReader::GetString(fields, "mesh", "box");
    if (std::optional<MeshKind> kind = MeshKey::KindFromName(name)) key.kind = *kind;
    else Log::Warning("MeshRenderer: unknown mesh, showing a box: " + name);
    key.size = RenderFields::ReadVec3(fields, "size", key.size);
    key.radius = JsonReader::GetFloat(fields, "radius", key.radius);
    key.height = JsonReader::GetFloat(fields, "height", key.height);
    key.segments = JsonReader::GetInt(fields, "segments", key.segments);
    key.rings = JsonReader::GetInt(fields, "rings", key.rings);
    key.columns = JsonReader::GetInt(fields, "columns", key.columns);
    key.rows = JsonReader::GetInt(fields, "rows", key.rows);
    if (const Json* heights = JsonReader::Member(fields, "heights"); heights && heights->is_array())
        for (const Json& h : *heights) key.heights.push_back(h.is_number() ? h.get<float>() : 0.0f);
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

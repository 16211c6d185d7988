// Shows a primitive mesh at its object's transform in a flat colour with tint
// and alpha. Template fields: "mesh" ("box", "wedge", "cylinder", "cone",
// "sphere", "capsule", "plane", "heightfield"), "size" [x, y, z], "radius",
// "height", "segments", "rings", "columns", "rows", "heights" [...],
// "bottomCap" (false: a ground-standing cylinder or cone without its hidden
// underside), "color" [r, g, b, a]. The Renderer collects the enabled ones each frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/MeshKey.h"

namespace Engine {

class MeshCache;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    // ---- life cycle ----
    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- appearance ----
    const MeshKey& Key() const { return mKey; }
    void SetMesh(const MeshKey& key);
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    void SetAlpha(float alpha) { mColor.a = Clamp01(alpha); }

    // The mesh's index in cache, built on first use (then remembered for that cache).
    int MeshIndex(MeshCache& cache);

    // Every enabled MeshRenderer of every scene, in no particular order.
    static const std::vector<MeshRenderer*>& Enabled();

private:
    MeshKey mKey;
    Color mColor = Color::White();
    std::uint32_t mCacheSerial = 0; // the cache mMeshIndex belongs to; 0 means none yet
    int mMeshIndex = -1;
    int mEnabledIndex = -1;         // place in the enabled list; -1 means not listed
};

} // namespace Engine

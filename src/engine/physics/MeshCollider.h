// A triangle-mesh collider for static or kinematic ground (never a flying body).
// Template fields: "mesh" and the size fields of MeshRenderer ("size", "radius",
// "height", "segments", "rings", "columns", "rows", "heights") to collide with
// that primitive; without "mesh" it takes the MeshRenderer on the same object when
// it is enabled. From code: SetMesh (until then it stays out of the world). Plus
// the common collider fields.
#pragma once

#include <memory>
#include <optional>

#include "engine/physics/Collider.h"
#include "engine/render/MeshKey.h"

namespace Engine {

class TriangleMesh;

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;
    void OnEnable() override;

    const std::shared_ptr<const TriangleMesh>& Mesh() const { return mMesh; }
    void SetMesh(std::shared_ptr<const TriangleMesh> mesh);

private:
    std::shared_ptr<const TriangleMesh> mMesh; // null means none yet (taken from a MeshRenderer on enable)
    std::optional<MeshKey> mKey;               // the template's primitive; empty when it named none
};

} // namespace Engine

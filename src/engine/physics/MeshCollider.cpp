#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"

namespace Engine {

MeshCollider::MeshCollider() : Collider(ColliderKind::Mesh) {}
MeshCollider::~MeshCollider() = default;

void MeshCollider::ReadFields(const Json& fields) {
    Collider::ReadFields(fields);
    if (!JsonReader::Member(fields, "mesh")) return;
    MeshKey key;
    if (RenderFields::ReadMeshKey(fields, key)) mKey = key;
    else Log::Warning("MeshCollider: unknown mesh: " + JsonReader::GetString(fields, "mesh"));
}

void MeshCollider::CopyFieldsFrom(const Component& original) {
    Collider::CopyFieldsFrom(original);
    if (const auto* other = dynamic_cast<const MeshCollider*>(&original)) {
        mKey = other->mKey;
        mMesh = other->mMesh; // shared: a copy never builds the tree again
    }
}

void MeshCollider::OnEnable() {
    // Built here, not in ReadFields: a template read by a tool never needs the triangles.
    if (!mMesh && mKey) mMesh = TriangleMesh::FromMeshKey(*mKey);
    if (!mMesh)
        if (const MeshRenderer* renderer = GetComponent<MeshRenderer>()) mMesh = TriangleMesh::FromMeshKey(renderer->Key());
    // Without a mesh it waits for SetMesh (code adds the component first, then the mesh).
    if (mMesh) Collider::OnEnable();
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMesh> mesh) {
    if (mMesh == mesh) return;
    mMesh = std::move(mesh);
    if (World()) ShapeChanged();
    else if (mMesh && IsActiveAndEnabled()) Collider::OnEnable();
}

} // namespace Engine

// A box collider. Template fields: "size" ([x, y, z] metres, default 1; a single
// number means a cube), plus the common collider fields.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}

    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;

    const Vec3& Size() const { return mSize; }
    void SetSize(const Vec3& size);

private:
    Vec3 mSize{1, 1, 1}; // metres, full edge lengths before the object's scale
};

} // namespace Engine

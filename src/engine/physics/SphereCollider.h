// A sphere collider. Template fields: "radius" (metres, default 0.5), plus the
// common collider fields. A non-uniform scale uses its largest axis.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}

    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;

    float Radius() const { return mRadius; }
    void SetRadius(float radius);

private:
    float mRadius = 0.5f; // metres
};

} // namespace Engine

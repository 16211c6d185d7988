// A capsule collider. Template fields: "radius" (metres, default 0.5), "height"
// (metres, caps included, default 2), "direction" (axis 0 = x, 1 = y, 2 = z;
// default 1), plus the common collider fields.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}

    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;

    float Radius() const { return mRadius; }
    float Height() const { return mHeight; }
    int Direction() const { return mDirection; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int axis); // 0, 1 or 2; anything else is refused and logged

private:
    float mRadius = 0.5f; // metres
    float mHeight = 2.0f; // metres, end to end (a height below 2 radii is a sphere)
    int mDirection = 1;   // the long axis in the object's space
};

} // namespace Engine

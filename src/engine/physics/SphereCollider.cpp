/*
 * Adds a radius to the common collider fields, which the base class reads and copies first.
 */
#include "engine/physics/SphereCollider.h"

namespace Engine {

void SphereCollider::ReadFields(const Json& fields) {
    Collider::ReadFields(fields);
    mRadius = JsonReader::GetFloat(fields, "radius", mRadius);
}

void SphereCollider::CopyFieldsFrom(const Component& original) {
    Collider::CopyFieldsFrom(original);
    if (const auto* other = dynamic_cast<const SphereCollider*>(&original)) mRadius = other->mRadius;
}

void SphereCollider::SetRadius(float radius) {
    // An equal radius returns early, so ShapeChanged runs only for real changes.
    if (mRadius == radius) return;
    mRadius = radius;
    ShapeChanged();
}

} // namespace Engine

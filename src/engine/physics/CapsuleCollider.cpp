/*
 * Keeps a capsule's radius, height and long axis, whether read from a template, copied or set by
 * code. A setter that changes a value ends in ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {

void CapsuleCollider::ReadFields(const Json& fields) {
    Collider::ReadFields(fields);
    mRadius = JsonReader::GetFloat(fields, "radius", mRadius);
    mHeight = JsonReader::GetFloat(fields, "height", mHeight);
    // Goes through the setter so that a bad axis is logged and the current one kept.
    SetDirection(JsonReader::GetInt(fields, "direction", mDirection));
}

void CapsuleCollider::CopyFieldsFrom(const Component& original) {
    Collider::CopyFieldsFrom(original);
    if (const auto* other = dynamic_cast<const CapsuleCollider*>(&original)) {
        mRadius = other->mRadius;
        mHeight = other->mHeight;
        mDirection = other->mDirection;
    }
}

void CapsuleCollider::SetRadius(float radius) {
    if (mRadius == radius) return;
    mRadius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    // Not checked against the radius: with radius 0.5, height 0.8 leaves a middle of max(0, 0.8 -
    // 1.0) = 0, a sphere.
    if (mHeight == height) return;
    mHeight = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider: direction must be 0, 1 or 2: " + std::to_string(axis));
        return;
    }
    if (mDirection == axis) return;
    mDirection = axis;
    ShapeChanged();
}

} // namespace Engine

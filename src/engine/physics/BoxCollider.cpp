/*
 * Loads, copies and resizes a box's edge lengths, leaving the common fields and the rebuild in the
 * physics world to the base class.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/render/RenderFields.h"

namespace Engine {

void BoxCollider::ReadFields(const Json& fields) {
    Collider::ReadFields(fields);
    mSize = RenderFields::ReadVec3(fields, "size", mSize);
}

void BoxCollider::CopyFieldsFrom(const Component& original) {
    Collider::CopyFieldsFrom(original);
    if (const auto* other = dynamic_cast<const BoxCollider*>(&original)) mSize = other->mSize;
}

void BoxCollider::SetSize(const Vec3& size) {
    // An equal size returns early, which spares a body rebuild.
    if (mSize == size) return;
    mSize = size;
    ShapeChanged();
}

} // namespace Engine

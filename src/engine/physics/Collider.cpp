/*
 * Ties a component's enabled state to its place in a PhysicsWorld. Enabling adds it; disabling
 * removes it, but the world keeps its body parked for reuse. So mWorld and mParkedIn tell the
 * state apart, and at most one of them is set. Setting changes go through ShapeChanged, which acts
 * on whichever applies.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderFields.h"

namespace Engine {

Collider::~Collider() {
    // Teardown sends OnDisable first; this covers a collider freed straight from a world.
    if (mWorld) mWorld->Remove(*this);
    // Must follow Remove, which parks the collider and sets mParkedIn. Forget then clears the
    // slot, so the world keeps no pointer to freed memory.
    if (mParkedIn) mParkedIn->Forget(*this);
}

void Collider::ReadFields(const Json& fields) {
    mbTrigger = JsonReader::GetBool(fields, "isTrigger", mbTrigger);
    mCenter = RenderFields::ReadVec3(fields, "center", mCenter);
}

void Collider::CopyFieldsFrom(const Component& original) {
    if (const auto* other = dynamic_cast<const Collider*>(&original)) {
        mbTrigger = other->mbTrigger;
        mCenter = other->mCenter;
    }
}

void Collider::OnEnable() {
    // In a scene without physics mWorld stays null, and later setting changes are simply stored.
    if (PhysicsWorld* world = gameObject()->GetScene().Physics()) world->Add(*this);
}

void Collider::OnDisable() {
    if (mWorld) mWorld->Remove(*this);
}

void Collider::SetTrigger(bool bTrigger) {
    if (mbTrigger == bTrigger) return;
    mbTrigger = bTrigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (mCenter == center) return;
    mCenter = center;
    ShapeChanged();
}

Bounds Collider::GetBounds() const { return mWorld ? mWorld->ColliderBounds(*this) : Bounds{}; }

RigidBody* Collider::AttachedRigidBody() const { return GetComponent<RigidBody>(); }

void Collider::ShapeChanged() {
    if (mWorld) mWorld->Rebuild(*this);
    else if (mParkedIn) mParkedIn->Forget(*this); // the waiting body has the old shape
}

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

} // namespace Engine

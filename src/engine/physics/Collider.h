// Base of the collider components (box, sphere, capsule, triangle mesh): a shape
// at the object's transform that joins the scene's physics world while active and
// enabled. Solid or trigger; its layer is the object's named layer.
//
// Template fields of every collider: "isTrigger" (bool, default false) and
// "center" ([x, y, z] offset in the object's space, default 0). See the kinds for the rest.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class PhysicsWorld;
class RigidBody;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    ~Collider() override;

    // ---- life cycle ----
    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;
    void OnEnable() override;  // joins the scene's physics world
    void OnDisable() override; // leaves it; overlapping triggers report their exit

    // ---- settings ----
    ColliderKind Kind() const { return mKind; }
    bool IsTrigger() const { return mbTrigger; }
    void SetTrigger(bool bTrigger);
    const Vec3& Center() const { return mCenter; }
    void SetCenter(const Vec3& center);

    // ---- state ----
    // The world it is in; null while inactive, disabled or in a scene without physics.
    PhysicsWorld* World() const { return mWorld; }
    // World-space box around the shape (moved objects synced first); empty when not in a world.
    Bounds GetBounds() const;
    // The rigid body on the same object, if any (active or not).
    RigidBody* AttachedRigidBody() const;

protected:
    explicit Collider(ColliderKind kind) : mKind(kind) {}
    // A shape setting changed: the world rebuilds the collider's shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    ColliderKind mKind;
    Vec3 mCenter;               // metres, in the object's space (scaled with it)
    bool mbTrigger = false;
    PhysicsWorld* mWorld = nullptr;    // null means not in a world
    PhysicsWorld* mParkedIn = nullptr; // the world keeping its body while it is out; null means none
    int mSlot = -1;                    // place in that world's collider table; -1 when in none
};

} // namespace Engine

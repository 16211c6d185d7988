// Makes the colliders on its object a body: kinematic ones follow the transform
// set by code; a dynamic one (debris) is moved by gravity and forces and writes
// its pose back after each physics step. Contacts are only tested for pairs in
// which at least one side has a rigid body, so plain colliders never touch each other.
//
// Template fields: "mass" (kg, default 1), "isKinematic" (default false),
// "useGravity" (default true), "drag" and "angularDrag" (damping per second,
// defaults 0 and 0.05), "freezeRotation" and "freezePosition" (true for all axes,
// or [x, y, z] bools in world axes; default none).
//
// A dynamic body is simulated on the first solid box, sphere or capsule collider of
// its object; the object's other colliders (triggers, meshes) follow its transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Collider;

enum class ForceMode {
    Force,          // newtons, over the next step
    Acceleration,   // metres per second squared, over the next step (mass ignored)
    Impulse,        // newton seconds, at once
    VelocityChange  // metres per second, at once (mass ignored)
};

struct AxisFlags {
    bool x = false;
    bool y = false;
    bool z = false;
    bool operator==(const AxisFlags&) const = default;
};

class RigidBody : public Component {
public:
    // ---- life cycle ----
    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- settings ----
    bool IsKinematic() const { return mbKinematic; }
    void SetKinematic(bool bKinematic);
    float Mass() const { return mMass; }
    void SetMass(float kilograms); // at least 0.001
    bool UsesGravity() const { return mbUseGravity; }
    void SetUseGravity(bool bUseGravity);
    void SetDrag(float drag, float angularDrag);
    const AxisFlags& FrozenRotation() const { return mFreezeRotation; }
    void SetFreezeRotation(const AxisFlags& axes);
    void SetFreezeRotation(bool bAll) { SetFreezeRotation(AxisFlags{bAll, bAll, bAll}); }
    const AxisFlags& FrozenPosition() const { return mFreezePosition; }
    void SetFreezePosition(const AxisFlags& axes);

    // ---- motion ----
    // Metres per second and radians per second, world axes. A kinematic body keeps
    // what is set (it is not moved by it); a dynamic one reads the simulation.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    // Dynamic bodies only (ignored while kinematic or out of the world), through the centre of mass.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // True while the world simulates it (dynamic, active, with a collider to carry it).
    bool IsSimulated() const { return mCarrier != nullptr; }

private:
    friend class PhysicsWorld;

    void SettingsChanged(); // the world rebuilds the object's colliders

    float mMass = 1.0f;         // kilograms
    float mDrag = 0.0f;         // linear damping, share of velocity lost per second
    float mAngularDrag = 0.05f; // angular damping, share lost per second
    Vec3 mVelocity;             // metres per second; the simulation's while simulated
    Vec3 mAngularVelocity;      // radians per second
    AxisFlags mFreezeRotation;
    AxisFlags mFreezePosition;
    bool mbKinematic = false;
    bool mbUseGravity = true;
    Collider* mCarrier = nullptr; // the collider the world simulates the body on; null when not simulated
};

} // namespace Engine

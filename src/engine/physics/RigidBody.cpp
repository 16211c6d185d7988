/*
 * Keeps a body's settings and passes its motion calls to the physics world. A setter stores its
 * value, then has the world rebuild the object's colliders with it. Velocity has two homes: the
 * world while mCarrier is set, the members otherwise. Forces are not stored, so without a carrier
 * they are dropped.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
// true/false for all three axes, or [x, y, z] bools.
AxisFlags ReadAxes(const Json& fields, std::string_view name, const AxisFlags& fallback) {
    const Json* value = JsonReader::Member(fields, name);
    if (!value) return fallback;
    if (value->is_boolean()) {
        bool b = value->get<bool>();
        return {b, b, b};
    }
    // A malformed list is refused whole: [true, false] or [true, 1, false] gives the fallback on
    // all three axes, never a mix.
    if (!value->is_array() || value->size() != 3) return fallback;
    for (const Json& part : *value)
        if (!part.is_boolean()) return fallback;
    return {(*value)[0].get<bool>(), (*value)[1].get<bool>(), (*value)[2].get<bool>()};
}
} // namespace

// Each current value is its own fallback, so an absent field changes nothing.
void RigidBody::ReadFields(const Json& fields) {
    // Bullet takes zero mass to mean an immovable body, so 0 or -5 becomes 0.001.
    mMass = std::max(0.001f, JsonReader::GetFloat(fields, "mass", mMass));
    mbKinematic = JsonReader::GetBool(fields, "isKinematic", mbKinematic);
    mbUseGravity = JsonReader::GetBool(fields, "useGravity", mbUseGravity);
    mDrag = JsonReader::GetFloat(fields, "drag", mDrag);
    mAngularDrag = JsonReader::GetFloat(fields, "angularDrag", mAngularDrag);
    mFreezeRotation = ReadAxes(fields, "freezeRotation", mFreezeRotation);
    mFreezePosition = ReadAxes(fields, "freezePosition", mFreezePosition);
}

// Velocities and mCarrier are not copied, as they are running state rather than settings.
void RigidBody::CopyFieldsFrom(const Component& original) {
    if (const auto* other = dynamic_cast<const RigidBody*>(&original)) {
        mMass = other->mMass;
        mDrag = other->mDrag;
        mAngularDrag = other->mAngularDrag;
        mFreezeRotation = other->mFreezeRotation;
        mFreezePosition = other->mFreezePosition;
        mbKinematic = other->mbKinematic;
        mbUseGravity = other->mbUseGravity;
    }
}

void RigidBody::OnEnable() { SettingsChanged(); }
void RigidBody::OnDisable() { SettingsChanged(); }

void RigidBody::SetKinematic(bool bKinematic) {
    if (mbKinematic == bKinematic) return;
    // Both reads must come before the rebuild, while the carrier can still give the simulated
    // values. If 5 was set and drag has slowed the body to 2, the member still says 5 until this
    // line stores 2.
    mVelocity = Velocity(); // a body turning kinematic keeps the velocity it had
    mAngularVelocity = AngularVelocity();
    mbKinematic = bKinematic;
    SettingsChanged();
}

void RigidBody::SetMass(float kilograms) {
    // Clamping before the comparison lets a repeated SetMass(0) return early instead of rebuilding
    // again.
    kilograms = std::max(0.001f, kilograms);
    if (mMass == kilograms) return;
    mMass = kilograms;
    SettingsChanged();
}

void RigidBody::SetUseGravity(bool bUseGravity) {
    if (mbUseGravity == bUseGravity) return;
    mbUseGravity = bUseGravity;
    SettingsChanged();
}

// Rebuilds even when both values are unchanged.
void RigidBody::SetDrag(float drag, float angularDrag) {
    mDrag = drag;
    mAngularDrag = angularDrag;
    SettingsChanged();
}

void RigidBody::SetFreezeRotation(const AxisFlags& axes) {
    if (mFreezeRotation == axes) return;
    mFreezeRotation = axes;
    SettingsChanged();
}

void RigidBody::SetFreezePosition(const AxisFlags& axes) {
    if (mFreezePosition == axes) return;
    mFreezePosition = axes;
    SettingsChanged();
}

Vec3 RigidBody::Velocity() const {
    return mCarrier ? mCarrier->World()->BodyVelocity(*this) : mVelocity;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    // Stored even while simulated, so the member holds the last value set, not the current speed.
    mVelocity = velocity;
    if (mCarrier) mCarrier->World()->SetBodyVelocity(*this, velocity);
}

Vec3 RigidBody::AngularVelocity() const {
    return mCarrier ? mCarrier->World()->BodyAngularVelocity(*this) : mAngularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    mAngularVelocity = radiansPerSecond;
    if (mCarrier) mCarrier->World()->SetBodyAngularVelocity(*this, radiansPerSecond);
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (mCarrier) mCarrier->World()->ApplyForce(*this, force, mode, false);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (mCarrier) mCarrier->World()->ApplyForce(*this, torque, mode, true);
}

void RigidBody::SettingsChanged() {
    // Without an object or a physics world the new value just stays in its member; OnEnable calls
    // this again.
    if (!gameObject()) return;
    if (PhysicsWorld* world = gameObject()->GetScene().Physics()) world->RebuildObject(*gameObject());
}

} // namespace Engine

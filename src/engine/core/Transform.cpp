/*
 * Converts between local and world pose by walking the parent chain. Setters store local values
 * only and call Changed, which advances a counter shared by all transforms; nothing is pushed to
 * children. World reads compare PoseStamp with the stamp beside the cached value, so a moved
 * parent reaches its descendants at their next read.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Engine {

namespace {
// An axis with zero scale cannot be undone, so it yields 0 instead of infinity or NaN.
Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f, s.z != 0.0f ? v.z / s.z : 0.0f};
}
} // namespace

Transform* Transform::Parent() const {
    GameObject* parent = mOwner.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

// Takes the newest change on the chain: a child changed at 3 under a parent changed at 7 gets 7,
// so world values it cached at 3 are recomputed.
std::uint64_t Transform::PoseStamp() const {
    if (mStampAt == sChangeCount) return mPoseStamp;
    const Transform* parent = Parent();
    mPoseStamp = parent ? std::max(mChangedAt, parent->PoseStamp()) : mChangedAt;
    mStampAt = sChangeCount;
    return mPoseStamp;
}

Vec3 Transform::Position() const {
    const Transform* parent = Parent();
    if (!parent) return mLocalPosition;
    std::uint64_t stamp = PoseStamp();
    if (stamp != mPositionStamp) {
        mWorldPosition = parent->TransformPoint(mLocalPosition);
        mPositionStamp = stamp;
    }
    return mWorldPosition;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* parent = Parent();
    mLocalPosition = parent ? parent->InverseTransformPoint(world) : world;
    Changed();
}

Quat Transform::Rotation() const {
    const Transform* parent = Parent();
    if (!parent) return mLocalRotation;
    std::uint64_t stamp = PoseStamp();
    if (stamp != mRotationStamp) {
        mWorldRotation = (parent->Rotation() * mLocalRotation).Normalized();
        mRotationStamp = stamp;
    }
    return mWorldRotation;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* parent = Parent();
    mLocalRotation = parent ? (parent->Rotation().Inverse() * world).Normalized() : world.Normalized();
    Changed();
}

void Transform::SetPositionAndRotation(const Vec3& world, const Quat& rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    if (!parent) return mLocalScale;
    std::uint64_t stamp = PoseStamp();
    if (stamp != mScaleStamp) {
        mWorldScale = parent->LossyScale().Scaled(mLocalScale);
        mScaleStamp = stamp;
    }
    return mWorldScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 p = mLocalPosition + mLocalRotation * local.Scaled(mLocalScale);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(p) : p;
}

// Undoes the outermost parent first, then this transform's offset, rotation and scale, the reverse
// of TransformPoint. Unrotated at x 10 with scale 2, world x 14 gives (14 - 10) / 2 = 2.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    const Transform* parent = Parent();
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    return SafeDivide(mLocalRotation.Inverse() * (inParent - mLocalPosition), mLocalScale);
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(Position() + delta);
    else
        SetPosition(Position() + Rotation() * delta);
}

void Transform::Rotate(const Vec3& eulerDeg, Space relativeTo) {
    Quat q = Quat::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self) {
        mLocalRotation = (mLocalRotation * q).Normalized();
        Changed();
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 forward = worldTarget - Position();
    // A target within about 1e-6 of the position gives no usable direction, so the rotation stays.
    if (forward.SqrLength() < 1e-12f) return;
    SetRotation(Quat::LookRotation(forward, worldUp));
}

} // namespace Engine

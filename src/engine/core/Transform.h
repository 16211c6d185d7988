// An object's place: local position, rotation and scale relative to its parent,
// and world values computed through the parents (kept with the pose stamp they
// belong to, so asking again while nothing above moved costs no maths). Every
// GameObject has one.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : mOwner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& Owner() const { return mOwner; }
    Transform* Parent() const; // null for a root

    // ---- local ----
    const Vec3& LocalPosition() const { return mLocalPosition; }
    void SetLocalPosition(const Vec3& p) { mLocalPosition = p; Changed(); }
    const Quat& LocalRotation() const { return mLocalRotation; }
    void SetLocalRotation(const Quat& q) { mLocalRotation = q.Normalized(); Changed(); }
    Vec3 LocalEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& deg) { mLocalRotation = Quat::Euler(deg); Changed(); }
    const Vec3& LocalScale() const { return mLocalScale; }
    void SetLocalScale(const Vec3& s) { mLocalScale = s; Changed(); }

    // ---- world ----
    Vec3 Position() const;
    void SetPosition(const Vec3& world);
    Quat Rotation() const;
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(Quat::Euler(deg)); }
    void SetPositionAndRotation(const Vec3& world, const Quat& rotation);
    // Product of the scales up the chain (exact without rotated non-uniform parents).
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }

    // ---- conversions ----
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return Rotation().Inverse() * world; }

    // ---- moves ----
    void Translate(const Vec3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vec3& eulerDeg, Space relativeTo = Space::Self);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3::Up());

    // ---- change tracking ----
    // Bumped by every change to any transform (and by reparenting): the physics
    // world compares it to skip syncing colliders when nothing moved.
    static std::uint64_t ChangeCount() { return sChangeCount; }
    static void Touch() { ++sChangeCount; }
    // This transform's local values or parent changed (bumps ChangeCount too).
    void Changed() { mChangedAt = ++sChangeCount; }
    // The latest ChangeCount at which this transform or one above it changed: while
    // it stays the same, so does the world pose (the physics world syncs by it).
    std::uint64_t PoseStamp() const;

private:
    static constexpr std::uint64_t NOT_CACHED = ~std::uint64_t{0};

    inline static std::uint64_t sChangeCount = 0;

    GameObject& mOwner;
    Vec3 mLocalPosition;           // metres, in the parent's space
    Quat mLocalRotation;
    Vec3 mLocalScale{1, 1, 1};
    std::uint64_t mChangedAt = 0;  // ChangeCount when this transform last changed
    // The pose stamp as of ChangeCount mStampAt: while nothing anywhere changes it holds,
    // so a pass over many objects walks each parent chain once.
    mutable std::uint64_t mPoseStamp = 0;
    mutable std::uint64_t mStampAt = NOT_CACHED;
    // World values as of the pose stamp beside each (NOT_CACHED: not worked out yet).
    mutable Vec3 mWorldPosition;
    mutable Quat mWorldRotation;
    mutable Vec3 mWorldScale;
    mutable std::uint64_t mPositionStamp = NOT_CACHED;
    mutable std::uint64_t mRotationStamp = NOT_CACHED;
    mutable std::uint64_t mScaleStamp = NOT_CACHED;
};

} // namespace Engine

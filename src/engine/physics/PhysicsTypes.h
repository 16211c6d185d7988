// What physics queries and contact events hand back: ray hits, collisions and
// world-space bounds. Plain values; the colliders they name belong to the scene.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class GameObject;

// World-space axis-aligned box; an empty one (collider not in a world) has min == max == 0.
struct Bounds {
    Vec3 min;
    Vec3 max;

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
    Vec3 Extents() const { return Size() * 0.5f; }
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

struct RaycastHit {
    Vec3 point;                  // world position of the hit
    Vec3 normal;                 // unit surface normal, facing the ray's origin
    float distance = 0.0f;       // metres from the ray's origin
    Collider* collider = nullptr; // null when nothing was hit

    GameObject* gameObject() const;
};

// Handed to OnCollisionEnter: the other side of the contact.
struct Collision {
    Collider* collider = nullptr; // the other object's collider (never null when delivered)
    Vec3 point;                   // world position of the deepest contact point
    Vec3 normal;                  // unit normal pointing from the other collider towards the receiver

    GameObject* gameObject() const;
};

} // namespace Engine

// One scene's physics: the colliders of its active objects in a Bullet world
// (hidden here), stepped at the fixed delta by Engine::Runtime, with ray and
// sphere queries and trigger/collision events.
//
// Each step: colliders whose objects moved are synced, bodies are simulated and
// dynamic ones write their pose back, then the contact pairs are compared with the
// last step's. DeliverEvents then calls, on the active and enabled components of
// both objects: OnTriggerEnter / OnTriggerExit when a pair with a trigger starts or
// stops overlapping, OnCollisionEnter when two solid colliders start touching.
// Each pair is reported once, in the order of the colliders' instance ids.
//
// A collider leaving the world (object deactivated or destroyed, collider disabled)
// ends its trigger pairs at once: the other side gets OnTriggerExit right then, or,
// when it happens while events are being delivered, right after the events queued
// before it. Its collision pairs end silently. Coming back starts new pairs. Its
// Bullet shape and body wait, out of Bullet's world, until it comes back needing the
// same kind of body, so a pooled copy reused during a run allocates nothing.
//
// Queries sync moved colliders first, so an object placed by code this frame is hit.
//
// A moving frame (SetMovingFrame) is an object whose descendants' colliders are kept
// in Bullet in its own space: moving it with MoveFrame changes nothing in Bullet for
// them, so a scrolling world of many colliders costs no re-sync or re-filing. The
// other colliders are kept relative to the frame and follow it. Everything the world
// hands out (hits, bounds, contact points, velocities, gravity) is in world space.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsTypes.h"

namespace Engine {

class Collider;
class GameObject;
class RigidBody;
enum class ForceMode;

class PhysicsWorld {
public:
    // "Unlimited" ray length: long enough for any course, short enough for float precision.
    static constexpr float MAX_RAY_DISTANCE = 1000.0f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of Scene::Current(); null when there is none.
    static PhysicsWorld* Current();

    // ---- settings ----
    void SetGravity(const Vec3& metresPerSecondSquared); // default (0, -9.81, 0)
    Vec3 Gravity() const;
    // The collision matrix (symmetric; every pair collides by default). Queries are
    // not affected: they take their own layer mask.
    void SetLayerCollision(std::string_view layerA, std::string_view layerB, bool bCollide);
    bool LayersCollide(std::string_view layerA, std::string_view layerB) const;

    // ---- moving frame ----
    // The object whose descendants stay still in Bullet while it moves; null for none.
    // Its scale is taken as uniform; a frame that turns carries no spin into bodies.
    void SetMovingFrame(GameObject* frame);
    GameObject* MovingFrame() const;
    // Puts the frame at this world pose. Colliders under it are not re-synced for the
    // move (moving the frame's transform directly works too, but checks them all).
    void MoveFrame(const Vec3& position, const Quat& rotation);

    // ---- stepping (Engine::Runtime calls these once per fixed step) ----
    void Step(float fixedDeltaSeconds);
    void DeliverEvents();
    // From here on leaving colliders tell nobody (the scene is being torn down).
    void BeginShutdown();

    // ---- queries ----
    // Closest solid collider on the ray within maxDistance on the layers in layerMask;
    // triggers never stop it. direction need not be unit length (zero finds nothing).
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                 float maxDistance = MAX_RAY_DISTANCE, std::uint32_t layerMask = PhysicsLayers::ALL);
    // The same ray against the given colliders only, without searching the world: for
    // callers that know what can lie under a point (a track piece snapping its objects
    // onto its own surface). Colliders not in this world are skipped. Hits match
    // Raycast's where nothing else lies on the ray; RaycastCount does not count it.
    bool RaycastAmong(const Vec3& origin, const Vec3& direction, const std::vector<Collider*>& colliders,
                      RaycastHit& hit, float maxDistance = MAX_RAY_DISTANCE,
                      std::uint32_t layerMask = PhysicsLayers::ALL);
    // Colliders touching the sphere, each once, in instance-id order, appended to out
    // (reuse the vector: nothing is allocated once it has grown). Returns how many.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      std::uint32_t layerMask = PhysicsLayers::ALL, bool bIncludeTriggers = true);
    // Brings every moved collider up to date; queries and steps call it themselves.
    void SyncTransforms();

    // ---- statistics ----
    int ColliderCount() const;
    int StepCount() const;
    // Ray casts asked for since the world was made (--stats reports them per frame).
    std::uint64_t RaycastCount() const;

    struct Impl; // the Bullet side, defined in PhysicsWorld.cpp only

private:
    friend class Collider;
    friend class RigidBody;

    // Collider life in the world.
    void Add(Collider& collider);
    void Remove(Collider& collider); // its body waits in the world for it to come back
    void Forget(Collider& collider); // drops a waiting body (collider destroyed or reshaped)
    void Rebuild(Collider& collider);       // new shape or body settings; pairs carry on
    void RebuildObject(GameObject& object); // every collider of the object
    Bounds ColliderBounds(const Collider& collider);
    // One joined collider brought up to its object's pose (and layer), as SyncTransforms does.
    void SyncSlot(std::size_t slot);
    void RefreshFrame(); // notices a frame that moved, rescaled or went away

    // Rigid body access (the body is simulated on its carrier collider).
    Vec3 BodyVelocity(const RigidBody& body) const;
    Vec3 BodyAngularVelocity(const RigidBody& body) const;
    void SetBodyVelocity(RigidBody& body, const Vec3& velocity);
    void SetBodyAngularVelocity(RigidBody& body, const Vec3& velocity);
    void ApplyForce(RigidBody& body, const Vec3& force, ForceMode mode, bool bTorque);

    std::unique_ptr<Impl> mImpl;
};

} // namespace Engine

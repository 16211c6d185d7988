#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriangleMesh.h"

namespace Engine {

namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// How far ahead a moving collider's tree box reaches: this many times its half size.
constexpr btScalar BROADPHASE_PREDICTION = 2.0f;

enum class BodyKind {
    Static,    // no rigid body: placed by code, never tested against other plain colliders
    Kinematic, // follows its transform; a rigid body's collider that does not carry a dynamic body
    Dynamic    // carries a dynamic body: simulated, writes its pose back
};

// The tree over one TriangleMesh, shared by every collider that uses the mesh.
struct MeshTree {
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;

    explicit MeshTree(const TriangleMesh& mesh)
        : triangles(mesh.TriangleCount(), reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh.Indices().data())),
                    3 * sizeof(std::uint32_t), static_cast<int>(mesh.Vertices().size()),
                    const_cast<btScalar*>(&mesh.Vertices().data()->x), sizeof(Vec3)),
          shape(std::make_unique<btBvhTriangleMeshShape>(&triangles, true)) {}
};

struct Entry {
    Collider* collider = nullptr;   // null means a free slot
    bool bJoined = false;           // false: the collider is out and its body waits outside Bullet's world for it
    RigidBody* rigidBody = nullptr; // the object's active body; null for a plain collider
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<const TriangleMesh> mesh; // keeps a mesh collider's shared tree alive
    std::unique_ptr<btRigidBody> body;
    BodyKind kind = BodyKind::Static;
    int id = 0;     // the collider's instance id: the stable key of its pairs
    int layer = 0;  // bit index of the object's layer
    std::uint64_t stamp = 0; // the object's Transform::PoseStamp when last synced
    // The pose Bullet has, as last synced: in the moving frame's space for a collider
    // under it, else the world pose as seen from the frame (the world pose without one).
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool bInFrame = false;
    const Transform* transform = nullptr; // the object's, as of the last sync
    std::uint64_t poseSerial = 0;  // the frame pose the pose above was worked out against
    std::uint64_t spaceSerial = 0; // the frame (and its scale) it was worked out in
};

enum class PairKind : std::uint8_t { Trigger, Collision };

struct Pair {
    int idA = 0; // idA < idB
    int idB = 0;
    PairKind kind = PairKind::Trigger;
    Collider* a = nullptr;
    Collider* b = nullptr;

    bool operator<(const Pair& o) const {
        if (idA != o.idA) return idA < o.idA;
        if (idB != o.idB) return idB < o.idB;
        return kind < o.kind;
    }
    bool SameKey(const Pair& o) const { return idA == o.idA && idB == o.idB && kind == o.kind; }
};

struct Candidate {
    Pair pair;
    float distance = 0.0f; // of the deepest point; negative means overlapping
    Vec3 point;
    Vec3 normal;           // towards pair.a
};

enum class EventKind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    Vec3 point;
    Vec3 normal; // towards a
};

// Layers by the collision matrix, and never two plain colliders (user index 2 marks a rigid body).
struct LayerFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        return o0->getUserIndex2() != 0 || o1->getUserIndex2() != 0;
    }
};

// Bullet allocates through its own malloc hook, past operator new: its heap blocks are
// counted here so allocations per frame covers the physics too.
//
// Its broadphase moves a proxy between its two trees whenever the proxy starts or stops
// moving (placing a pooled copy, parking it), freeing a node in one tree and allocating
// one in the other. So small blocks go back on a free list by size class and are handed
// out again: a steady course reaches the heap for none. The lists only ever hold what
// was once in use at the same time.
constexpr std::size_t BLOCK_HEADER = 16; // keeps malloc's 16-byte alignment for Bullet's own aligning
constexpr std::size_t BLOCK_STEP = 32;
constexpr std::size_t BLOCK_CLASSES = 128; // blocks of up to 4 KiB are kept (tree walks grow their stacks)

struct BulletBlocks {
    std::mutex lock;
    void* free[BLOCK_CLASSES] = {}; // per class, a list linked through each block's first word
};

BulletBlocks& Blocks() {
    static BulletBlocks* blocks = new BulletBlocks(); // never freed: Bullet frees blocks until exit
    return *blocks;
}

void* BulletAlloc(std::size_t size) {
    std::size_t sizeClass = (size + BLOCK_STEP - 1) / BLOCK_STEP; // 0 and above BLOCK_CLASSES: not kept
    if (sizeClass >= 1 && sizeClass <= BLOCK_CLASSES) {
        BulletBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> hold(blocks.lock);
        if (void* block = blocks.free[sizeClass - 1]) {
            blocks.free[sizeClass - 1] = *static_cast<void**>(block);
            return static_cast<char*>(block) + BLOCK_HEADER;
        }
        size = sizeClass * BLOCK_STEP;
    }
    AllocationCounter::Add();
    auto* block = static_cast<char*>(std::malloc(size + BLOCK_HEADER));
    if (!block) return nullptr;
    *reinterpret_cast<std::size_t*>(block + sizeof(void*)) = sizeClass;
    return block + BLOCK_HEADER;
}

void BulletFree(void* p) {
    if (!p) return;
    char* block = static_cast<char*>(p) - BLOCK_HEADER;
    std::size_t sizeClass = *reinterpret_cast<std::size_t*>(block + sizeof(void*));
    if (sizeClass >= 1 && sizeClass <= BLOCK_CLASSES) {
        BulletBlocks& blocks = Blocks();
        std::lock_guard<std::mutex> hold(blocks.lock);
        *reinterpret_cast<void**>(block) = blocks.free[sizeClass - 1];
        blocks.free[sizeClass - 1] = block;
        return;
    }
    std::free(block);
}

// Each collider in the broadphase holds a proxy and up to two tree nodes. Blocks for
// that many are made once for the process and left on the lists, so a course that gets
// busier mid-run (more pooled copies out at once than ever before) takes them from there.
constexpr int RESERVED_PROXIES = 2048;
void ReserveBroadphaseBlocks() {
    std::vector<void*> blocks;
    blocks.reserve(3 * RESERVED_PROXIES);
    for (int i = 0; i < RESERVED_PROXIES; ++i) {
        blocks.push_back(btAlignedAlloc(sizeof(btDbvtProxy), 16));
        blocks.push_back(btAlignedAlloc(sizeof(btDbvtNode), 16));
        blocks.push_back(btAlignedAlloc(sizeof(btDbvtNode), 16));
    }
    for (void* block : blocks) btAlignedFree(block);
}

// Installed before the first world builds anything; the hook stays for the process.
bool CountBulletAllocations() {
    static const bool bInstalled =
        (btAlignedAllocSetCustom(&BulletAlloc, &BulletFree), ReserveBroadphaseBlocks(), true);
    return bInstalled;
}

// The solver's scratch arrays grow to the busiest step seen. Room for a burst of
// debris landing together is made with the world, so the first burst mid-run finds it.
constexpr int SOLVER_BODIES = 256;
constexpr int SOLVER_CONTACTS = 1024;
struct ReservedSolver final : btSequentialImpulseConstraintSolver {
    ReservedSolver() {
        m_tmpSolverBodyPool.reserve(SOLVER_BODIES);
        m_tmpSolverContactConstraintPool.reserve(SOLVER_CONTACTS);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * SOLVER_CONTACTS);
        m_orderTmpConstraintPool.reserve(SOLVER_CONTACTS);
        m_orderFrictionConstraintPool.reserve(2 * SOLVER_CONTACTS);
    }
};

// Room for the contact manifolds of a busy step: a burst touching the course opens many at once.
constexpr int RESERVED_MANIFOLDS = 1024;
struct ReservedDispatcher final : btCollisionDispatcher {
    explicit ReservedDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
        m_manifoldsPtr.reserve(RESERVED_MANIFOLDS);
    }
};

// The pair cache's array and hash grow together, by doubling, as pairs are added. Adding
// and removing this many pairs of stand-in proxies grows both once, before the world runs;
// the pairs' order never depends on the room, so contacts come in the same order.
constexpr int RESERVED_PAIRS = 4096;
void ReservePairs(btOverlappingPairCache& cache) {
    const btVector3 zero(0, 0, 0);
    std::vector<btBroadphaseProxy> proxies;
    proxies.reserve(RESERVED_PAIRS + 1);
    for (int i = 0; i <= RESERVED_PAIRS; ++i) {
        proxies.emplace_back(zero, zero, nullptr, -1, -1);
        proxies.back().m_uniqueId = i + 1;
    }
    for (int i = 1; i <= RESERVED_PAIRS; ++i) cache.addOverlappingPair(&proxies[0], &proxies[static_cast<std::size_t>(i)]);
    for (int i = 1; i <= RESERVED_PAIRS; ++i)
        cache.removeOverlappingPair(&proxies[0], &proxies[static_cast<std::size_t>(i)], nullptr);
}

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// The closest solid hit on the mask's layers. The callback's own group/mask would
// otherwise filter against our layer bits, so the test is replaced outright.
struct MaskedRay final : btCollisionWorld::ClosestRayResultCallback {
    MaskedRay(const btVector3& from, const btVector3& to, std::uint32_t mask)
        : ClosestRayResultCallback(from, to), mMask(mask) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; // exact points on boxes
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !IsTriggerObject(o) && (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mMask) != 0;
    }
    std::uint32_t mMask;
};

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    ReservedDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    ReservedSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;

    std::vector<std::unique_ptr<Entry>> entries; // by slot
    std::vector<int> freeSlots;
    // The slots of joined colliders, ascending: a sync walks these, not the pool's waiting bodies.
    std::vector<std::size_t> joinedSlots;
    void Joined(std::size_t slot) { joinedSlots.insert(std::lower_bound(joinedSlots.begin(), joinedSlots.end(), slot), slot); }
    void Left(std::size_t slot) {
        auto at = std::lower_bound(joinedSlots.begin(), joinedSlots.end(), slot);
        if (at != joinedSlots.end() && *at == slot) joinedSlots.erase(at);
    }
    std::uint32_t matrix[PhysicsLayers::MAX_LAYERS]; // bit j of row i: layers i and j collide

    std::vector<Pair> touching;     // sorted: the pairs in contact after the last step
    std::vector<Pair> nextTouching; // scratch, swapped with touching
    std::vector<Candidate> candidates;
    std::vector<Event> events;      // waiting for DeliverEvents

    btSphereShape probeShape{1.0f};
    btCollisionObject probe;

    std::uint64_t syncedTransforms = ~std::uint64_t{0};
    std::uint64_t syncedLayers = ~std::uint64_t{0};

    // The moving frame: Bullet's space. Without one, Bullet's space is the world.
    static constexpr std::uint64_t NO_STAMP = ~std::uint64_t{0};
    struct Frame {
        Scene* scene = nullptr; // null: no frame
        GameObjectId id;
        Vec3 position; // its world pose as last read
        Quat rotation;
        Vec3 scale{1, 1, 1};
        std::uint64_t stamp = NO_STAMP;     // its PoseStamp when last read
        // Its PoseStamp right after MoveFrame moved it, with everything under it synced
        // just before: a collider under it whose stamp is this has not moved in its space.
        std::uint64_t moveStamp = NO_STAMP;
    } frame;
    GameObject* frameObject = nullptr; // frame resolved by the last RefreshFrame
    std::uint64_t poseSerial = 1;  // bumped when the frame's pose changes
    std::uint64_t spaceSerial = 1; // bumped when the frame or its scale changes
    std::uint64_t syncedPose = 0;
    std::uint64_t syncedSpace = 0;
    Vec3 gravity{0.0f, -9.81f, 0.0f}; // in world space
    int colliderCount = 0;
    int stepCount = 0;
    std::uint64_t raycastCount = 0;
    bool bDelivering = false;
    bool bShuttingDown = false;

    Impl() {
        std::fill(std::begin(matrix), std::end(matrix), PhysicsLayers::ALL);
        world.setGravity(ToBt(gravity));
        ReservePairs(*world.getPairCache()); // before the filter, which reads the proxies' objects
        // The world's lists of colliders and moving bodies have room for as many as the
        // broadphase blocks made for the process, so joining one mid-run grows no list.
        world.getCollisionObjectArray().reserve(RESERVED_PROXIES);
        world.getNonStaticRigidBodies().reserve(RESERVED_PROXIES);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false); // static colliders are updated when they move
        // New and moved proxies are paired in the step's own pass, not each on its own
        // against the whole tree (queries never read the pairs).
        broadphase.m_deferedcollide = true;
        // A moving collider's box in the tree reaches ahead along its motion, so a course
        // scrolling under the rider is re-filed in the tree every few steps, not every step.
        // The tree's boxes only choose which pairs are tested; contacts and hits stay exact.
        broadphase.setVelocityPrediction(BROADPHASE_PREDICTION);
        probe.setCollisionShape(&probeShape);
        entries.reserve(RESERVED_PROXIES);
        freeSlots.reserve(RESERVED_PROXIES);
        joinedSlots.reserve(RESERVED_PROXIES);
        touching.reserve(256);
        nextTouching.reserve(256);
        candidates.reserve(256);
        events.reserve(64);
    }

    Entry* EntryOf(const btCollisionObject* o) const {
        int slot = o->getUserIndex();
        if (slot < 0 || slot >= static_cast<int>(entries.size())) return nullptr;
        Entry* e = entries[static_cast<std::size_t>(slot)].get();
        return e->body.get() == o && e->bJoined ? e : nullptr;
    }
    Entry& EntryOf(const Collider& c) const { return *entries[static_cast<std::size_t>(c.mSlot)]; }

    static std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, Entry& e);
    static void Classify(Entry& e);
    bool Configure(Entry& e, int slot);
    void Settle(Entry& e);
    void TakeOut(Entry& e);

    bool Framed() const { return frame.scene != nullptr; }
    Vec3 ToFramePoint(const Vec3& w) const { return Framed() ? frame.rotation.Inverse() * (w - frame.position) : w; }
    Vec3 ToFrameDirection(const Vec3& w) const { return Framed() ? frame.rotation.Inverse() * w : w; }
    Vec3 ToWorldPoint(const Vec3& f) const { return Framed() ? frame.position + frame.rotation * f : f; }
    Vec3 ToWorldDirection(const Vec3& f) const { return Framed() ? frame.rotation * f : f; }
    Quat ToWorldRotation(const Quat& f) const { return Framed() ? frame.rotation * f : f; }
    // t's pose in Bullet's space; true when t lies under the frame.
    bool PoseOf(const Transform& t, Vec3& position, Quat& rotation, Vec3& scale) const;
    // e's pose and stamps from t, as a sync leaves them.
    void ReadPose(Entry& e, const Transform& t);
    void ReadFrame(const Transform& t);
    int Claim(); // a free slot, made when none is left
    btRigidBody* CarrierBody(const RigidBody& body) const;
};

// ---- construction ----

PhysicsWorld::PhysicsWorld() : mImpl((CountBulletAllocations(), std::make_unique<Impl>())) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& e : mImpl->entries) {
        if (!e->collider) continue;
        if (e->bJoined) mImpl->world.removeRigidBody(e->body.get());
        e->collider->mWorld = nullptr;
        e->collider->mParkedIn = nullptr;
        e->collider->mSlot = -1;
        if (e->rigidBody && e->rigidBody->mCarrier == e->collider) e->rigidBody->mCarrier = nullptr;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
    Scene* scene = Scene::Current();
    return scene ? scene->Physics() : nullptr;
}

// ---- settings ----

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    mImpl->gravity = gravity;
    mImpl->world.setGravity(ToBt(mImpl->ToFrameDirection(gravity)));
}
Vec3 PhysicsWorld::Gravity() const { return mImpl->gravity; }

// ---- moving frame ----

bool PhysicsWorld::Impl::PoseOf(const Transform& t, Vec3& position, Quat& rotation, Vec3& scale) const {
    if (frameObject) {
        const Transform* top = &frameObject->GetTransform();
        const Transform* up = &t;
        while (up && up != top) up = up->Parent();
        if (up) {
            // Composed up to the frame as Transform composes up to the root, so the pose
            // stays the same however far the frame has gone.
            Vec3 p;
            Quat r;
            Vec3 s{1, 1, 1};
            for (const Transform* cur = &t; cur != top; cur = cur->Parent()) {
                p = cur->LocalPosition() + cur->LocalRotation() * p.Scaled(cur->LocalScale());
                r = (cur->LocalRotation() * r).Normalized();
                s = cur->LocalScale().Scaled(s);
            }
            position = p.Scaled(frame.scale);
            rotation = r;
            scale = s.Scaled(frame.scale);
            return true;
        }
    }
    position = ToFramePoint(t.Position());
    rotation = Framed() ? frame.rotation.Inverse() * t.Rotation() : t.Rotation();
    scale = t.LossyScale();
    return false;
}

void PhysicsWorld::Impl::ReadPose(Entry& e, const Transform& t) {
    e.transform = &t;
    e.stamp = t.PoseStamp();
    e.poseSerial = poseSerial;
    e.spaceSerial = spaceSerial;
    e.bInFrame = PoseOf(t, e.position, e.rotation, e.scale);
}

void PhysicsWorld::Impl::ReadFrame(const Transform& t) {
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    Vec3 scale = t.LossyScale();
    if (position != frame.position || rotation != frame.rotation) ++poseSerial;
    if (scale != frame.scale) ++spaceSerial;
    bool bTurned = rotation != frame.rotation;
    frame.position = position;
    frame.rotation = rotation;
    frame.scale = scale;
    if (bTurned) world.setGravity(ToBt(ToFrameDirection(gravity)));
}

void PhysicsWorld::RefreshFrame() {
    Impl& m = *mImpl;
    if (!m.frame.scene) return;
    GameObject* object = m.frame.scene->Resolve(m.frame.id);
    if (!object) {
        // The frame is gone: Bullet's space is the world again.
        m.frame = {};
        m.frameObject = nullptr;
        ++m.poseSerial;
        ++m.spaceSerial;
        m.world.setGravity(ToBt(m.gravity));
        return;
    }
    m.frameObject = object;
    const Transform& t = object->GetTransform();
    std::uint64_t stamp = t.PoseStamp();
    if (stamp == m.frame.stamp) return;
    // Moved by someone else: what lies under it is checked by value at the next sync.
    m.frame.stamp = stamp;
    m.frame.moveStamp = Impl::NO_STAMP;
    m.ReadFrame(t);
}

void PhysicsWorld::SetMovingFrame(GameObject* object) {
    Impl& m = *mImpl;
    RefreshFrame();
    if (object == m.frameObject) return;
    m.frame = {};
    m.frameObject = object;
    if (object) {
        m.frame.scene = &object->GetScene();
        m.frame.id = object->Id();
        const Transform& t = object->GetTransform();
        m.frame.position = t.Position();
        m.frame.rotation = t.Rotation();
        m.frame.scale = t.LossyScale();
        m.frame.stamp = t.PoseStamp();
    }
    // Every collider is worked out again in the new space at the next sync.
    ++m.poseSerial;
    ++m.spaceSerial;
    m.world.setGravity(ToBt(m.ToFrameDirection(m.gravity)));
}

GameObject* PhysicsWorld::MovingFrame() const {
    const Impl& m = *mImpl;
    return m.frame.scene ? m.frame.scene->Resolve(m.frame.id) : nullptr;
}

void PhysicsWorld::MoveFrame(const Vec3& position, const Quat& rotation) {
    Impl& m = *mImpl;
    RefreshFrame();
    if (!m.frameObject) return;
    // Everything is brought up to date first, so afterwards a collider under the frame
    // still carrying the move's stamp is known to be where Bullet has it.
    SyncTransforms();
    Transform& t = m.frameObject->GetTransform();
    t.SetPositionAndRotation(position, rotation);
    m.frame.stamp = t.PoseStamp();
    m.frame.moveStamp = m.frame.stamp;
    m.ReadFrame(t);
}

void PhysicsWorld::SetLayerCollision(std::string_view layerA, std::string_view layerB, bool bCollide) {
    int a = PhysicsLayers::Index(layerA);
    int b = PhysicsLayers::Index(layerB);
    Impl& m = *mImpl;
    auto set = [&](int row, int bit) {
        if (bCollide) m.matrix[row] |= 1u << bit;
        else m.matrix[row] &= ~(1u << bit);
    };
    set(a, b);
    set(b, a);
    // New masks reach Bullet's broadphase by re-adding the bodies; pairs carry on.
    for (auto& e : m.entries) {
        if (!e->bJoined) continue; // waiting bodies take the matrix when they come back
        m.world.removeRigidBody(e->body.get());
        m.world.addRigidBody(e->body.get(), static_cast<int>(1u << e->layer), static_cast<int>(m.matrix[e->layer]));
    }
}

bool PhysicsWorld::LayersCollide(std::string_view layerA, std::string_view layerB) const {
    int a = PhysicsLayers::Index(layerA);
    int b = PhysicsLayers::Index(layerB);
    return (mImpl->matrix[a] & (1u << b)) != 0;
}

// ---- colliders in the world ----

namespace {

void ApplyScale(Entry& e) {
    Vec3 s = Abs(e.scale);
    if (e.collider->Kind() == ColliderKind::Sphere) {
        float largest = std::max(s.x, std::max(s.y, s.z));
        s = {largest, largest, largest};
    }
    e.shape->setLocalScaling(ToBt(s));
}

// bWake: the collider itself moved (not only the frame it is seen from).
void Place(btDiscreteDynamicsWorld& world, Entry& e, bool bWake = true) {
    Vec3 origin = e.position + e.rotation * e.collider->Center().Scaled(e.scale);
    btTransform pose(ToBt(e.rotation), ToBt(origin));
    e.body->setWorldTransform(pose);
    e.body->setInterpolationWorldTransform(pose);
    if (bWake && e.kind == BodyKind::Dynamic) e.body->activate(true);
    if (e.body->getBroadphaseHandle()) world.updateSingleAabb(e.body.get());
}

btVector3 AxisFactor(const AxisFlags& frozen) {
    return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

} // namespace

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const Collider& c, Entry& e) {
    switch (c.Kind()) {
    case ColliderKind::Box: {
        Vec3 half = Abs(static_cast<const BoxCollider&>(c).Size()) * 0.5f;
        return std::make_unique<btBoxShape>(ToBt(half));
    }
    case ColliderKind::Sphere:
        return std::make_unique<btSphereShape>(std::fabs(static_cast<const SphereCollider&>(c).Radius()));
    case ColliderKind::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(c);
        float radius = std::fabs(capsule.Radius());
        float middle = std::max(0.0f, capsule.Height() - 2.0f * radius); // Bullet's height leaves out the caps
        switch (capsule.Direction()) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, middle);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, middle);
        default: return std::make_unique<btCapsuleShape>(radius, middle);
        }
    }
    case ColliderKind::Mesh: {
        const std::shared_ptr<const TriangleMesh>& mesh = static_cast<const MeshCollider&>(c).Mesh();
        if (!mesh || mesh->TriangleCount() == 0) return nullptr;
        if (!mesh->mShape) mesh->mShape = std::make_shared<MeshTree>(*mesh);
        e.mesh = mesh;
        auto* tree = static_cast<MeshTree*>(mesh->mShape.get());
        return std::make_unique<btScaledBvhTriangleMeshShape>(tree->shape.get(), btVector3(1, 1, 1));
    }
    }
    return nullptr;
}

// What e's collider is now: its id, layer, rigid body and so the kind of body it needs.
void PhysicsWorld::Impl::Classify(Entry& e) {
    Collider& c = *e.collider;
    e.id = c.InstanceID();
    e.layer = PhysicsLayers::Index(c.gameObject()->Layer());
    RigidBody* rb = c.GetComponent<RigidBody>();
    e.rigidBody = rb && rb->IsActiveAndEnabled() ? rb : nullptr;
    e.kind = BodyKind::Static;
    if (e.rigidBody) {
        bool bCanCarry = !e.rigidBody->IsKinematic() && !c.IsTrigger() && c.Kind() != ColliderKind::Mesh;
        bool bFree = !e.rigidBody->mCarrier || e.rigidBody->mCarrier == &c;
        e.kind = bCanCarry && bFree ? BodyKind::Dynamic : BodyKind::Kinematic;
    }
}

// Builds the shape and body of e's collider from its settings and the object's pose. False when there is no shape.
bool PhysicsWorld::Impl::Configure(Entry& e, int slot) {
    Collider& c = *e.collider;
    Classify(e);
    e.body.reset();
    e.mesh.reset();
    e.shape = Impl::MakeShape(c, e);
    if (!e.shape) return false;

    ReadPose(e, c.gameObject()->GetTransform());
    ApplyScale(e);

    float mass = 0.0f;
    btVector3 inertia(0, 0, 0);
    if (e.kind == BodyKind::Dynamic) {
        mass = e.rigidBody->Mass();
        e.shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
    if (e.rigidBody) {
        info.m_linearDamping = Clamp01(e.rigidBody->mDrag);
        info.m_angularDamping = Clamp01(e.rigidBody->mAngularDrag);
    }
    e.body = std::make_unique<btRigidBody>(info);
    int flags = e.body->getCollisionFlags();
    if (e.kind == BodyKind::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        e.body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.body->setCollisionFlags(flags);
    e.body->setUserIndex(slot);
    e.body->setUserIndex2(e.rigidBody ? 1 : 0);

    if (e.kind == BodyKind::Dynamic) {
        RigidBody& body = *e.rigidBody;
        body.mCarrier = &c;
        e.body->setAngularFactor(AxisFactor(body.mFreezeRotation));
        e.body->setLinearFactor(AxisFactor(body.mFreezePosition));
        if (!body.mbUseGravity) {
            e.body->setFlags(e.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.body->setGravity(btVector3(0, 0, 0));
        }
        e.body->setLinearVelocity(ToBt(ToFrameDirection(body.mVelocity)));
        e.body->setAngularVelocity(ToBt(ToFrameDirection(body.mAngularVelocity)));
    }
    return true;
}

// Brings a waiting body of the same kind up to its collider's settings and pose, as
// Configure would have built it, without building anything.
void PhysicsWorld::Impl::Settle(Entry& e) {
    Collider& c = *e.collider;
    btRigidBody& b = *e.body;
    ReadPose(e, c.gameObject()->GetTransform());
    ApplyScale(e);
    b.setUserIndex2(e.rigidBody ? 1 : 0);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    switch (e.kind) {
    case BodyKind::Static: b.forceActivationState(ISLAND_SLEEPING); break; // as addRigidBody leaves a static body
    case BodyKind::Kinematic: b.forceActivationState(DISABLE_DEACTIVATION); break;
    case BodyKind::Dynamic: b.forceActivationState(ACTIVE_TAG); break;
    }
    if (!e.rigidBody) return;
    RigidBody& body = *e.rigidBody;
    b.setDamping(Clamp01(body.mDrag), Clamp01(body.mAngularDrag));
    if (e.kind != BodyKind::Dynamic) return;
    body.mCarrier = &c;
    btVector3 inertia(0, 0, 0);
    e.shape->calculateLocalInertia(body.Mass(), inertia);
    b.setMassProps(body.Mass(), inertia);
    b.updateInertiaTensor();
    b.setAngularFactor(AxisFactor(body.mFreezeRotation));
    b.setLinearFactor(AxisFactor(body.mFreezePosition));
    if (body.mbUseGravity) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(world.getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    b.setLinearVelocity(ToBt(ToFrameDirection(body.mVelocity)));
    b.setAngularVelocity(ToBt(ToFrameDirection(body.mAngularVelocity)));
}

int PhysicsWorld::Impl::Claim() {
    if (!freeSlots.empty()) {
        int slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    entries.push_back(std::make_unique<Entry>());
    return static_cast<int>(entries.size()) - 1;
}

// Takes e's body out of Bullet; a carried body keeps its velocity on the component.
void PhysicsWorld::Impl::TakeOut(Entry& e) {
    if (!e.body) return;
    world.removeRigidBody(e.body.get());
    if (e.rigidBody && e.rigidBody->mCarrier == e.collider) {
        e.rigidBody->mVelocity = ToWorldDirection(FromBt(e.body->getLinearVelocity()));
        e.rigidBody->mAngularVelocity = ToWorldDirection(FromBt(e.body->getAngularVelocity()));
        e.rigidBody->mCarrier = nullptr;
    }
}

void PhysicsWorld::Add(Collider& c) {
    Impl& m = *mImpl;
    if (c.mWorld || m.bShuttingDown) return;
    RefreshFrame();
    if (c.mParkedIn && c.mParkedIn != this) c.mParkedIn->Forget(c);
    if (c.mParkedIn == this) {
        // A collider coming back (a pooled copy reused) takes up its waiting body; Bullet's
        // proxy and tree nodes come from the recycled blocks, so nothing is allocated.
        Entry& e = m.EntryOf(c);
        BodyKind waited = e.kind;
        Impl::Classify(e);
        if (e.kind == waited) {
            c.mParkedIn = nullptr;
            c.mWorld = this;
            e.bJoined = true;
            m.Joined(static_cast<std::size_t>(c.mSlot));
            ++m.colliderCount;
            m.Settle(e);
            m.world.addRigidBody(e.body.get(), static_cast<int>(1u << e.layer), static_cast<int>(m.matrix[e.layer]));
            Place(m.world, e);
            return;
        }
        Forget(c); // it needs another kind of body now
    }
    int slot = m.Claim();
    Entry& e = *m.entries[static_cast<std::size_t>(slot)];
    e.collider = &c;
    if (!m.Configure(e, slot)) {
        Log::Warning("Collider has no shape to collide with: " + c.gameObject()->Name());
        e = Entry{};
        m.freeSlots.push_back(slot);
        return;
    }
    c.mWorld = this;
    c.mSlot = slot;
    e.bJoined = true;
    m.Joined(static_cast<std::size_t>(slot));
    ++m.colliderCount;
    m.world.addRigidBody(e.body.get(), static_cast<int>(1u << e.layer), static_cast<int>(m.matrix[e.layer]));
    Place(m.world, e);
}

void PhysicsWorld::Remove(Collider& c) {
    Impl& m = *mImpl;
    if (c.mWorld != this) return;
    Entry& e = m.EntryOf(c);
    RigidBody* carried = e.rigidBody && e.rigidBody->mCarrier == &c ? e.rigidBody : nullptr;
    int id = e.id;
    // The shape and body wait, out of Bullet's world, for the collider to come back:
    // building them again would allocate each time a pooled copy is reused.
    m.TakeOut(e);
    e.bJoined = false;
    m.Left(static_cast<std::size_t>(c.mSlot));
    c.mWorld = nullptr;
    c.mParkedIn = this;
    --m.colliderCount;

    // Its pairs end now; the other side of a trigger pair hears about it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m.touching.size(); ++i) {
        const Pair& p = m.touching[i];
        if (p.idA != id && p.idB != id) {
            m.touching[kept++] = p;
            continue;
        }
        if (p.kind == PairKind::Trigger && !m.bShuttingDown)
            m.events.push_back({EventKind::TriggerExit, p.a, p.b, {}, {}});
    }
    m.touching.resize(kept);

    // Another solid collider of the object may carry the body now.
    if (carried && carried->IsActiveAndEnabled()) RebuildObject(*c.gameObject());
    if (!m.bDelivering && !m.events.empty()) DeliverEvents();
}

void PhysicsWorld::Forget(Collider& c) {
    Impl& m = *mImpl;
    if (c.mParkedIn != this) return;
    m.freeSlots.push_back(c.mSlot);
    m.EntryOf(c) = Entry{};
    c.mParkedIn = nullptr;
    c.mSlot = -1;
}

void PhysicsWorld::Rebuild(Collider& c) {
    Impl& m = *mImpl;
    if (c.mWorld != this) return;
    Entry& e = m.EntryOf(c);
    RefreshFrame();
    m.TakeOut(e);
    if (!m.Configure(e, c.mSlot)) {
        // The pairs of a collider that lost its shape end as if it left.
        Log::Warning("Collider has no shape to collide with: " + c.gameObject()->Name());
        e.body = std::make_unique<btRigidBody>(0.0f, nullptr, nullptr); // so Remove has one to take out
        m.world.addRigidBody(e.body.get());
        Remove(c);
        Forget(c);
        return;
    }
    m.world.addRigidBody(e.body.get(), static_cast<int>(1u << e.layer), static_cast<int>(m.matrix[e.layer]));
    Place(m.world, e);
}

void PhysicsWorld::RebuildObject(GameObject& object) {
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (auto* c = dynamic_cast<Collider*>(components[i].get()); c && c->mWorld == this) Rebuild(*c);
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
    if (c.mWorld != this) return {};
    SyncTransforms();
    const Entry& e = mImpl->EntryOf(c);
    btVector3 lo, hi;
    if (!mImpl->Framed()) {
        e.shape->getAabb(e.body->getWorldTransform(), lo, hi);
    } else {
        // The shape placed in the world, so the box is as tight as without a frame.
        const Impl::Frame& f = mImpl->frame;
        e.shape->getAabb(btTransform(ToBt(f.rotation), ToBt(f.position)) * e.body->getWorldTransform(), lo, hi);
    }
    return {FromBt(lo), FromBt(hi)};
}

// ---- stepping ----

void PhysicsWorld::SyncTransforms() {
    Impl& m = *mImpl;
    RefreshFrame();
    std::uint64_t transforms = Transform::ChangeCount();
    std::uint64_t layers = GameObject::LayerChangeCount();
    if (transforms == m.syncedTransforms && layers == m.syncedLayers && m.poseSerial == m.syncedPose &&
        m.spaceSerial == m.syncedSpace)
        return;
    if (layers != m.syncedLayers) {
        // Rebuilding may take colliders out: over every slot, not the joined list.
        for (std::size_t slot = 0; slot < m.entries.size(); ++slot) {
            Entry& e = *m.entries[slot];
            if (!e.bJoined) continue;
            if (PhysicsLayers::Index(e.collider->gameObject()->Layer()) != e.layer) {
                Rebuild(*e.collider);
                continue;
            }
            SyncSlot(slot);
        }
    } else {
        for (std::size_t slot : m.joinedSlots) {
            // SyncSlot's common cases, settled without the call.
            Entry& e = *m.entries[slot];
            std::uint64_t stamp = e.transform->PoseStamp();
            if (e.spaceSerial == m.spaceSerial) {
                if (stamp == e.stamp && (e.bInFrame || e.poseSerial == m.poseSerial)) continue;
                if (e.bInFrame && stamp == m.frame.moveStamp) {
                    e.stamp = stamp;
                    continue;
                }
            }
            SyncSlot(slot);
        }
    }
    m.syncedTransforms = transforms;
    m.syncedLayers = layers;
    m.syncedPose = m.poseSerial;
    m.syncedSpace = m.spaceSerial;
}

void PhysicsWorld::SyncSlot(std::size_t slot) {
    Impl& m = *mImpl;
    Entry& e = *m.entries[slot];
    if (!e.bJoined) return;
    const Transform& t = *e.transform;
    // Only colliders whose own or whose parents' transforms changed are worked out again;
    // one under the moving frame not for the frame's moves, one outside it also for them.
    std::uint64_t stamp = t.PoseStamp();
    if (e.spaceSerial == m.spaceSerial) {
        if (stamp == e.stamp && (e.bInFrame || e.poseSerial == m.poseSerial)) return;
        if (e.bInFrame && stamp == m.frame.moveStamp) {
            e.stamp = stamp; // only MoveFrame's move lies above it since it was synced
            return;
        }
    }
    bool bOwnMove = stamp != e.stamp || e.spaceSerial != m.spaceSerial;
    e.stamp = stamp;
    e.poseSerial = m.poseSerial;
    e.spaceSerial = m.spaceSerial;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    e.bInFrame = m.PoseOf(t, position, rotation, scale);
    bool bMoved = position != e.position || rotation != e.rotation;
    if (scale != e.scale) {
        e.scale = scale;
        ApplyScale(e);
        if (e.kind == BodyKind::Dynamic) {
            btVector3 inertia;
            e.shape->calculateLocalInertia(e.rigidBody->Mass(), inertia);
            e.body->setMassProps(e.rigidBody->Mass(), inertia);
            e.body->updateInertiaTensor();
        }
        bMoved = true;
    }
    if (!bMoved) return;
    e.position = position;
    e.rotation = rotation;
    Place(m.world, e, bOwnMove);
}

void PhysicsWorld::Step(float fixedDeltaSeconds) {
    Impl& m = *mImpl;
    SyncTransforms();
    m.world.stepSimulation(fixedDeltaSeconds, 0, fixedDeltaSeconds);

    // Flying bodies put their objects where the simulation left them.
    for (auto& entry : m.entries) {
        Entry& e = *entry;
        if (!e.bJoined || e.kind != BodyKind::Dynamic || !e.body->isActive()) continue;
        const btTransform& pose = e.body->getWorldTransform();
        Quat rotation = FromBt(pose.getRotation());
        Vec3 position = FromBt(pose.getOrigin()) - rotation * e.collider->Center().Scaled(e.scale);
        Transform& t = e.collider->transform();
        t.SetPositionAndRotation(m.ToWorldPoint(position), m.ToWorldRotation(rotation));
        // Read back, so the next sync sees no difference and does not teleport the body.
        Vec3 scale = e.scale;
        m.ReadPose(e, t);
        e.scale = scale;
    }

    // This step's touching pairs, in key order, against the last step's.
    m.candidates.clear();
    const int manifolds = m.dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        Entry* e0 = m.EntryOf(manifold->getBody0());
        Entry* e1 = m.EntryOf(manifold->getBody1());
        if (!e0 || !e1) continue;
        int deepest = 0;
        for (int j = 1; j < points; ++j)
            if (manifold->getContactPoint(j).getDistance() < manifold->getContactPoint(deepest).getDistance()) deepest = j;
        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        Candidate c;
        c.pair.kind = e0->collider->IsTrigger() || e1->collider->IsTrigger() ? PairKind::Trigger : PairKind::Collision;
        c.distance = point.getDistance();
        c.point = m.ToWorldPoint((FromBt(point.getPositionWorldOnA()) + FromBt(point.getPositionWorldOnB())) * 0.5f);
        Vec3 towards0 = m.ToWorldDirection(FromBt(point.m_normalWorldOnB)); // Bullet's normal points from body 1 to body 0
        bool bFirst = e0->id < e1->id;
        c.pair.idA = bFirst ? e0->id : e1->id;
        c.pair.idB = bFirst ? e1->id : e0->id;
        c.pair.a = bFirst ? e0->collider : e1->collider;
        c.pair.b = bFirst ? e1->collider : e0->collider;
        c.normal = bFirst ? towards0 : -towards0;
        m.candidates.push_back(c);
    }
    std::sort(m.candidates.begin(), m.candidates.end(), [](const Candidate& x, const Candidate& y) {
        if (!x.pair.SameKey(y.pair)) return x.pair < y.pair;
        return x.distance < y.distance; // deepest first
    });

    m.nextTouching.clear();
    std::size_t last = 0;
    auto ended = [&](const Pair& p) {
        if (p.kind == PairKind::Trigger) m.events.push_back({EventKind::TriggerExit, p.a, p.b, {}, {}});
    };
    for (std::size_t i = 0; i < m.candidates.size(); ++i) {
        const Candidate& c = m.candidates[i];
        // Bullet may report a pair twice in one step: the first (deepest) one stands for it.
        if (i > 0 && c.pair.SameKey(m.candidates[i - 1].pair)) continue;
        while (last < m.touching.size() && m.touching[last] < c.pair) ended(m.touching[last++]);
        bool bWasTouching = last < m.touching.size() && m.touching[last].SameKey(c.pair);
        if (bWasTouching) ++last;
        bool bOverlapping = c.distance <= 0.0f;
        // Solid pairs stay in contact while Bullet keeps points (it drops them a little
        // apart), so a resting body does not report again; triggers need a real overlap.
        bool bTouching = bOverlapping || (bWasTouching && c.pair.kind == PairKind::Collision);
        if (bTouching) {
            m.nextTouching.push_back(c.pair);
            if (!bWasTouching)
                m.events.push_back({c.pair.kind == PairKind::Trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                                    c.pair.a, c.pair.b, c.point, c.normal});
        } else if (bWasTouching) {
            ended(c.pair);
        }
    }
    while (last < m.touching.size()) ended(m.touching[last++]);
    m.touching.swap(m.nextTouching);
    ++m.stepCount;
}

void PhysicsWorld::DeliverEvents() {
    Impl& m = *mImpl;
    if (m.bDelivering) return;
    m.bDelivering = true;
    auto send = [](const Event& event, Collider& receiver, Collider& other, const Vec3& normal) {
        GameObject* object = receiver.gameObject();
        // By index: a handler may add components.
        for (std::size_t i = 0; i < object->Components().size(); ++i) {
            Component* c = object->Components()[i].get();
            if (!c->IsActiveAndEnabled() || c->IsDestroyed()) continue;
            switch (event.kind) {
            case EventKind::TriggerEnter: c->OnTriggerEnter(other); break;
            case EventKind::TriggerExit: c->OnTriggerExit(other); break;
            case EventKind::CollisionEnter: c->OnCollisionEnter(Collision{&other, event.point, normal}); break;
            }
        }
    };
    // By index: handlers that deactivate colliders append their exits here.
    for (std::size_t i = 0; i < m.events.size(); ++i) {
        Event event = m.events[i];
        send(event, *event.a, *event.b, event.normal);
        send(event, *event.b, *event.a, -event.normal);
    }
    m.events.clear();
    m.bDelivering = false;
}

void PhysicsWorld::BeginShutdown() {
    mImpl->bShuttingDown = true;
    mImpl->events.clear();
    mImpl->frame = {}; // the frame's scene goes away
    mImpl->frameObject = nullptr;
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask) {
    hit = {};
    ++mImpl->raycastCount;
    float length = direction.Length();
    if (length < 1e-12f || !(maxDistance > 0.0f)) return false;
    SyncTransforms();
    const Impl& m = *mImpl;
    maxDistance = std::min(maxDistance, MAX_RAY_DISTANCE);
    btVector3 from = ToBt(m.ToFramePoint(origin));
    btVector3 to = ToBt(m.ToFramePoint(origin + direction / length * maxDistance));
    MaskedRay ray(from, to, layerMask);
    mImpl->world.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    Entry* e = mImpl->EntryOf(ray.m_collisionObject);
    if (!e) return false;
    hit.point = m.ToWorldPoint(FromBt(ray.m_hitPointWorld));
    hit.normal = m.ToWorldDirection(FromBt(ray.m_hitNormalWorld)).Normalized();
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.collider = e->collider;
    return true;
}

bool PhysicsWorld::RaycastAmong(const Vec3& origin, const Vec3& direction, const std::vector<Collider*>& colliders,
                                RaycastHit& hit, float maxDistance, std::uint32_t layerMask) {
    hit = {};
    float length = direction.Length();
    if (length < 1e-12f || !(maxDistance > 0.0f)) return false;
    Impl& m = *mImpl;
    RefreshFrame();
    maxDistance = std::min(maxDistance, MAX_RAY_DISTANCE);
    btVector3 from = ToBt(m.ToFramePoint(origin));
    btVector3 to = ToBt(m.ToFramePoint(origin + direction / length * maxDistance));
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    MaskedRay ray(from, to, layerMask);
    for (Collider* c : colliders) {
        if (!c || c->mWorld != this) continue;
        Entry& e = m.EntryOf(*c);
        if (PhysicsLayers::Index(c->gameObject()->Layer()) != e.layer) Rebuild(*c);
        if (c->mWorld != this) continue;
        SyncSlot(static_cast<std::size_t>(c->mSlot));
        btCollisionObject* o = m.EntryOf(*c).body.get();
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (!proxy || !ray.needsCollision(proxy)) continue;
        // The world's own ray skips what its tree's boxes rule out; so does this.
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        btScalar fraction = 1;
        btVector3 normal;
        if (!btRayAabb(from, to, lo, hi, fraction, normal)) continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), ray);
    }
    if (!ray.hasHit()) return false;
    Entry* e = m.EntryOf(ray.m_collisionObject);
    if (!e) return false;
    hit.point = m.ToWorldPoint(FromBt(ray.m_hitPointWorld));
    hit.normal = m.ToWorldDirection(FromBt(ray.m_hitNormalWorld)).Normalized();
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.collider = e->collider;
    return true;
}

namespace {
struct SphereOverlap final : btCollisionWorld::ContactResultCallback {
    SphereOverlap(const PhysicsWorld::Impl& world, const btCollisionObject& probe, std::vector<Collider*>& out,
                  std::uint32_t mask, bool bTriggers)
        : mWorld(world), mProbe(probe), mOut(out), mMask(mask), mbTriggers(bTriggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!mbTriggers && IsTriggerObject(o)) return false;
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mMask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (point.getDistance() > 0.0f) return 0;
        const btCollisionObject* other = w0->getCollisionObject() == &mProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Entry* e = mWorld.EntryOf(other)) mOut.push_back(e->collider);
        return 0;
    }
    const PhysicsWorld::Impl& mWorld;
    const btCollisionObject& mProbe;
    std::vector<Collider*>& mOut;
    std::uint32_t mMask;
    bool mbTriggers;
};

// The colliders whose tree boxes meet the sphere's, as Bullet's contactTest finds them,
// settled without the contact maths where the answer is plain: a shape whose box lies
// inside the sphere touches it, one whose box stays clear of it does not, and a mesh
// with a corner inside the sphere touches it. Only the rest get the exact test.
struct SphereCandidates final : btBroadphaseAabbCallback {
    SphereCandidates(btCollisionWorld& world, btCollisionObject& probe, SphereOverlap& overlap, const btVector3& center,
                     btScalar radius)
        : mWorld(world), mProbe(probe), mOverlap(overlap), mCenter(center), mRadius(radius) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (o == &mProbe || !mOverlap.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
        Entry* e = mOverlap.mWorld.EntryOf(o);
        if (!e) return true;
        btVector3 lo, hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        btVector3 nearest = mCenter;
        nearest.setMax(lo);
        nearest.setMin(hi);
        const btScalar clear = mRadius + CLEAR_MARGIN;
        if ((nearest - mCenter).length2() > clear * clear) return true;
        btVector3 farthest((mCenter - lo).absolute());
        farthest.setMax((hi - mCenter).absolute());
        const btScalar r2 = mRadius * mRadius;
        if (farthest.length2() <= r2) return Take(*e);
        if (e->mesh) {
            const btTransform& pose = o->getWorldTransform();
            const btVector3 scale = e->shape->getLocalScaling();
            for (const Vec3& v : e->mesh->Vertices())
                if ((pose * (ToBt(v) * scale) - mCenter).length2() < r2) return Take(*e);
        }
        mWorld.contactPairTest(&mProbe, o, mOverlap);
        return true;
    }
    bool Take(Entry& e) {
        mOverlap.mOut.push_back(e.collider);
        return true;
    }
    // A box this near the sphere but outside it still gets the exact test (contact margins).
    static constexpr btScalar CLEAR_MARGIN = 0.05f;
    btCollisionWorld& mWorld;
    btCollisionObject& mProbe;
    SphereOverlap& mOverlap;
    btVector3 mCenter;
    btScalar mRadius;
};
} // namespace

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, std::uint32_t layerMask,
                                bool bIncludeTriggers) {
    if (!(radius > 0.0f)) return 0;
    SyncTransforms();
    Impl& m = *mImpl;
    m.probeShape.setUnscaledRadius(radius);
    const btVector3 inFrame = ToBt(m.ToFramePoint(center));
    m.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), inFrame));
    std::size_t first = out.size();
    SphereOverlap overlap(m, m.probe, out, layerMask, bIncludeTriggers);
    btVector3 lo, hi;
    m.probeShape.getAabb(m.probe.getWorldTransform(), lo, hi);
    SphereCandidates candidates(m.world, m.probe, overlap, inFrame, radius);
    m.broadphase.aabbTest(lo, hi, candidates);
    // Several points per collider come back, in Bullet's order: one each, by instance id.
    auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    std::sort(begin, out.end(), [](const Collider* x, const Collider* y) { return x->InstanceID() < y->InstanceID(); });
    out.erase(std::unique(begin, out.end()), out.end());
    return static_cast<int>(out.size() - first);
}

// ---- rigid bodies ----

btRigidBody* PhysicsWorld::Impl::CarrierBody(const RigidBody& body) const {
    if (!body.mCarrier || body.mCarrier->mSlot < 0) return nullptr;
    return EntryOf(*body.mCarrier).body.get();
}

Vec3 PhysicsWorld::BodyVelocity(const RigidBody& body) const {
    btRigidBody* b = mImpl->CarrierBody(body);
    return b ? mImpl->ToWorldDirection(FromBt(b->getLinearVelocity())) : body.mVelocity;
}

Vec3 PhysicsWorld::BodyAngularVelocity(const RigidBody& body) const {
    btRigidBody* b = mImpl->CarrierBody(body);
    return b ? mImpl->ToWorldDirection(FromBt(b->getAngularVelocity())) : body.mAngularVelocity;
}

void PhysicsWorld::SetBodyVelocity(RigidBody& body, const Vec3& velocity) {
    if (btRigidBody* b = mImpl->CarrierBody(body)) {
        b->setLinearVelocity(ToBt(mImpl->ToFrameDirection(velocity)) * b->getLinearFactor());
        b->activate(true);
    }
}

void PhysicsWorld::SetBodyAngularVelocity(RigidBody& body, const Vec3& velocity) {
    if (btRigidBody* b = mImpl->CarrierBody(body)) {
        b->setAngularVelocity(ToBt(mImpl->ToFrameDirection(velocity)) * b->getAngularFactor());
        b->activate(true);
    }
}

void PhysicsWorld::ApplyForce(RigidBody& body, const Vec3& amount, ForceMode mode, bool bTorque) {
    btRigidBody* b = mImpl->CarrierBody(body);
    if (!b) return;
    b->activate(true);
    btVector3 v = ToBt(mImpl->ToFrameDirection(amount));
    if (!bTorque) {
        switch (mode) {
        case ForceMode::Force: b->applyCentralForce(v); break;
        case ForceMode::Acceleration: b->applyCentralForce(v * body.Mass()); break;
        case ForceMode::Impulse: b->applyCentralImpulse(v); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + v * b->getLinearFactor()); break;
        }
        return;
    }
    // Torques in world axes; frozen axes are masked by Bullet's angular factor.
    btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
    switch (mode) {
    case ForceMode::Force: b->applyTorque(v); break;
    case ForceMode::Acceleration: b->applyTorque(inertia * v); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor()); break;
    }
}

// ---- statistics ----

int PhysicsWorld::ColliderCount() const { return mImpl->colliderCount; }
int PhysicsWorld::StepCount() const { return mImpl->stepCount; }
std::uint64_t PhysicsWorld::RaycastCount() const { return mImpl->raycastCount; }

} // namespace Engine

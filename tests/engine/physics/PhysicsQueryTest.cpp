/*
 * Checks what the physics world answers about boxes, spheres, capsules and triangle meshes: ray
 * hits, sphere overlaps and collider bounds. Each test starts from a fresh runtime, places objects
 * in its scene and asks the world about them, mostly through tables of cases whose expected
 * numbers follow from the sizes and positions given. Many queries come straight after a change
 * with no step between, so the world has to take pending changes in before it answers. Rays pass
 * through triggers, while overlaps can list them, and overlap lists come back in creation order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleMesh.h"
#include "engine/render/MeshKey.h"
#include "engine/physics/PhysicsTestKit.h"

using namespace PhysicsTest;
using Engine::PhysicsLayers;
using Engine::PhysicsWorld;
using Engine::RaycastHit;

namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Ground on "GameWorld" (top at y = 0.5), a trigger above it, and a crate on "Pickups".
class GroundCrateAndTrigger : public ::testing::Test {
protected:
    // Runs anew before each test that uses the fixture. The gate fills y from 3.5 to 4.5 and the
    // crate x from 2.5 to 3.5 and y from 1.5 to 2.5. Ground, Gate, Crate is also the order in
    // which the overlap test expects them, so reordering these calls breaks it.
    void SetUp() override {
        runtime = MakeRuntime();
        MakeBox(*runtime, "Ground", {0, 0, 0}, {20, 1, 20}, "GameWorld");
        MakeBox(*runtime, "Gate", {0, 4, 0}, {20, 1, 20}, "GameWorld", true);
        MakeBox(*runtime, "Crate", {3, 2, 0}, {1, 1, 1}, "Pickups");
    }
    std::unique_ptr<Engine::Runtime> runtime;
};

} // namespace

TEST_F(GroundCrateAndTrigger, RayHitsTheNearestSolidColliderOnTheMaskedLayers) {
    // Holds the gate's layer as well as the ground's, so the first ray gets past the gate because
    // it is a trigger and not because of the mask.
    const std::uint32_t world = PhysicsLayers::Mask({"GameWorld"});
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        // Measured in world units and not in lengths of the direction: with {0, -5, 0} the ground
        // 9.5 below is still reported at a distance of 9.5.
        float maxDistance;
        std::uint32_t mask;
        const char* hitName; // null means no hit
        Vec3 point;
        Vec3 normal;
        float distance;
    } cases[] = {
        {"down through the trigger onto the ground", {0, 10, 0}, {0, -1, 0}, 1000, world, "Ground", {0, 0.5f, 0}, {0, 1, 0}, 9.5f},
        {"the mask leaves the crate out", {3, 10, 0}, {0, -1, 0}, 1000, world, "Ground", {3, 0.5f, 0}, {0, 1, 0}, 9.5f},
        {"every layer stops at the crate", {3, 10, 0}, {0, -1, 0}, 1000, PhysicsLayers::ALL, "Crate", {3, 2.5f, 0}, {0, 1, 0}, 7.5f},
        {"sideways into the crate's face", {-3, 2, 0}, {1, 0, 0}, 1000, PhysicsLayers::ALL, "Crate", {2.5f, 2, 0}, {-1, 0, 0}, 5.5f},
        {"a direction that is not unit length", {0, 10, 0}, {0, -5, 0}, 1000, world, "Ground", {0, 0.5f, 0}, {0, 1, 0}, 9.5f},
        {"too short to reach", {0, 10, 0}, {0, -1, 0}, 5, world, nullptr, {}, {}, 0},
        {"only the trigger's layer below the start", {0, 10, 0}, {0, -1, 0}, 1000, PhysicsLayers::Mask({"Nothing"}), nullptr, {}, {}, 0},
        {"past the edge of everything", {30, 10, 0}, {0, -1, 0}, 1000, PhysicsLayers::ALL, nullptr, {}, {}, 0},
        {"a zero direction finds nothing", {0, 10, 0}, {0, 0, 0}, 1000, PhysicsLayers::ALL, nullptr, {}, {}, 0},
    };
    // From y = 10 the ground's top at 0.5 is 9.5 away and the crate's at 2.5 is 7.5 away. The
    // sideways ray goes from x = -3 to the crate's face at 2.5, which is 5.5. The short ray ends
    // at y = 5, above everything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool bHit = runtime->Physics().Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        ASSERT_EQ(bHit, c.hitName != nullptr);
        if (!c.hitName) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        ASSERT_NE(hit.collider, nullptr);
        EXPECT_EQ(hit.gameObject()->Name(), c.hitName);
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

// RaycastAmong keeps the rules of the world ray, with triggers passed through and the mask
// applied, but looks at the given colliders alone. With the full list it must give exactly the
// world's answer, and with a shorter one the next collider below.
TEST_F(GroundCrateAndTrigger, RayAmongGivenCollidersSeesOnlyThemAndHitsWhereTheWorldRayDoes) {
    PhysicsWorld& physics = runtime->Physics();
    auto colliderOf = [this](const char* name) { return runtime->GetScene().Find(name)->GetComponent<Engine::Collider>(); };
    const std::vector<Engine::Collider*> all = {colliderOf("Ground"), colliderOf("Gate"), colliderOf("Crate")};
    const std::uint32_t world = PhysicsLayers::Mask({"GameWorld"});
    struct Case {
        const char* name;
        Vec3 origin;
        std::uint32_t mask;
        std::vector<Engine::Collider*> among;
        const char* hitName; // null means no hit
    } cases[] = {
        {"all of them: the crate on top", {3, 10, 0}, PhysicsLayers::ALL, all, "Crate"},
        {"all of them, the mask leaves the crate out", {3, 10, 0}, world, all, "Ground"},
        {"the crate not given: the ground below it", {3, 10, 0}, PhysicsLayers::ALL, {all[0], all[1]}, "Ground"},
        {"only the trigger: nothing", {0, 10, 0}, PhysicsLayers::ALL, {all[1]}, nullptr},
        {"none given", {0, 10, 0}, PhysicsLayers::ALL, {}, nullptr},
        {"a null entry is skipped", {0, 10, 0}, PhysicsLayers::ALL, {nullptr, all[0]}, "Ground"},
        {"past the edge", {30, 10, 0}, PhysicsLayers::ALL, all, nullptr},
    };
    // The counter is read as a difference from here. RaycastAmong must leave it alone, so it may
    // grow just by the rays cast below for comparison.
    const std::uint64_t raysBefore = physics.RaycastCount();
    std::uint64_t comparisons = 0; // world rays this test casts itself
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool bHit = physics.RaycastAmong(c.origin, {0, -1, 0}, c.among, hit, PhysicsWorld::MAX_RAY_DISTANCE, c.mask);
        ASSERT_EQ(bHit, c.hitName != nullptr);
        if (!c.hitName) {
            EXPECT_EQ(hit.collider, nullptr);
            continue;
        }
        EXPECT_EQ(hit.gameObject()->Name(), c.hitName);
        // A shorter list may rightly differ from the world, which would still hit what was left
        // out. Of these cases two get past this line, the two that hit with all three colliders
        // given, so the final count is 2.
        if (c.among.size() < all.size()) continue;
        EXPECT_EQ(physics.RaycastCount() - raysBefore, comparisons) << "RaycastAmong was counted as a world ray";
        // Given everything, it must be the world's own answer to the last bit.
        ++comparisons;
        RaycastHit expected;
        ASSERT_TRUE(physics.Raycast(c.origin, {0, -1, 0}, expected, PhysicsWorld::MAX_RAY_DISTANCE, c.mask));
        EXPECT_EQ(hit.collider, expected.collider);
        EXPECT_EQ(hit.point, expected.point);
        EXPECT_EQ(hit.normal, expected.normal);
        EXPECT_EQ(hit.distance, expected.distance);
    }
    EXPECT_EQ(physics.RaycastCount() - raysBefore, comparisons);
}

TEST_F(GroundCrateAndTrigger, RayAmongGivenCollidersSeesWhereTheyWereMovedThisFrame) {
    PhysicsWorld& physics = runtime->Physics();
    GameObject* crate = runtime->GetScene().Find("Crate");
    const std::vector<Engine::Collider*> among = {crate->GetComponent<Engine::Collider>()};
    RaycastHit hit;
    crate->GetTransform().SetPosition({-4, 6, 0});
    ASSERT_TRUE(physics.RaycastAmong({-4, 10, 0}, {0, -1, 0}, among, hit)) << "moved, no step since";
    ExpectNear(hit.point, {-4, 6.5f, 0});
    // The ground still lies under this ray but is not in the list, so a miss here speaks of the
    // crate alone.
    EXPECT_FALSE(physics.RaycastAmong({3, 10, 0}, {0, -1, 0}, among, hit)) << "nothing left where it was";
    crate->SetLayer("GameWorld");
    ASSERT_TRUE(physics.RaycastAmong({-4, 10, 0}, {0, -1, 0}, among, hit, PhysicsWorld::MAX_RAY_DISTANCE,
                                     PhysicsLayers::Mask({"GameWorld"})))
        << "its new layer counts at once";
    EXPECT_EQ(hit.gameObject(), crate);
}

TEST_F(GroundCrateAndTrigger, SphereOverlapListsEachTouchedColliderOnceInCreationOrder) {
    struct Case {
        const char* name;
        Vec3 center;
        float radius;
        std::uint32_t mask;
        bool bTriggers;
        std::vector<std::string> expected;
    } cases[] = {
        {"in the air between ground and gate", {0, 2, 0}, 0.5f, PhysicsLayers::ALL, true, {}},
        {"touching ground and gate", {0, 2, 0}, 1.8f, PhysicsLayers::ALL, true, {"Ground", "Gate"}},
        {"the same without triggers", {0, 2, 0}, 1.8f, PhysicsLayers::ALL, false, {"Ground"}},
        {"around the crate", {3, 2, 0}, 0.2f, PhysicsLayers::ALL, true, {"Crate"}},
        {"the crate's layer masked out", {3, 2, 0}, 0.2f, PhysicsLayers::Mask({"GameWorld"}), true, {}},
        {"big enough for all three", {2, 2, 0}, 3.0f, PhysicsLayers::ALL, true, {"Ground", "Gate", "Crate"}},
    };
    std::vector<Engine::Collider*> found;
    // At y = 2 the ground's top and the gate's underside are both 1.5 away, so a radius of 0.5
    // reaches neither and 1.8 reaches both, while the crate starts 2.5 to the side. The sphere of
    // 0.2 lies wholly inside the crate and touches none of its faces, yet it counts as an overlap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        found.clear();
        int count = runtime->Physics().OverlapSphere(c.center, c.radius, found, c.mask, c.bTriggers);
        ASSERT_EQ(count, static_cast<int>(found.size()));
        std::vector<std::string> names;
        for (Engine::Collider* collider : found) names.push_back(collider->gameObject()->Name());
        EXPECT_EQ(names, c.expected);
    }
}

TEST(PhysicsBounds, ColliderBoundsFollowShapeRotationAndScale) {
    auto runtime = MakeRuntime();
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 eulerDeg;
        Vec3 scale;
        int kind; // 0 box (2, 1, 4), 1 sphere r 0.5, 2 capsule r 0.5 h 3 along y
        Vec3 min;
        Vec3 max;
    } cases[] = {
        {"box as placed", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, 0, {0, 1.5f, 1}, {2, 2.5f, 5}},
        {"box turned a quarter about y", {1, 2, 3}, {0, 90, 0}, {1, 1, 1}, 0, {-1, 1.5f, 2}, {3, 2.5f, 4}},
        {"box scaled twice", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, 0, {-2, -1, -4}, {2, 1, 4}},
        {"sphere scaled unevenly uses its largest axis", {0, 5, 0}, {0, 0, 0}, {1, 3, 1}, 1, {-1.5f, 3.5f, -1.5f}, {1.5f, 6.5f, 1.5f}},
        {"capsule standing", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, 2, {-0.5f, -1.5f, -0.5f}, {0.5f, 1.5f, 0.5f}},
        {"capsule laid down about z", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, 2, {-1.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}},
    };
    // The box has half sizes 1, 0.5 and 2. Turned a quarter about y at x = 1, z = 3, it swaps the
    // 1 and the 2 and spans x from -1 to 3 and z from 2 to 4. A sphere cannot be stretched, so a
    // scale of {1, 3, 1} makes its radius 0.5 * 3 = 1.5 on every axis. The capsule's height of 3
    // includes its round ends, so it reaches 1.5 each way.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* object = runtime->GetScene().CreateGameObject(c.name);
        object->GetTransform().SetPosition(c.position);
        object->GetTransform().SetEulerAngles(c.eulerDeg);
        object->GetTransform().SetLocalScale(c.scale);
        Engine::Collider* collider = nullptr;
        if (c.kind == 0) {
            auto* box = object->AddComponent<Engine::BoxCollider>();
            box->SetSize({2, 1, 4});
            collider = box;
        } else if (c.kind == 1) {
            collider = object->AddComponent<Engine::SphereCollider>();
        } else {
            auto* capsule = object->AddComponent<Engine::CapsuleCollider>();
            capsule->SetHeight(3);
            collider = capsule;
        }
        Engine::Bounds bounds = collider->GetBounds();
        ExpectNear(bounds.min, c.min, 2e-3f);
        ExpectNear(bounds.max, c.max, 2e-3f);
        // A collider that is out of the world has no bounds to give: both corners must be exactly
        // zero, wherever the object stands, hence the tolerance of 0.
        object->SetActive(false);
        bounds = collider->GetBounds();
        ExpectNear(bounds.min, {}, 0);
        ExpectNear(bounds.max, {}, 0);
    }
}

TEST(PhysicsSync, AnObjectPlacedOrMovedByCodeIsHitByARayInTheSameFrame) {
    auto runtime = MakeRuntime();
    RunFrames(*runtime, 2);
    RaycastHit hit;
    PhysicsWorld& physics = runtime->Physics();
    ASSERT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit));

    GameObject* ramp = MakeBox(*runtime, "Ramp", {0, 0, 0}, {2, 2, 2});
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit)) << "created this frame, no step yet";
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);

    ramp->GetTransform().SetPosition({0, 3, 0});
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit)) << "moved up";
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3f);

    ramp->GetTransform().SetPosition({10, 0, 0});
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit)) << "moved out of the way";

    // A parent moving carries its child's collider along.
    GameObject* track = runtime->GetScene().CreateGameObject("Track");
    // The ramp is at x = 10 until its local position is cleared, and from then on its place comes
    // from the track alone. Setting the track to y = -2 puts the top of the 2 high box at -1
    // without a call on the ramp itself.
    ramp->SetParent(track, false);
    ramp->GetTransform().SetLocalPosition({0, 0, 0});
    track->GetTransform().SetPosition({0, -2, 0});
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit)) << "moved with its parent";
    EXPECT_NEAR(hit.point.y, -1.0f, 1e-3f);

    // The scale multiplies the box's own size: 2 * 3 = 6 high, so the top is 3 above the centre at
    // y = -2.
    ramp->GetTransform().SetLocalScale({1, 3, 1});
    ASSERT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit)) << "scaled";
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST(PhysicsSync, InactiveAndDisabledCollidersAreNotInTheWorldAndComeBackWhenReactivated) {
    auto runtime = MakeRuntime();
    GameObject* coin = MakeBox(*runtime, "Coin", {0, 0, 0}, {1, 1, 1});
    auto* box = coin->GetComponent<Engine::BoxCollider>();
    PhysicsWorld& physics = runtime->Physics();
    RaycastHit hit;
    // The steps act on one coin in turn, each starting from the state the last one left.
    // Destruction has to stay last, because coin and box must not be used after it.
    struct Step {
        const char* name;
        void (*change)(GameObject&, Engine::BoxCollider&);
        bool bHit;
    } steps[] = {
        {"active", [](GameObject&, Engine::BoxCollider&) {}, true},
        {"object deactivated", [](GameObject& o, Engine::BoxCollider&) { o.SetActive(false); }, false},
        {"object reactivated", [](GameObject& o, Engine::BoxCollider&) { o.SetActive(true); }, true},
        {"collider disabled", [](GameObject&, Engine::BoxCollider& b) { b.SetEnabled(false); }, false},
        {"collider enabled", [](GameObject&, Engine::BoxCollider& b) { b.SetEnabled(true); }, true},
        {"destroyed (at the end of the frame)", [](GameObject& o, Engine::BoxCollider&) { o.GetScene().Destroy(&o); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change(*coin, *box);
        // Destruction takes effect at the end of a frame, so the frame must run before the ray is
        // cast.
        runtime->RunFrame();
        EXPECT_EQ(physics.Raycast({0, 10, 0}, {0, -1, 0}, hit), s.bHit);
        EXPECT_EQ(physics.ColliderCount(), s.bHit ? 1 : 0);
    }
}

TEST(PhysicsMesh, RaysLandOnATriangleMeshSurface) {
    auto runtime = MakeRuntime();
    // A slope rising 1 m per metre along +x, 10 m wide, given by code.
    auto slope = std::make_shared<Engine::TriangleMesh>(
        std::vector<Vec3>{{-5, -5, -5}, {5, 5, -5}, {5, 5, 5}, {-5, -5, 5}}, std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    // In every corner of the slope y equals x, and the triangles' index order makes their normals
    // point up and back, along {-1, 1, 0}. It ends at z = 5, which is why the ray at z = 6 misses.
    GameObject* hill = runtime->GetScene().CreateGameObject("Hill");
    hill->SetLayer("GameWorld");
    hill->AddComponent<Engine::MeshCollider>()->SetMesh(slope);

    // A banked heightfield from the renderer's primitive, 4 x 4 m, 2 x 2 cells, raised at +x.
    Engine::MeshKey key;
    key.kind = Engine::MeshKind::Heightfield;
    key.size = {4, 0, 4};
    key.columns = 2;
    key.rows = 2;
    // Two by two cells need three by three heights, here three equal rows rising along x. The bank
    // is centred on x = 20 and 4 wide, so its height is x - 18: at 18.5 it is 0.5 and at 21.5 it
    // is 3.5. It rises as steeply as the slope, so the same normal is expected.
    key.heights = {0, 2, 4, 0, 2, 4, 0, 2, 4};
    GameObject* bank = runtime->GetScene().CreateGameObject("Bank");
    bank->SetLayer("GameWorld");
    bank->GetTransform().SetPosition({20, 0, 0});
    bank->AddComponent<Engine::MeshCollider>()->SetMesh(Engine::TriangleMesh::FromMeshKey(key));

    const float s = 1.0f / std::sqrt(2.0f);
    struct Case {
        const char* name;
        Vec3 origin;
        const char* hitName;
        float height;
        Vec3 normal;
    } cases[] = {
        {"middle of the slope", {0, 100, 0}, "Hill", 0, {-s, s, 0}},
        {"up the slope", {3, 100, 2}, "Hill", 3, {-s, s, 0}},
        {"down the slope", {-4, 100, -4}, "Hill", -4, {-s, s, 0}},
        {"off the slope's side", {0, 100, 6}, nullptr, 0, {}},
        {"bank's low edge", {18.5f, 100, 0}, "Bank", 0.5f, {-s, s, 0}},
        {"bank's high side", {21.5f, 100, 1}, "Bank", 3.5f, {-s, s, 0}},
    };
    const std::uint32_t mask = PhysicsLayers::Mask({"GameWorld"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        bool bHit = runtime->Physics().Raycast(c.origin, {0, -1, 0}, hit, PhysicsWorld::MAX_RAY_DISTANCE, mask);
        ASSERT_EQ(bHit, c.hitName != nullptr);
        if (!bHit) continue;
        EXPECT_EQ(hit.gameObject()->Name(), c.hitName);
        EXPECT_NEAR(hit.point.y, c.height, 2e-3f);
        EXPECT_NEAR(hit.distance, c.origin.y - c.height, 2e-3f);
        ExpectNear(hit.normal, c.normal);
    }
}

TEST(PhysicsMesh, AMeshColliderWithoutTrianglesStaysOutOfTheWorld) {
    auto runtime = MakeRuntime();
    std::vector<std::string> lines;
    // The sink goes in before the collider is added, so that a complaint about a missing mesh
    // would be caught. It writes into a local vector and has to be removed before that vector
    // goes.
    int sink = Engine::Log::AddSink([&](Engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    GameObject* empty = runtime->GetScene().CreateGameObject("Empty");
    auto* collider = empty->AddComponent<Engine::MeshCollider>();
    EXPECT_TRUE(lines.empty()) << "no mesh yet is no fault: code sets it next";
    // Every index out of range: no triangle is left.
    collider->SetMesh(std::make_shared<Engine::TriangleMesh>(std::vector<Vec3>{{0, 0, 0}}, std::vector<std::uint32_t>{0, 1, 2}));
    Engine::Log::RemoveSink(sink);
    // One vertex leaves indices 1 and 2 without a target, so the single triangle is dropped while
    // the mesh is being built. The collider then finds nothing to collide with, which gives the
    // second line.
    EXPECT_EQ(lines, (std::vector<std::string>{"TriangleMesh: triangles with an index out of range dropped: 1",
                                               "Collider has no shape to collide with: Empty"}));
    EXPECT_EQ(runtime->Physics().ColliderCount(), 0);
    EXPECT_EQ(empty->GetComponent<Engine::MeshCollider>()->World(), nullptr);
}

// The sphere query settles plain cases without contact maths: each case here sits on
// one side or the other of those shortcuts and must be answered as an exact test would.
TEST(PhysicsOverlap, SphereOverlapIsExactForBoxesInsideNearAndAroundTheSphereAndForMeshes) {
    auto runtime = MakeRuntime();
    // A slope rising 1 m per metre along +x over x in [-5, 5], scaled 2x along z, at x = 20.
    auto slope = std::make_shared<Engine::TriangleMesh>(
        std::vector<Vec3>{{-5, -5, -5}, {5, 5, -5}, {5, 5, 5}, {-5, -5, 5}}, std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    GameObject* hill = runtime->GetScene().CreateGameObject("Hill");
    hill->GetTransform().SetPosition({20, 0, 0});
    // The stretch moves the slope's ends to z = -10 and 10, which puts one corner at {25, 5, 10},
    // where a case below looks for it.
    hill->GetTransform().SetLocalScale({1, 1, 2});
    hill->AddComponent<Engine::MeshCollider>()->SetMesh(slope);
    MakeBox(*runtime, "Small", {0, 0, 0}, {1, 1, 1});
    // Turned 45 degrees about y: its tree box reaches corners the box itself does not.
    GameObject* turned = MakeBox(*runtime, "Turned", {0, 0, 10}, {2, 2, 2});
    turned->GetTransform().SetRotation(Engine::Quat::Euler({0, 45, 0}));
    runtime->RunFrame();
    // Turned by 45 degrees, the box with half size 1 has its vertical edges 1.414 out along x and
    // z. Its faces stay 1 from the centre, so the corners of the upright box around it are empty.
    const float diagonal = std::sqrt(2.0f); // the turned box's half reach along x

    struct Case {
        const char* name;
        Vec3 center;
        float radius;
        std::vector<std::string> expected;
    } cases[] = {
        {"a big sphere holding the small box whole", {0, 0, 0}, 3.0f, {"Small"}},
        {"just touching the small box's face", {0, 0, 1.45f}, 1.0f, {"Small"}},
        {"just short of the small box's face", {0, 0, 1.55f}, 1.0f, {}},
        {"near the small box's corner, clear of it", {1.2f, 1.2f, 1.2f}, 1.15f, {}},
        {"inside the turned box's tree box but clear of the box",
         {diagonal * 0.5f + 0.55f, 0, 10 + diagonal * 0.5f + 0.55f}, 0.3f, {}},
        {"touching the turned box's corner", {diagonal + 0.2f, 0, 10}, 0.3f, {"Turned"}},
        {"a slope corner inside the sphere", {25, 5, 10}, 0.5f, {"Hill"}},
        {"on the slope's face away from its corners", {20, 0, 0}, 0.5f, {"Hill"}},
        {"over the slope's low side, inside its box but above the face", {16, 4, 0}, 1.0f, {}},
        {"everything at once", {10, 0, 5}, 40.0f, {"Hill", "Small", "Turned"}},
    };
    std::vector<Engine::Collider*> found;
    // The small box's corner is 0.7 away on each axis, less than the radius of 1.15, but 0.7 *
    // sqrt(3) = 1.21 in a straight line, so it is clear. Beside the turned box the centre is 1.257
    // out on x and z, inside the reach of 1.414, yet 1.257 * 1.414 - 1 = 0.78 from the face
    // against a radius of 0.3. At x = 16 the slope's surface is at y = -4, so a sphere at y = 4 is
    // about 5.7 from it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        found.clear();
        runtime->Physics().OverlapSphere(c.center, c.radius, found);
        std::vector<std::string> names;
        for (Engine::Collider* collider : found) names.push_back(collider->gameObject()->Name());
        EXPECT_EQ(names, c.expected);
    }
}

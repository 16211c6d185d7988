/*
 * Checks how a RigidBody falls, takes forces, turns, switches to kinematic and back, and loads
 * from a template. Each test or table case builds its own runtime, so no scene or physics state
 * carries over. The motion tests run whole frames and compare velocity and transform with figures
 * worked out by hand, which assume a step that updates the velocity first and then moves the
 * object by the new velocity. The template test runs no frame and inspects the objects as soon as
 * they are built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/resources/Json.h"
#include "engine/resources/Template.h"
#include "app/GameComponents.h"
#include "engine/physics/PhysicsTestKit.h"

using namespace PhysicsTest;
using Engine::ForceMode;
using Engine::RigidBody;

TEST(RigidBodyDebris, APieceFallsUnderGravityAndLandsOnABox) {
    auto runtime = MakeRuntime();
    MakeBox(*runtime, "Table", {0, 0, 0}, {4, 1, 4});
    GameObject* piece = MakeBox(*runtime, "Piece", {0, 10, 0}, {0.5f, 0.5f, 0.5f});
    RigidBody* body = AddBody(*piece, false, 2.0f);
    ASSERT_TRUE(body->IsSimulated());

    RunFrames(*runtime, 25); // 0.5 s of free fall: y = 10 - g t^2 / 2
    // The formula gives 8.774. Stepping falls a little further, 9.81 * 0.0004 * (1 + 2 + ... + 25)
    // = 1.275 m against 1.226 m, and that 0.049 m nearly uses up the tolerance.
    EXPECT_NEAR(piece->GetTransform().Position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.05f);
    EXPECT_NEAR(body->Velocity().y, -9.81f * 0.5f, 0.05f);

    // The drop takes about 1.37 s, so 4.5 s in total leaves time to settle. The piece's half
    // height of 0.25 puts its centre at 0.75.
    RunFrames(*runtime, 200);
    EXPECT_NEAR(piece->GetTransform().Position().y, 0.75f, 0.02f) << "resting on the table's top at 0.5";
    EXPECT_NEAR(body->Velocity().Length(), 0.0f, 0.05f);
    EXPECT_NEAR(piece->GetTransform().Position().x, 0.0f, 0.01f);
}

// Force divides by the mass and multiplies by the step, Acceleration only multiplies by the step,
// Impulse only divides by the mass, and VelocityChange is taken as it is. With a mass of 2, a
// Force of 100 gives 100 / 2 * 0.02 = 1 m/s and an Impulse of 10 gives 5 m/s.
TEST(RigidBodyDebris, ForcesPushByTheirMode) {
    struct Case {
        const char* name;
        ForceMode mode;
        Vec3 amount;
        float mass;
        float expectedSpeed; // metres per second along x after one 0.02 s step
    } cases[] = {
        {"force over a step", ForceMode::Force, {100, 0, 0}, 2, 100.0f / 2 * 0.02f},
        {"acceleration ignores mass", ForceMode::Acceleration, {100, 0, 0}, 2, 100.0f * 0.02f},
        {"impulse at once", ForceMode::Impulse, {10, 0, 0}, 2, 5.0f},
        {"velocity change ignores mass", ForceMode::VelocityChange, {10, 0, 0}, 2, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runtime = MakeRuntime();
        runtime->Physics().SetGravity({0, 0, 0});
        GameObject* piece = MakeBox(*runtime, "Piece", {0, 0, 0}, {1, 1, 1});
        RigidBody* body = AddBody(*piece, false, c.mass);
        body->AddForce(c.amount, c.mode);
        runtime->RunFrame();
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_NEAR(piece->GetTransform().Position().x, c.expectedSpeed * 0.02f, 1e-4f);
    }
}

TEST(RigidBodyDebris, FrozenRotationAxesDoNotTurn) {
    struct Case {
        const char* name;
        Engine::AxisFlags frozen;
        Vec3 expectedSpin; // radians per second after a spin of (2, 3, 4) about the world axes
    } cases[] = {
        {"nothing frozen", {}, {2, 3, 4}},
        {"all frozen", {true, true, true}, {0, 0, 0}},
        {"only yaw free", {true, false, true}, {0, 3, 0}},
        {"pitch frozen", {true, false, false}, {0, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runtime = MakeRuntime();
        runtime->Physics().SetGravity({0, 0, 0});
        // A sphere resists turning equally about every axis, so a free spin keeps its direction. A
        // box with unequal sides would wobble, and the expected spin would not hold over ten
        // frames.
        GameObject* piece = runtime->GetScene().CreateGameObject("Ball");
        piece->AddComponent<Engine::SphereCollider>();
        RigidBody* body = AddBody(*piece, false);
        // Angular drag would slow the spin over the ten frames and spoil the 1e-3 comparison.
        body->SetDrag(0, 0);
        body->SetFreezeRotation(c.frozen);
        body->AddTorque({2, 3, 4}, ForceMode::VelocityChange);
        RunFrames(*runtime, 10);
        Vec3 spin = body->AngularVelocity();
        EXPECT_NEAR(spin.x, c.expectedSpin.x, 1e-3f);
        EXPECT_NEAR(spin.y, c.expectedSpin.y, 1e-3f);
        EXPECT_NEAR(spin.z, c.expectedSpin.z, 1e-3f);
        // A sphere's spin keeps its axis: the rotation is spin * time about it.
        float turned = Engine::Quat::Angle(Engine::Quat::Identity(), piece->GetTransform().Rotation());
        // Ten frames are 0.2 s. With nothing frozen the speed is sqrt(4 + 9 + 16) = 5.385 rad/s,
        // which turns the ball 1.077 rad, or 61.7 degrees. With every axis frozen the expected
        // angle is 0.
        EXPECT_NEAR(turned, c.expectedSpin.Length() * 0.2f * Engine::RAD_TO_DEG, 0.5f);
    }
}

TEST(RigidBodyDebris, TurningKinematicStopsTheFallAndKeepsTheVelocityForLater) {
    auto runtime = MakeRuntime();
    GameObject* piece = MakeBox(*runtime, "Piece", {0, 10, 0}, {1, 1, 1});
    RigidBody* body = AddBody(*piece, false);
    RunFrames(*runtime, 10);
    float fallen = piece->GetTransform().Position().y;
    Vec3 velocity = body->Velocity();
    ASSERT_LT(velocity.y, -1.0f);

    body->SetKinematic(true);
    EXPECT_FALSE(body->IsSimulated());
    RunFrames(*runtime, 10);
    EXPECT_EQ(piece->GetTransform().Position().y, fallen) << "held where it was";
    EXPECT_EQ(body->Velocity(), velocity);

    // The kept velocity would otherwise carry on once the body is dynamic again. Clearing it
    // leaves one step of gravity, -0.196 m/s, as the whole speed after the next frame.
    body->SetVelocity({0, 0, 0});
    body->SetKinematic(false);
    EXPECT_TRUE(body->IsSimulated());
    runtime->RunFrame();
    EXPECT_NEAR(body->Velocity().y, -9.81f * 0.02f, 1e-3f) << "starts again from rest";
}

TEST(RigidBodyDebris, CodeMovingADynamicBodyTeleportsIt) {
    auto runtime = MakeRuntime();
    GameObject* piece = MakeBox(*runtime, "Piece", {0, 10, 0}, {1, 1, 1});
    RigidBody* body = AddBody(*piece, false);
    RunFrames(*runtime, 5);
    // Written between frames, this position replaces the one the simulation had reached, and the
    // next step falls on from here.
    piece->GetTransform().SetPosition({5, 20, 0});
    runtime->RunFrame();
    EXPECT_NEAR(piece->GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(piece->GetTransform().Position().y, 20.0f + body->Velocity().y * 0.02f, 1e-3f);
}

TEST(RigidBodyTemplates, CollidersAndBodiesReadTheirFieldsFromTemplates) {
    Frostrun::RegisterGameComponents();
    auto runtime = MakeRuntime();
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(R"({
        "name": "Debris", "layer": "Debris", "position": [0, 5, 0],
        "components": [
            {"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0]},
            {"type": "SphereCollider", "radius": 0.25, "isTrigger": true},
            {"type": "CapsuleCollider", "radius": 0.3, "height": 1.6, "direction": 2},
            {"type": "RigidBody", "mass": 4, "isKinematic": true, "useGravity": false, "drag": 0.5,
             "angularDrag": 0.1, "freezeRotation": [true, false, true], "freezePosition": true}
        ],
        "children": [
            {"name": "Bank", "components": [
                {"type": "MeshCollider", "mesh": "heightfield", "size": [4, 0, 4], "columns": 1, "rows": 1,
                 "heights": [0, 2, 0, 2]}
            ]}
        ]
    })");
    ASSERT_TRUE(parsed.value);
    auto document = std::make_shared<const Engine::Json>(*parsed.value);
    GameObject* debris = Engine::Template::Build(runtime->GetScene(), document, *document, nullptr, "", "test");
    ASSERT_NE(debris, nullptr);

    auto* box = debris->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), (Vec3{1, 2, 3}));
    EXPECT_EQ(box->Center(), (Vec3{0, 1, 0}));
    // The box's entry has no isTrigger, so this checks the default beside a sphere that sets it.
    EXPECT_FALSE(box->IsTrigger());
    auto* sphere = debris->GetComponent<Engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->Radius(), 0.25f);
    EXPECT_TRUE(sphere->IsTrigger());
    auto* capsule = debris->GetComponent<Engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->Radius(), 0.3f);
    EXPECT_EQ(capsule->Height(), 1.6f);
    EXPECT_EQ(capsule->Direction(), 2);
    auto* body = debris->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Mass(), 4.0f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UsesGravity());
    EXPECT_EQ(body->FrozenRotation(), (Engine::AxisFlags{true, false, true}));
    // The template gives freezePosition as a single true, which stands for all three axes, while
    // freezeRotation lists them one by one.
    EXPECT_EQ(body->FrozenPosition(), (Engine::AxisFlags{true, true, true}));
    // Three colliders sit on Debris itself and the fourth on its child Bank.
    EXPECT_EQ(runtime->Physics().ColliderCount(), 4);

    // The centre offset lifts the box: its bottom is at 5 + 1 - 1.
    Engine::Bounds bounds = box->GetBounds();
    EXPECT_NEAR(bounds.min.y, 5.0f, 1e-3f);
    EXPECT_NEAR(bounds.max.y, 7.0f, 1e-3f);
    // The child's heightfield rises from 0 at x = -2 to 2 at x = 2, under the parent's position.
    Engine::RaycastHit hit;
    // At x = 1.5 the ray passes beside the parent's own colliders and meets the slope at (1.5 + 2)
    // / 4 * 2 = 1.75 above the parent's y of 5.
    ASSERT_TRUE(runtime->Physics().Raycast({1.5f, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->Name(), "Bank");
    EXPECT_NEAR(hit.point.y, 5.0f + 1.75f, 2e-3f);

    // A copy is a working collider of its own.
    GameObject* copy = Engine::Template::Clone(*debris, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Engine::BoxCollider>()->Size(), (Vec3{1, 2, 3}));
    // The clone takes the child along, so four more colliders join the world.
    EXPECT_EQ(runtime->Physics().ColliderCount(), 8);
}

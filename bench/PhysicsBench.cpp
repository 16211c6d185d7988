#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriangleMesh.h"

namespace {

// A rolling snow surface of 100 x 100 cells, two triangles each: 20,000 triangles over 200 x 200 m.
std::shared_ptr<const Engine::TriangleMesh> MakeSnowfield() {
    constexpr int CELLS = 100;
    constexpr float CELL = 2.0f;
    std::vector<Engine::Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (int z = 0; z <= CELLS; ++z)
        for (int x = 0; x <= CELLS; ++x) {
            float fx = static_cast<float>(x) * CELL - 100.0f, fz = static_cast<float>(z) * CELL - 100.0f;
            vertices.push_back({fx, 2.0f * std::sin(fx * 0.1f) + 1.5f * std::cos(fz * 0.07f) - 0.3f * fz, fz});
        }
    for (int z = 0; z < CELLS; ++z)
        for (int x = 0; x < CELLS; ++x) {
            auto at = [](int cx, int cz) { return static_cast<std::uint32_t>(cz * (CELLS + 1) + cx); };
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    return std::make_shared<const Engine::TriangleMesh>(std::move(vertices), std::move(indices));
}

} // namespace

// The rider's ground-following ray: straight down from 100 m onto a 20k-triangle surface.
static void BM_PhysicsRayDownOnto20kTriangles(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::GameObject* ground = runtime.GetScene().CreateGameObject("Snow");
    ground->SetLayer("GameWorld");
    ground->AddComponent<Engine::MeshCollider>()->SetMesh(MakeSnowfield());
    Engine::PhysicsWorld& physics = runtime.Physics();
    const std::uint32_t mask = Engine::PhysicsLayers::Mask({"GameWorld"});
    Engine::RaycastHit hit;
    float x = -90.0f;
    for (auto _ : state) {
        x = x > 90.0f ? -90.0f : x + 0.37f;
        bool bHit = physics.Raycast({x, 100, x * 0.5f}, {0, -1, 0}, hit, Engine::PhysicsWorld::MAX_RAY_DISTANCE, mask);
        benchmark::DoNotOptimize(bHit);
    }
}
BENCHMARK(BM_PhysicsRayDownOnto20kTriangles);

// A course of 200 colliders (a few triggers among them) under one parent, a kinematic
// rider and 8 debris pieces flying; returns the course's parent.
static Engine::GameObject* BuildScrollingCourse(Engine::Scene& scene) {
    Engine::GameObject* course = scene.CreateGameObject("Course");
    for (int i = 0; i < 200; ++i) {
        Engine::GameObject* o = scene.CreateGameObject("Piece" + std::to_string(i), course);
        o->GetTransform().SetLocalPosition({static_cast<float>(i % 10) * 2.0f - 9.0f, 0, static_cast<float>(i / 10) * 3.0f});
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->SetSize({1.5f, 1.0f, 1.5f});
        box->SetTrigger(i % 25 == 0); // coins and gates among the solid pieces
    }
    Engine::GameObject* rider = scene.CreateGameObject("Rider");
    rider->GetTransform().SetPosition({0, 0.5f, 4});
    rider->AddComponent<Engine::SphereCollider>()->SetRadius(1.5f);
    rider->AddComponent<Engine::RigidBody>()->SetKinematic(true);
    for (int i = 0; i < 8; ++i) {
        Engine::GameObject* piece = scene.CreateGameObject("Debris" + std::to_string(i));
        piece->GetTransform().SetPosition({static_cast<float>(i) - 4.0f, 3, 10});
        piece->AddComponent<Engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
        piece->AddComponent<Engine::RigidBody>();
    }
    return course;
}

// One frame (one physics step) of that course scrolled towards the rider by moving its parent.
static void BM_PhysicsFrame200CollidersScrolling(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(0.02);
    Engine::GameObject* course = BuildScrollingCourse(runtime.GetScene());
    float z = 0.0f;
    for (auto _ : state) {
        z = z < -50.0f ? 0.0f : z - 0.2f; // the treadmill scrolls the course past the rider
        course->GetTransform().SetPosition({0, 0, z});
        runtime.RunFrame();
    }
    state.counters["colliders"] = runtime.Physics().ColliderCount();
}
BENCHMARK(BM_PhysicsFrame200CollidersScrolling);

// The same step with nothing moving: the sync is skipped and sleeping debris costs little.
static void BM_PhysicsFrame200CollidersStill(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(0.02);
    Engine::Scene& scene = runtime.GetScene();
    for (int i = 0; i < 200; ++i) {
        Engine::GameObject* o = scene.CreateGameObject("Piece" + std::to_string(i));
        o->GetTransform().SetPosition({static_cast<float>(i % 10) * 2.0f - 9.0f, 0, static_cast<float>(i / 10) * 3.0f});
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->SetTrigger(i % 25 == 0);
    }
    Engine::GameObject* rider = scene.CreateGameObject("Rider");
    rider->GetTransform().SetPosition({0, 0.5f, 0});
    rider->AddComponent<Engine::SphereCollider>()->SetRadius(1.5f);
    rider->AddComponent<Engine::RigidBody>()->SetKinematic(true);
    runtime.RunFrame();
    for (auto _ : state) runtime.RunFrame();
}
BENCHMARK(BM_PhysicsFrame200CollidersStill);

// The same course as the world's moving frame: the treadmill moves one frame and the
// 200 colliders under it stay still in Bullet; only the rider and debris are re-placed.
static void BM_PhysicsFrame200CollidersInAMovingFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    runtime.Clock().SetFixedFrameDelta(0.02);
    Engine::GameObject* course = BuildScrollingCourse(runtime.GetScene());
    Engine::PhysicsWorld& physics = runtime.Physics();
    physics.SetMovingFrame(course);
    float z = 0.0f;
    for (auto _ : state) {
        z = z < -50.0f ? 0.0f : z - 0.2f;
        physics.MoveFrame({0, 0, z}, Engine::Quat::Identity());
        runtime.RunFrame();
    }
    state.counters["colliders"] = physics.ColliderCount();
}
BENCHMARK(BM_PhysicsFrame200CollidersInAMovingFrame);

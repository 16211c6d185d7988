// Shared pieces for the physics tests: a runtime at one physics step per frame,
// object builders and a component that writes down the contacts it hears of.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineTestKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace PhysicsTest {

using Engine::GameObject;
using Engine::Vec3;

// "<receiver> enter|exit|hit <other>", in delivery order, from every ContactRecorder.
struct ContactLog {
    std::vector<std::string> entries;
    void Add(std::string entry) { entries.push_back(std::move(entry)); }
};

class ContactRecorder : public Engine::Component {
public:
    explicit ContactRecorder(ContactLog& log) : mLog(log) {}
    void OnTriggerEnter(Engine::Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Engine::Collider& other) override { Write("exit", other); }
    void OnCollisionEnter(const Engine::Collision& collision) override {
        Write("hit", *collision.collider);
        mLastCollision = collision;
    }
    Engine::Collision mLastCollision;

private:
    void Write(const char* what, Engine::Collider& other) {
        mLog.Add(gameObject()->Name() + " " + what + " " + other.gameObject()->Name());
    }
    ContactLog& mLog;
};

// A runtime stepping one 0.02 s physics step per frame.
inline std::unique_ptr<Engine::Runtime> MakeRuntime() { return EngineTest::MakeFixedRuntime(0.02); }

inline GameObject* MakeBox(Engine::Runtime& runtime, const std::string& name, const Vec3& position, const Vec3& size,
                           const std::string& layer = "Default", bool bTrigger = false) {
    GameObject* object = runtime.GetScene().CreateGameObject(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition(position);
    auto* box = object->AddComponent<Engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(bTrigger);
    return object;
}

inline Engine::RigidBody* AddBody(GameObject& object, bool bKinematic, float mass = 1.0f) {
    auto* body = object.AddComponent<Engine::RigidBody>();
    body->SetKinematic(bKinematic);
    body->SetMass(mass);
    return body;
}

inline void RunFrames(Engine::Runtime& runtime, int frames) {
    for (int i = 0; i < frames; ++i) runtime.RunFrame();
}

} // namespace PhysicsTest

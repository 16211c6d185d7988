/*
 * Bursts a piece out of its broken copy and later puts it to rest. Switching the piece on arms a
 * single Update, which disarms itself and calls Explode; that pushes the body and starts a timer
 * whose end makes it kinematic again. Switching it off before that update cancels the burst. The
 * pose read in Awake is what both Explode and Reset return to, so Awake has to run while the piece
 * still sits in its place.
 */
#include "track/BreakableExplode.h"

#include "engine/core/Log.h"
#include "engine/routines/Routine.h"
#include "track/TrackObjectRandom.h"

namespace Frostrun {

void BreakableExplode::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    const std::string mode = JsonReader::GetString(fields, "forceMode", "Impulse");
    if (mode == "Force") forceMode = Engine::ForceMode::Force;
    else if (mode == "Acceleration") forceMode = Engine::ForceMode::Acceleration;
    else if (mode == "Impulse") forceMode = Engine::ForceMode::Impulse;
    else if (mode == "VelocityChange") forceMode = Engine::ForceMode::VelocityChange;
    else Engine::Log::Warning("BreakableExplode unknown forceMode: " + mode);
    MaxDuration = JsonReader::GetFloat(fields, "MaxDuration", MaxDuration);
    TriggerOnStart = JsonReader::GetBool(fields, "TriggerOnStart", TriggerOnStart);
}

void BreakableExplode::Awake() {
    mLocalPosition = transform().LocalPosition();
    mLocalRotation = transform().LocalRotation();
    ListenMessage("Reset", [this](const Engine::MessageArg&) { Reset(); });
    mSpareFrame = SettleAfter(MaxDuration);
}

void BreakableExplode::OnEnable() {
    // Each trip of the pooled broken copy onto the course bursts, but only at the next
    // update: the copy is moved into place after it is switched on. The first trip's
    // update is where Start would have burst it.
    if (TriggerOnStart) SetTicks(Engine::Tick::Update);
}

void BreakableExplode::OnDisable() { SetTicks(Engine::Tick::None); }

void BreakableExplode::Update() {
    SetTicks(Engine::Tick::None);
    Explode();
}

// The random part is too small to turn the push round: (1,0,0) gives (0.2, 0.3, 0.5) * 25 = (5,
// 7.5, 12.5), and even (0,-1,0) leaves 2.5 upward.
Engine::Vec3 BreakableExplode::ForceFor(const Engine::Vec3& randomUnit) {
    const Engine::Vec3 direction = Engine::Vec3{0, 0, 1} * 0.5f + Engine::Vec3{0, 1, 0} * 0.3f + randomUnit * 0.2f;
    return direction * ROLL_FORCE_AMOUNT;
}

void BreakableExplode::RestorePose() {
    transform().SetLocalPosition(mLocalPosition);
    transform().SetLocalRotation(mLocalRotation);
}

bool BreakableExplode::IsFlying() const {
    const auto* body = GetComponent<Engine::RigidBody>();
    return body && !body->IsKinematic();
}

void BreakableExplode::Explode() {
    auto* body = GetComponent<Engine::RigidBody>();
    if (!body) {
        Engine::Log::Warning("BreakableExplode has no RigidBody: " + gameObject()->Name());
        return;
    }
    // Kinematic while the pose is set, dynamic before the pushes, because a kinematic body does
    // not answer to forces.
    body->SetKinematic(true);
    RestorePose();
    body->SetKinematic(false);
    TrackRandom& random = TrackObjectRandom();
    body->AddForce(ForceFor(random.UnitVector()), forceMode);
    body->AddTorque(random.UnitVector() * TORQUE_FORCE_AMOUNT, forceMode);
    // A timer left from an earlier burst would cut this one short: with 3 s, bursts at 0 s and 2 s
    // would end the second after 1 s.
    StopRoutine(mTimer);
    // Let go before SettleAfter is called below, so the new routine can take the freed frame.
    mSpareFrame = {};
    mTimer = StartRoutine(SettleAfter(MaxDuration));
}

Engine::Routine BreakableExplode::SettleAfter(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // The body is looked up after the wait, so no pointer to it is held across the seconds
    // between.
    if (auto* body = GetComponent<Engine::RigidBody>()) body->SetKinematic(true);
}

void BreakableExplode::Reset() {
    StopRoutine(mTimer);
    if (auto* body = GetComponent<Engine::RigidBody>()) body->SetKinematic(true);
    RestorePose();
}

} // namespace Frostrun

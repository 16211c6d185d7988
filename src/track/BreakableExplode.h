// A piece of a broken breakable: each time its broken copy comes onto the
// course it flies off as a dynamic body (at its first update there), and after MaxDuration it is
// kinematic again; the pool's reset puts it back in its place.
//
// Template fields: "forceMode" (ForceMode name, default "Impulse"),
// "MaxDuration" (3 s), "TriggerOnStart" (true). Needs a RigidBody and a solid
// box, sphere or capsule collider on the same object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace Frostrun {

class BreakableExplode : public Engine::Component {
public:
    static constexpr float ROLL_FORCE_AMOUNT = 25.0f;
    static constexpr float TORQUE_FORCE_AMOUNT = 50.0f;
    static constexpr float DEFAULT_MAX_DURATION = 3.0f; // seconds

    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Explode();
    void Reset();

    // The push Explode gives, for a random unit vector.
    static Engine::Vec3 ForceFor(const Engine::Vec3& randomUnit);
    bool IsFlying() const;

    Engine::ForceMode forceMode = Engine::ForceMode::Impulse;
    float MaxDuration = DEFAULT_MAX_DURATION;
    bool TriggerOnStart = true;

private:
    Engine::Routine SettleAfter(float seconds);
    void RestorePose();

    Engine::Vec3 mLocalPosition; // the rest pose inside the broken copy
    Engine::Quat mLocalRotation;
    Engine::RoutineHandle mTimer;
    // A frame made at load and held until the first burst, so pieces bursting together
    // each find one in the routines' free list.
    Engine::Routine mSpareFrame;
};

} // namespace Frostrun

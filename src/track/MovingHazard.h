// A hazard that walks across the course (penguin, snowball): it moves its
// object by MovementSpeed and turns back when its bumper meets another
// obstacle; a crash into it plays its collide animation and stops it.
//
// Template fields: "MovementSpeed" ([x, y, z] metres per second, local),
// "HitCooldownTime" (1 s), "EnableMovement" (true), "animator" (path of the
// object with the Animator; none when empty). The bumper trigger sits on a
// child with a MovingHazardBumper, which hands its contacts here.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"

namespace Engine { class Animator; class Collider; }

namespace Frostrun {

class MovingHazard : public Engine::Component {
public:
    static constexpr float DEFAULT_HIT_COOLDOWN_TIME = 1.0f; // seconds

    MovingHazard();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // Another collider met the bumper: hazards, pickups, untagged ones and the course's
    // edges turn it back; its own colliders and anything else do not.
    void BumperTouched(Engine::Collider& other);
    void PlayCollideAnimation();
    void Reset();

    // The moving hazard a crashed-into object belongs to: on it or on its parent.
    static MovingHazard* Of(const Engine::GameObject* o);

    const Engine::Vec3& Velocity() const { return mVelocity; }
    bool IsOnCooldown() const { return mbOnCooldown; }

    Engine::Vec3 MovementSpeed;
    float HitCooldownTime = DEFAULT_HIT_COOLDOWN_TIME;
    bool EnableMovement = true;

private:
    Engine::Animator* GetAnimator() const;

    std::string mAnimatorPath;
    Engine::GameObjectId mAnimator; // null id means none
    Engine::Vec3 mVelocity;         // metres per second, local
    Engine::Vec3 mStartPosition;    // local position at creation
    float mCooldownClock = 0.0f;    // seconds since the last turn
    bool mbOnCooldown = false;
};

// On the bumper child: its trigger contacts go to the MovingHazard above it.
class MovingHazardBumper : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace Frostrun

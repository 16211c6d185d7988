/*
 * Moves an object along a local velocity and reverses it when its bumper meets an obstacle.
 * Contacts arrive from the object's own trigger or from a bumper child, and both end in
 * BumperTouched, which flips the velocity and starts a cooldown that Update runs down.
 * MovementSpeed keeps the configured value while mVelocity carries the current direction, so Reset
 * can restore the start.
 */
#include "track/MovingHazard.h"

#include "engine/animation/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderFields.h"
#include "engine/time/Time.h"

namespace Frostrun {

MovingHazard::MovingHazard() { SetTicks(Engine::Tick::Update); }

void MovingHazard::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    MovementSpeed = Engine::RenderFields::ReadVec3(fields, "MovementSpeed", MovementSpeed);
    HitCooldownTime = JsonReader::GetFloat(fields, "HitCooldownTime", HitCooldownTime);
    EnableMovement = JsonReader::GetBool(fields, "EnableMovement", EnableMovement);
    mAnimatorPath = JsonReader::GetString(fields, "animator", mAnimatorPath);
}

// The path is resolved once and kept as an id, so the fields must have been read by now.
void MovingHazard::Awake() {
    if (!mAnimatorPath.empty())
        if (Engine::GameObject* o = ResolveReference(mAnimatorPath)) mAnimator = o->Id();
    mVelocity = MovementSpeed;
    mStartPosition = transform().LocalPosition();
    ListenMessage("Reset", [this](const Engine::MessageArg&) { Reset(); });
}

// Taken again so that a MovementSpeed changed since Awake still counts.
void MovingHazard::Start() { mVelocity = MovementSpeed; }

void MovingHazard::Update() {
    const float dt = Engine::Time::DeltaTime();
    if (EnableMovement) transform().SetLocalPosition(transform().LocalPosition() + mVelocity * dt);
    // The cooldown runs on even while movement is switched off.
    if (mbOnCooldown) {
        mCooldownClock += dt;
        if (mCooldownClock >= HitCooldownTime) mbOnCooldown = false;
    }
}

void MovingHazard::OnTriggerEnter(Engine::Collider& other) { BumperTouched(other); }

void MovingHazard::BumperTouched(Engine::Collider& other) {
    Engine::GameObject* o = other.gameObject();
    // Its own solid collider sits inside its bumper: that is no obstacle.
    if (!o || o->IsChildOf(*gameObject())) return;
    // The course's edge walls turn it back too, or it would walk off the board.
    if (!o->CompareTag("Hazard") && !o->CompareTag("Pickup") && !o->CompareTag("Untagged") && !o->CompareTag("OutOfBounds"))
        return;
    // Without the cooldown, a second contact right after a turn would send it back into the first
    // obstacle. A contact ignored here is not made up for later: with 1 s, one at 0.4 s has no
    // effect.
    if (mbOnCooldown) return;
    mVelocity = mVelocity * -1.0f;
    mbOnCooldown = true;
    mCooldownClock = 0.0f;
}

// Resolved from the id on each call, so no pointer to the object is held between frames; null when
// there is no animator.
Engine::Animator* MovingHazard::GetAnimator() const {
    Engine::GameObject* o = mAnimator ? gameObject()->GetScene().Resolve(mAnimator) : nullptr;
    return o ? o->GetComponent<Engine::Animator>() : nullptr;
}

void MovingHazard::PlayCollideAnimation() {
    if (Engine::Animator* animator = GetAnimator()) animator->SetBool("dead", true);
    EnableMovement = false;
}

void MovingHazard::Reset() {
    // A pooled copy comes back where it was authored, not where it walked to.
    transform().SetLocalPosition(mStartPosition);
    // Undoes an odd number of turns, which would leave it walking the other way.
    mVelocity = MovementSpeed;
    EnableMovement = true;
    mbOnCooldown = false;
    mCooldownClock = 0.0f;
    if (Engine::Animator* animator = GetAnimator()) animator->SetBool("dead", false);
}

// Looks one level up at most; a hazard on a grandparent is not found.
MovingHazard* MovingHazard::Of(const Engine::GameObject* o) {
    if (!o) return nullptr;
    if (auto* own = o->GetComponent<MovingHazard>()) return own;
    return o->Parent() ? o->Parent()->GetComponent<MovingHazard>() : nullptr;
}

void MovingHazardBumper::OnTriggerEnter(Engine::Collider& other) {
    if (gameObject()->Parent())
        if (auto* hazard = gameObject()->Parent()->GetComponent<MovingHazard>()) hazard->BumperTouched(other);
}

} // namespace Frostrun

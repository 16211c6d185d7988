/*
 * Runs the timers of status effects and the shield's bubble and god mode. The base class counts
 * down from a duration, where 0 means no end. The shield adds a second, broken state with its own
 * short countdown, which replaces the main timer in IsDone and FixedStep. Effects reach the scene
 * only through the hooks passed in, and whoever owns them must call EndEffect once IsDone turns
 * true.
 */
#include "rider/StatusEffect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "rider/StatusEffectHooks.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

StatusEffect::StatusEffect(float seconds) {
    // Zero or a negative time leaves both fields at 0, which IsTimeInfinite reads as lasting until
    // removed.
    if (seconds > 0.0f) mDuration = mRemaining = seconds;
}

bool StatusEffect::IsDone() const { return TimerRunOut(); }

void StatusEffect::FixedStep(StatusEffectHooks& hooks, float dt) {
    (void)hooks;
    if (!IsDone() && !IsTimeInfinite()) mRemaining -= dt;
}

void StatusEffect::Reset() { mRemaining = mDuration; }

void StatusEffect::AddTime(float seconds) {
    if (IsTimeInfinite() || seconds <= 0.0f) return;
    // The duration grows as well, so a later Reset restores the added time: 10 s plus 5 s restarts
    // at 15 s.
    mDuration += seconds;
    mRemaining += seconds;
}

ValueContainer::ValueContainer(StatusEffectType type, float seconds, int value) : StatusEffect(seconds), mValue(value) {
    mType = type;
}

// ---- shield ----

ShieldEffect::ShieldEffect(float seconds) : StatusEffect(seconds) { mType = StatusEffectType::SHIELD; }

void ShieldEffect::ShowBubble(StatusEffectHooks& hooks, bool bShow) {
    Engine::GameObject* player = hooks.PlayerObject();
    TrackRunHooks* course = hooks.Course();
    // Looked up by id on each call, so no pointer to a pooled object is kept between frames.
    Engine::GameObject* bubble = player ? player->GetScene().Resolve(mShieldObj) : nullptr;
    if (bShow) {
        if (!bubble && course && player) {
            bubble = course->GetPooledObject(BUBBLE_TEMPLATE, player);
            if (bubble) mShieldObj = bubble->Id();
        }
        if (bubble) {
            // A pooled bubble may come back hidden or scaled, as AnimateVisuals leaves it, so its
            // state is set afresh.
            bubble->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
            bubble->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
            bubble->SetActive(true);
        }
        return;
    }
    if (bubble && course) course->RecycleObject(bubble);
    // With the id cleared, the EndEffect that follows a Break finds no bubble and can't recycle it
    // twice.
    mShieldObj = {};
}

void ShieldEffect::BeginEffect(StatusEffectHooks& hooks) {
    hooks.EnableGodMode(true);
    ShowBubble(hooks, true);
}

void ShieldEffect::EndEffect(StatusEffectHooks& hooks) {
    hooks.EnableGodMode(false);
    ShowBubble(hooks, false);
}

void ShieldEffect::Reset() {
    StatusEffect::Reset();
    mbBroken = false;
    mGraceLeft = 0.0f;
}

// Once broken, only the grace counts: a shield with 8 s left, or one without end, is done after
// 0.5 s.
bool ShieldEffect::IsDone() const { return mbBroken ? mGraceLeft <= 0.0f : TimerRunOut(); }

void ShieldEffect::FixedStep(StatusEffectHooks& hooks, float dt) {
    if (mbBroken) {
        mGraceLeft -= dt;
        return;
    }
    StatusEffect::FixedStep(hooks, dt);
}

bool ShieldEffect::Break(StatusEffectHooks& hooks) {
    if (mbBroken) return false;
    mbBroken = true;
    mGraceLeft = BREAK_GRACE;
    ShowBubble(hooks, false); // the bubble bursts at once; god mode stays for the grace
    return true;
}

void ShieldEffect::AnimateVisuals(StatusEffectHooks& hooks, float dt) {
    Engine::GameObject* player = hooks.PlayerObject();
    Engine::GameObject* bubble = player ? player->GetScene().Resolve(mShieldObj) : nullptr;
    if (!bubble) return;
    mPulse += dt;
    // The scale swings between 0.95 and 1.05, about once a second. In the blink below, the bubble
    // is hidden for the first 0.1 s of each 0.25 s.
    const float s = 1.0f + 0.05f * std::sin(mPulse * 6.0f);
    bubble->GetTransform().SetLocalScale({s, s, s});
    // The last moments blink, so the player sees it is about to go.
    const bool bBlinkOff = !IsTimeInfinite() && mRemaining < BLINK_BEFORE && std::fmod(mPulse, 0.25f) < 0.1f;
    bubble->SetActive(!bBlinkOff);
}

} // namespace Frostrun

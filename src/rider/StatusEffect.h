// One status effect of a run and its plain kinds: a value (multiplier or
// bonus) and the shield. The coin magnet is in CoinMagnetEffect.h. The
// tracker owns them and advances their timers by the physics step.
#pragma once

#include "engine/core/GameObjectId.h"
#include "rider/StatusEffectType.h"

namespace Frostrun {

class StatusEffectHooks;

class StatusEffect {
public:
    // seconds above 0: a timed effect; otherwise it lasts until removed.
    explicit StatusEffect(float seconds);
    virtual ~StatusEffect() = default;

    virtual StatusEffectType EffectType() const { return mType; }
    virtual void SetEffectType(StatusEffectType type) { mType = type; }
    // The timer exists and has run out.
    virtual bool IsDone() const;
    // One physics step of dt seconds.
    virtual void FixedStep(StatusEffectHooks& hooks, float dt);
    // Starts the timer over (a second pickup of an active kind).
    virtual void Reset();
    virtual void BeginEffect(StatusEffectHooks& hooks) { (void)hooks; }
    virtual void EndEffect(StatusEffectHooks& hooks) { (void)hooks; }
    // Leaves the run at once: visuals and god mode off, nothing paid out.
    virtual void Clear(StatusEffectHooks& hooks) { EndEffect(hooks); }
    // Each frame: the visuals' motion; dt in game seconds.
    virtual void AnimateVisuals(StatusEffectHooks& hooks, float dt) { (void)hooks; (void)dt; }
    // The value the scoring code reads; 0 for effects without one.
    virtual int Value() const { return 0; }

    bool IsTimeInfinite() const { return mDuration <= 0.0f; }
    float Duration() const { return mDuration; }      // seconds; 0 when infinite
    float TimeLeft() const { return mRemaining; }     // seconds; 0 when infinite
    // More time on a timed effect (start and remaining); an infinite one is left alone.
    void AddTime(float seconds);

protected:
    bool TimerRunOut() const { return !IsTimeInfinite() && mRemaining <= 0.0f; }

    StatusEffectType mType = StatusEffectType::NONE;
    float mDuration = 0.0f;  // seconds the timer started with; 0: no timer
    float mRemaining = 0.0f; // seconds left
};

// A multiplier or a bonus for the run's scoring.
class ValueContainer : public StatusEffect {
public:
    ValueContainer(StatusEffectType type, float seconds, int value);
    int Value() const override { return mValue; }
    void SetValue(int value) { mValue = value; }

private:
    int mValue = 0;
};

// Makes the rider invulnerable to hazards (never to pits) and shows a bubble
// around it. A hazard hit breaks it: the bubble bursts and a short grace keeps
// the rider safe from the rest of that obstacle.
class ShieldEffect : public StatusEffect {
public:
    static constexpr float BREAK_GRACE = 0.5f;    // seconds of safety after a hit
    static constexpr float BLINK_BEFORE = 1.5f;   // seconds before the end the bubble blinks
    static constexpr const char* BUBBLE_TEMPLATE = "StatusEffectShield";

    explicit ShieldEffect(float seconds);

    void BeginEffect(StatusEffectHooks& hooks) override;
    void EndEffect(StatusEffectHooks& hooks) override;
    void AnimateVisuals(StatusEffectHooks& hooks, float dt) override;
    void Reset() override;
    bool IsDone() const override;
    void FixedStep(StatusEffectHooks& hooks, float dt) override;

    // A hazard hit while the shield is up; false when it was already broken.
    bool Break(StatusEffectHooks& hooks);
    bool IsBroken() const { return mbBroken; }

private:
    void ShowBubble(StatusEffectHooks& hooks, bool bShow);

    Engine::GameObjectId mShieldObj; // the bubble on the rider; null when none
    float mGraceLeft = 0.0f;         // seconds of grace after a break
    float mPulse = 0.0f;             // seconds, drives the bubble's breathing
    bool mbBroken = false;
};

} // namespace Frostrun

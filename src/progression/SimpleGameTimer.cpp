/*
 * Adds up frame time while mbActive is set. That flag decides both whether Update counts and
 * whether CancelTimer raises OnCancel, so a run ends in one of the two callbacks, not both.
 */
#include "progression/SimpleGameTimer.h"

#include "engine/time/Time.h"

namespace Frostrun {

SimpleGameTimer::SimpleGameTimer() { SetTicks(Engine::Tick::Update); }

void SimpleGameTimer::ReadFields(const Engine::Json& fields) {
    Duration = Engine::JsonReader::GetFloat(fields, "Duration", Duration);
}

void SimpleGameTimer::Update() {
    if (!mbActive) return;
    timerSeconds += Engine::Time::DeltaTime();
    if (timerSeconds >= Duration) {
        // Cleared before the callback, so a listener can call StartTimer again without raising
        // OnCancel or having its new run switched off.
        mbActive = false;
        OnComplete.Invoke();
    }
}

void SimpleGameTimer::StartTimer() {
    CancelTimer();
    timerSeconds = 0.0f;
    mbActive = true;
}

void SimpleGameTimer::StartTimer(float duration) {
    // The new length stays in Duration, so a later StartTimer() reuses it.
    Duration = duration;
    StartTimer();
}

void SimpleGameTimer::CancelTimer() {
    if (!mbActive) return;
    mbActive = false;
    OnCancel.Invoke();
}

SimpleGameTimer* SimpleGameTimer::CreateComponent(Engine::GameObject& target) {
    return target.AddComponent<SimpleGameTimer>();
}

SimpleGameTimer* SimpleGameTimer::CreateComponentAndRegisterCallback(Engine::GameObject& target,
                                                                    Tinmoth::Toolbox::CallBack::Target callback) {
    SimpleGameTimer* timer = CreateComponent(target);
    if (timer) timer->OnComplete.AddListener(std::move(callback));
    return timer;
}

} // namespace Frostrun

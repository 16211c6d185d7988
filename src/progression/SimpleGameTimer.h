// A one-shot timer component in game time: raises OnComplete when Duration has
// passed, OnCancel when stopped early. Screens and effects attach one to wait.
#pragma once

#include "engine/core/Component.h"
#include "toolbox/CallBack.h"

namespace Frostrun {

class SimpleGameTimer : public Engine::Component {
public:
    SimpleGameTimer();

    void ReadFields(const Engine::Json& fields) override; // "Duration" (seconds)
    void Update() override;

    // A running timer is cancelled first (raising OnCancel), then counting starts at 0.
    void StartTimer();
    void StartTimer(float duration);
    // Raises OnCancel only when the timer was running.
    void CancelTimer();

    static SimpleGameTimer* CreateComponent(Engine::GameObject& target);
    static SimpleGameTimer* CreateComponentAndRegisterCallback(Engine::GameObject& target,
                                                              Tinmoth::Toolbox::CallBack::Target callback);

    bool Active() const { return mbActive; }

    float Duration = 1.0f;     // seconds
    float timerSeconds = 0.0f; // game seconds counted since the start
    Tinmoth::Toolbox::CallBack OnComplete;
    Tinmoth::Toolbox::CallBack OnCancel;

private:
    bool mbActive = false;
};

} // namespace Frostrun

/*
 * Moves its own text a little each frame, unless scrolling is off or a delay is running. Reset
 * pushes the text down and starts the delay, and the timer's callback ends it by clearing the flag
 * that Update checks.
 */
#include "ui/uiBehaviourAutoScroll.h"

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "progression/SimpleGameTimer.h"

namespace Frostrun {

uiBehaviourAutoScroll::uiBehaviourAutoScroll() { SetTicks(Engine::Tick::Update); }

void uiBehaviourAutoScroll::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    // Each current value is passed as the fallback, so a field left out keeps its default.
    ScrollActive = JsonReader::GetBool(fields, "ScrollActive", ScrollActive);
    ScrollSpeed = JsonReader::GetFloat(fields, "ScrollSpeed", ScrollSpeed);
    StartDelay = JsonReader::GetFloat(fields, "StartDelay", StartDelay);
}

void uiBehaviourAutoScroll::Awake() {
    _textComponent = GetComponent<Engine::UiText>();
    timer = SimpleGameTimer::CreateComponentAndRegisterCallback(*gameObject(), [this] { _timerWait = false; });
    ListenMessage("Reset", [this](const Engine::MessageArg&) { Reset(); });
}

void uiBehaviourAutoScroll::Update() {
    if (!ScrollActive || _timerWait || !_textComponent) return;
    Engine::RectTransform* rect = GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // Our UI is y-down: up is a smaller y.
    Engine::Vec2 position = rect->AnchoredPosition();
    // Scaled by frame time to keep the speed independent of frame rate: at speed 20, a frame of
    // 0.05 s moves the text 1 unit.
    position.y -= ScrollSpeed * Engine::Time::DeltaTime();
    rect->SetAnchoredPosition(position);
}

void uiBehaviourAutoScroll::Reset() {
    if (Engine::RectTransform* rect = GetComponent<Engine::RectTransform>()) {
        Engine::Vec2 position = rect->AnchoredPosition();
        // With the default speed of 20 this adds 10000 * 20 = 200000 units to y.
        position.y += RESET_DISTANCE_FACTOR * ScrollSpeed;
        rect->SetAnchoredPosition(position);
    }
    // Set before the timer starts, so the callback's clearing of the flag always comes after it.
    _timerWait = true;
    if (timer) timer->StartTimer(StartDelay);
}

} // namespace Frostrun

/*
 * Turns simulated axis and trigger writes into values that can be polled. A trigger keeps a
 * current and a previous state: LateUpdate marks the triggers dirty, and the next flush, from
 * Update or from a Set that comes sooner, moves current into previous and clears current. A press
 * that is not repeated thus reads as down first and as released after the next flush. Axes keep
 * their last value, which a held value hides until it is let go.
 */
#include "rider/InputMapper.h"

#include <algorithm>

namespace Frostrun {

void VirtualTrigger::_flush() {
    if (!dirtyFlag) return;
    previousState = currentState;
    currentState = false;
    dirtyFlag = false;
}

void VirtualTrigger::Set(bool bDown) {
    // If a new frame's write comes before Update, the flush happens here and clears the flag, so
    // Update's flush does nothing and the fresh press survives.
    _flush();
    currentState = bDown;
}

void VirtualAxis::SetValue(float value) { mValue = std::clamp(value, -1.0f, 1.0f); }

InputMapper::InputMapper() { SetTicks(Engine::Tick::Update | Engine::Tick::LateUpdate); }

void InputMapper::Awake() {
    Axes.clear();
    Triggers.clear();
}

void InputMapper::Update() {
    for (auto& [control, trigger] : Triggers) trigger._flush();
}

void InputMapper::LateUpdate() {
    for (auto& [control, trigger] : Triggers) trigger.dirtyFlag = true;
}

VirtualAxis& InputMapper::getAxis(Control control) { return Axes[control]; }
VirtualTrigger& InputMapper::getTrigger(Control control) { return Triggers[control]; }

void InputMapper::SimulateAxisInput(Control axis, float value) { getAxis(axis).SetValue(value); }
void InputMapper::SimulateTriggerInput(Control trigger) { getTrigger(trigger).Set(true); }

void InputMapper::HoldAxis(Control axis, float value) {
    const auto i = static_cast<std::size_t>(axis);
    // A negative control becomes a huge size_t, so this one test covers both ends.
    if (i >= CONTROL_COUNT) return;
    mHeldAxes[i] = std::clamp(value, -1.0f, 1.0f);
    mbAxisHeld[i] = true;
}

void InputMapper::ReleaseHeldAxis(Control axis) {
    const auto i = static_cast<std::size_t>(axis);
    if (i < CONTROL_COUNT) mbAxisHeld[i] = false;
}

float InputMapper::GetAxisValue(Control control) const {
    if (const auto i = static_cast<std::size_t>(control); i < CONTROL_COUNT && mbAxisHeld[i]) return mHeldAxes[i];
    // find adds no entry, unlike operator[], so an axis that was never written reads 0.
    auto it = Axes.find(control);
    return it == Axes.end() ? 0.0f : it->second.Value();
}

bool InputMapper::GetTriggerDown(Control control) const {
    auto it = Triggers.find(control);
    return it != Triggers.end() && it->second.OnDown();
}

bool InputMapper::GetTriggerRelease(Control control) const {
    auto it = Triggers.find(control);
    return it != Triggers.end() && it->second.OnRelease();
}

bool InputMapper::IsTriggerPressed(Control control) const {
    auto it = Triggers.find(control);
    return it != Triggers.end() && it->second.IsPressed();
}

} // namespace Frostrun

// The virtual-input layer between touch controls and the rider: named axes and
// one-frame triggers. The HUD writes it; the run controller reads it once per
// frame. A component on the application object (AppMain::InputMapping).
#pragma once

#include <array>
#include <cstddef>
#include <map>

#include "engine/core/Component.h"

namespace Frostrun {

class VirtualInputObj {
public:
    virtual ~VirtualInputObj() = default;
    virtual void _flush() {}
    bool dirtyFlag = false;
};

class VirtualTrigger : public VirtualInputObj {
public:
    bool OnDown() const { return currentState && !previousState; }
    bool OnRelease() const { return previousState && !currentState; }
    bool IsPressed() const { return currentState; }
    void _flush() override;
    void Set(bool bDown);

    bool currentState = false;
    bool previousState = false;
    int32_t PressDelay = 0; // carried, not used
};

class VirtualAxis : public VirtualInputObj {
public:
    float Value() const { return mValue; }
    void SetValue(float value); // clamped to -1..1

private:
    float mValue = 0.0f;
};

class InputMapper : public Engine::Component {
public:
    enum class Control {
        Steering = 0, Crouch = 1, Jump = 2, flick_HORIZONTAL = 3, flick_VERTICAL = 4,
        flick_LEFT = 5, flick_RIGHT = 6, flick_UP = 7, flick_DOWN = 8
    };

    InputMapper();
    void Awake() override;
    void Update() override;     // flushes every trigger
    void LateUpdate() override; // marks every trigger dirty

    void SimulateAxisInput(Control axis, float value);
    void SimulateTriggerInput(Control trigger);

    // A held value (the automation's steady steering) wins over what the pad writes.
    void HoldAxis(Control axis, float value);
    void ReleaseHeldAxis(Control axis);

    float GetAxisValue(Control control) const;
    bool GetTriggerDown(Control control) const;
    bool GetTriggerRelease(Control control) const;
    bool IsTriggerPressed(Control control) const;

private:
    VirtualAxis& getAxis(Control control);
    VirtualTrigger& getTrigger(Control control);

    std::map<Control, VirtualAxis> Axes;       // entries made on first use
    std::map<Control, VirtualTrigger> Triggers;
    // Held values by control, clamped to -1..1: holding and letting go mid-run allocates nothing.
    static constexpr std::size_t CONTROL_COUNT = static_cast<std::size_t>(Control::flick_DOWN) + 1;
    std::array<float, CONTROL_COUNT> mHeldAxes{};
    std::array<bool, CONTROL_COUNT> mbAxisHeld{};
};

} // namespace Frostrun

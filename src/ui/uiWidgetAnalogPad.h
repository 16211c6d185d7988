// The invisible analog pad laid over the run screen: dragging sideways steers
// (relative to where the finger went down), a short tap asks for a jump, a
// press asks for a crouch. It only raises events; the run HUD turns them into
// the input mapper's steering axis and triggers. Sizes are in inches so the
// pad feels the same on every screen density.
//
// Template fields: "DragMinInches" (0.05), "DragMaxInches" (0.5),
// "SensitivityMinInches" (0.2), "SensitivityMaxInches" (1), "TapMaxSeconds"
// (0.4), "UseAnalogDampening", "AnalogDampeningPower" (2), "debugMode",
// "ShowAnalogDiameter" (false each), and relative paths "ring",
// "debugArrow", "debugText" (each optional). The pad's own UiImage catches
// the pointer; it is drawn only in debug mode, at the template's alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEventHandler.h"
#include "toolbox/CallBack.h"

namespace Frostrun {

class uiWidgetAnalogPad : public Engine::Component, public Engine::UiEventHandler {
public:
    enum class State { INACTIVE = 0, DETERMINING_INPUT = 1, BROADCATING_ANALOG = 2 };

    static constexpr float MAX_ANGLE = 90.0f; // degrees of the debug arrow at full deflection
    static constexpr float DEFAULT_DRAG_MIN_INCHES = 0.05f;
    static constexpr float DEFAULT_DRAG_MAX_INCHES = 0.5f;
    static constexpr float DEFAULT_SENSITIVITY_MIN_INCHES = 0.2f;
    static constexpr float DEFAULT_SENSITIVITY_MAX_INCHES = 1.0f;
    static constexpr float DEFAULT_TAP_MAX_SECONDS = 0.4f;
    static constexpr int DEFAULT_DAMPENING_POWER = 2;
    // The tuning entries the pad owns, re-read by onTuningVariablesChanged.
    static constexpr const char* TUNING_DRAG_MIN_INCHES = "AnalogPad Drag Min Inches";
    static constexpr const char* TUNING_DRAG_MAX_INCHES = "AnalogPad Drag Max Inches";
    static constexpr const char* TUNING_TAP_MAX_SECONDS = "AnalogPad Tap Max Seconds";
    static constexpr const char* TUNING_DEBUG_MODE = "AnalogPad Debug Mode";
    static constexpr const char* TUNING_USE_DAMPENING = "AnalogPad Use Dampening";
    static constexpr const char* TUNING_DAMPENING_POWER = "AnalogPad Dampening Power";

    uiWidgetAnalogPad();
    ~uiWidgetAnalogPad() override;

    // ---- life cycle ----
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    // Lost control (pause, death, the HUD hidden): the steering goes back to 0.
    void OnDisable() override;
    void OnDestroy() override;

    // ---- pointer (from the UI's event system) ----
    Engine::UiEvent HandledUiEvents() const override;
    void OnPointerDown(const Engine::UiPointerEvent& event) override;
    void OnPointerUp(const Engine::UiPointerEvent& event) override;
    void OnPointerExit(const Engine::UiPointerEvent& event) override;

    // ---- output ----
    // -1..1 each way from the press; curved when UseAnalogDampening is on.
    Engine::Vec2 AnalogPosition() const;
    Engine::Vec2 RawAnalogPosition() const { return mAnalogPosition; }
    State CurrentState() const { return mCurrentState; }
    // |v| to the power, with v's sign; 0 stays 0 and the result stays within -1..1.
    static float Dampen(float value, int power);
    // Back to rest: inactive, steering 0 (announced), ring hidden. Also on the "Reset" message (a new run).
    void ResetPad();

    // ---- settings ----
    // The control-options slider: 0..1 across SensitivityMinInches..SensitivityMaxInches.
    void SetAnalogSensitivity(float sensitivity);
    float GetCurrentAnalogSensitivity() const;
    void onTuningVariablesChanged();
    float DragMinPixels() const;
    float DragMaxPixels() const;
    // What the debug read-out says for a raw position.
    std::string DebugText() const;

    Tinmoth::Toolbox::CallBack OnSteerEvent;
    Tinmoth::Toolbox::CallBack OnTapPress;
    Tinmoth::Toolbox::CallBack OnTapRelease;

    float DragMinInches = DEFAULT_DRAG_MIN_INCHES;
    float DragMaxInches = DEFAULT_DRAG_MAX_INCHES;
    float SensitivityMinInches = DEFAULT_SENSITIVITY_MIN_INCHES;
    float SensitivityMaxInches = DEFAULT_SENSITIVITY_MAX_INCHES;
    float TapMaxSeconds = DEFAULT_TAP_MAX_SECONDS;
    bool UseAnalogDampening = false;
    int AnalogDampeningPower = DEFAULT_DAMPENING_POWER;
    bool debugMode = false;
    bool ShowAnalogDiameter = false;

private:
    void RegisterTuningVariables();
    void SetAnalog(Engine::Vec2 position); // stores it and announces it
    void ShowRing(bool bShow);
    void ApplyDebugDisplay();
    void UpdateDebugDisplay();
    Engine::Vec2 PointerPosition() const;
    static double Now();

    std::string mRingPath, mArrowPath, mTextPath;
    Engine::GameObjectId mRing, mArrow, mText; // null: the template has none
    Engine::Vec2 mAnalogPosition;     // -1..1, raw
    Engine::Vec2 mPressPosition;      // window pixels
    Engine::Vec2 mLastPointerPosition; // window pixels, from the latest event of the pressing pointer
    std::int64_t mPointerId = 0;      // the pointer that pressed; meaningful while not INACTIVE
    double timeAtPressDown = 0.0;     // real seconds
    float _pointerPressElapsedTime = 0.0f; // seconds
    float _pointerSwipeDistance = 0.0f;    // window pixels
    State mCurrentState = State::INACTIVE;
    bool mbDebugShown = false;        // the debug display as last applied
    bool mbDebugApplied = false;      // false until first applied
    float mDebugAlpha = 1.0f;         // the pad image's alpha in debug mode

    static std::vector<uiWidgetAnalogPad*> sLivePads; // awake and not destroyed; tuning reaches them all
};

} // namespace Frostrun

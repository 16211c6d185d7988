/*
 * Turns one finger's press into either a tap or a two-axis steering value. OnPointerDown records
 * the press, Update follows the finger and moves the state from DETERMINING_INPUT to
 * BROADCATING_ANALOG once it has travelled far enough, and a release or exit ends the press.
 * Steering passes through SetAnalog, which stores the raw value and raises an event;
 * AnalogPosition applies the dampening on reading. Live pads share a static list through which a
 * tuning change reaches them. Distances are set in inches and converted to pixels when used.
 */
#include "ui/uiWidgetAnalogPad.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "toolbox/GameUtils.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

// Pads enter in Awake and leave in OnDestroy or the destructor, so the tuning callback does not
// reach a dead pad.
std::vector<uiWidgetAnalogPad*> uiWidgetAnalogPad::sLivePads;

namespace {

// Hundredths, as the read-out shows them: 0.5 -> "0.5", -0.257 -> "-0.26".
void AppendRounded(std::string& out, float value) {
    float rounded = std::round(value * 100.0f) / 100.0f;
    if (rounded == 0.0f) rounded = 0.0f; // no "-0"
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, rounded);
    if (ec == std::errc()) out.append(buffer, end);
}

} // namespace

uiWidgetAnalogPad::uiWidgetAnalogPad() { SetTicks(Engine::Tick::Update); }

uiWidgetAnalogPad::~uiWidgetAnalogPad() { std::erase(sLivePads, this); }

void uiWidgetAnalogPad::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    DragMinInches = JsonReader::GetFloat(fields, "DragMinInches", DragMinInches);
    DragMaxInches = JsonReader::GetFloat(fields, "DragMaxInches", DragMaxInches);
    SensitivityMinInches = JsonReader::GetFloat(fields, "SensitivityMinInches", SensitivityMinInches);
    SensitivityMaxInches = JsonReader::GetFloat(fields, "SensitivityMaxInches", SensitivityMaxInches);
    TapMaxSeconds = JsonReader::GetFloat(fields, "TapMaxSeconds", TapMaxSeconds);
    UseAnalogDampening = JsonReader::GetBool(fields, "UseAnalogDampening", UseAnalogDampening);
    AnalogDampeningPower = JsonReader::GetInt(fields, "AnalogDampeningPower", AnalogDampeningPower);
    debugMode = JsonReader::GetBool(fields, "debugMode", debugMode);
    ShowAnalogDiameter = JsonReader::GetBool(fields, "ShowAnalogDiameter", ShowAnalogDiameter);
    mRingPath = JsonReader::GetString(fields, "ring", mRingPath);
    mArrowPath = JsonReader::GetString(fields, "debugArrow", mArrowPath);
    mTextPath = JsonReader::GetString(fields, "debugText", mTextPath);
}

void uiWidgetAnalogPad::Awake() {
    // Listed once even if Awake runs again, and listed before the tuning variables are registered,
    // so a reread triggered by that registration covers this pad too.
    if (std::find(sLivePads.begin(), sLivePads.end(), this) == sLivePads.end()) sLivePads.push_back(this);
    auto find = [this](const std::string& path) {
        Engine::GameObject* o = path.empty() ? nullptr : ResolveReference(path);
        return o ? o->Id() : Engine::GameObjectId{};
    };
    // Kept as ids and resolved at each use; an empty or unresolved path leaves a null id, which
    // the display code skips.
    mRing = find(mRingPath);
    mArrow = find(mArrowPath);
    mText = find(mTextPath);
    // The template's alpha is how visible the pad is in debug mode (a full-screen opaque pad would hide the run).
    if (auto* image = GetComponent<Engine::UiImage>()) mDebugAlpha = image->Alpha() > 0.0f ? image->Alpha() : 1.0f;
    ListenMessage("Reset", [this](const Engine::MessageArg&) { ResetPad(); });
    RegisterTuningVariables();
    ShowRing(false);
}

void uiWidgetAnalogPad::Start() {
    // Has to run after Awake has saved the template's alpha, because outside debug mode this sets
    // the image's alpha to 0.
    ApplyDebugDisplay();
    SetAnalog({0, 0});
}

void uiWidgetAnalogPad::OnDisable() {
    mCurrentState = State::INACTIVE;
    ShowRing(false);
    // Unlike ResetPad, this raises the steering event only when the pad was off centre.
    if (mAnalogPosition != Engine::Vec2{0, 0}) SetAnalog({0, 0});
}

void uiWidgetAnalogPad::OnDestroy() { std::erase(sLivePads, this); }

// ---- tuning ----

void uiWidgetAnalogPad::RegisterTuningVariables() {
    ScreenServices& services = ScreenServices::Current();
    if (!services.addTuningVariable) return;
    // Every pad follows the entries; the first one registered gives them their values.
    auto reread = [] {
        // The callback captures no pad, so it stays valid after the pad that registered it is
        // gone.
        for (uiWidgetAnalogPad* pad : sLivePads) pad->onTuningVariablesChanged();
    };
    services.addTuningVariable(TUNING_DRAG_MIN_INCHES, DragMinInches, reread);
    services.addTuningVariable(TUNING_DRAG_MAX_INCHES, DragMaxInches, reread);
    services.addTuningVariable(TUNING_TAP_MAX_SECONDS, TapMaxSeconds, reread);
    services.addTuningVariable(TUNING_DEBUG_MODE, debugMode ? 1.0f : 0.0f, reread);
    services.addTuningVariable(TUNING_USE_DAMPENING, UseAnalogDampening ? 1.0f : 0.0f, reread);
    services.addTuningVariable(TUNING_DAMPENING_POWER, static_cast<float>(AnalogDampeningPower), reread);
    // A saved tuning file, or a pad before us, may already hold other values for these names.
    onTuningVariablesChanged();
}

void uiWidgetAnalogPad::onTuningVariablesChanged() {
    const ScreenServices& services = ScreenServices::Current();
    if (!services.tuningValue) return;
    auto value = [&services](const char* name, float current) { return services.tuningValue(name, current); };
    DragMinInches = value(TUNING_DRAG_MIN_INCHES, DragMinInches);
    DragMaxInches = value(TUNING_DRAG_MAX_INCHES, DragMaxInches);
    TapMaxSeconds = value(TUNING_TAP_MAX_SECONDS, TapMaxSeconds);
    debugMode = value(TUNING_DEBUG_MODE, debugMode ? 1.0f : 0.0f) != 0.0f;
    UseAnalogDampening = value(TUNING_USE_DAMPENING, UseAnalogDampening ? 1.0f : 0.0f) != 0.0f;
    // For example 2.9 becomes 2, while NaN, infinity or 64 is refused before the cast, which is
    // undefined for values an int cannot hold.
    const float power = value(TUNING_DAMPENING_POWER, static_cast<float>(AnalogDampeningPower));
    // Truncated, as the entry's number is an integer exponent; a wild number keeps the old one.
    if (std::isfinite(power) && std::fabs(power) < 64.0f) AnalogDampeningPower = static_cast<int>(power);
}

// ---- settings ----

float uiWidgetAnalogPad::DragMinPixels() const { return GameUtils::InchesToPixels(DragMinInches); }
float uiWidgetAnalogPad::DragMaxPixels() const { return GameUtils::InchesToPixels(DragMaxInches); }

// Sensitivity picks the drag length that gives full deflection: with limits of 0.2 and 1.0 inches,
// 0.25 gives 0.2 + 0.25 * 0.8 = 0.4.
void uiWidgetAnalogPad::SetAnalogSensitivity(float sensitivity) {
    DragMaxInches = Engine::Lerp(SensitivityMinInches, SensitivityMaxInches, sensitivity);
}

// Inverts SetAnalogSensitivity: 0.4 inches within 0.2 to 1.0 gives 0.2 / 0.8 = 0.25. Limits in
// reverse order work too, as both differences change sign. A length outside the limits is clamped
// to 0 or 1.
float uiWidgetAnalogPad::GetCurrentAnalogSensitivity() const {
    const float numerator = DragMaxInches - SensitivityMinInches;
    const float range = SensitivityMaxInches - SensitivityMinInches;
    // An empty range has one setting; dividing by the numerator names it without 0 / 0.
    if (range == 0.0f) return numerator == 0.0f ? 0.0f : 1.0f;
    return Engine::Clamp01(numerator / range);
}

// ---- output ----

float uiWidgetAnalogPad::Dampen(float value, int power) {
    // Handled apart because pow(0, 0) is 1 and a negative power of 0 is infinite, so a centred pad
    // would read as full deflection.
    if (value == 0.0f) return 0.0f;
    const float curved = std::pow(std::fabs(value), static_cast<float>(power));
    // The curve works on the size and the sign is put back, so an even power keeps the two
    // directions apart: -0.5 with power 2 gives -0.25. The cap matters for negative powers, where
    // 0.5 to the -1 would be 2.
    return std::copysign(std::min(curved, 1.0f), value);
}

Engine::Vec2 uiWidgetAnalogPad::AnalogPosition() const {
    if (!UseAnalogDampening) return mAnalogPosition;
    return {Dampen(mAnalogPosition.x, AnalogDampeningPower), Dampen(mAnalogPosition.y, AnalogDampeningPower)};
}

void uiWidgetAnalogPad::SetAnalog(Engine::Vec2 position) {
    mAnalogPosition = position;
    // Raised after the value is stored, as the event carries no value and listeners have to read
    // it from the pad.
    OnSteerEvent.Invoke();
}

void uiWidgetAnalogPad::ResetPad() {
    mCurrentState = State::INACTIVE;
    ShowRing(false);
    SetAnalog({0, 0});
}

// ---- pointer ----

Engine::UiEvent uiWidgetAnalogPad::HandledUiEvents() const {
    return Engine::UiEvent::Down | Engine::UiEvent::Up | Engine::UiEvent::Exit;
}

double uiWidgetAnalogPad::Now() { return Engine::Time::UnscaledTime(); }

void uiWidgetAnalogPad::OnPointerDown(const Engine::UiPointerEvent& event) {
    mCurrentState = State::DETERMINING_INPUT;
    mPointerId = event.pointerId;
    mPressPosition = event.position;
    mLastPointerPosition = event.position;
    timeAtPressDown = Now();
    _pointerPressElapsedTime = 0.0f;
    _pointerSwipeDistance = 0.0f;
    OnTapPress.Invoke();
    if (!debugMode && !ShowAnalogDiameter) return;
    ShowRing(true);
}

void uiWidgetAnalogPad::OnPointerUp(const Engine::UiPointerEvent& event) {
    // Ended already (an exit, a disable) or another finger's: not this press's release.
    if (mCurrentState == State::INACTIVE || event.pointerId != mPointerId) return;
    // The state Update last reached decides here. A press held past TapMaxSeconds without becoming
    // a drag ends with neither a tap nor a steering change.
    if (mCurrentState == State::BROADCATING_ANALOG) {
        // A drag steers; lifting the finger ends the steering and asks for no jump.
        SetAnalog({0, 0});
    } else if (Now() - timeAtPressDown <= TapMaxSeconds) {
        OnTapRelease.Invoke();
    }
    mCurrentState = State::INACTIVE;
    ShowRing(false);
}

void uiWidgetAnalogPad::OnPointerExit(const Engine::UiPointerEvent& event) {
    // While a press is on, another finger's exit is ignored. The press's own exit centres the pad
    // and raises no tap, and its later release is dropped because the state is INACTIVE.
    if (mCurrentState != State::INACTIVE && event.pointerId != mPointerId) return;
    mCurrentState = State::INACTIVE;
    SetAnalog({0, 0});
    ShowRing(false);
}

Engine::Vec2 uiWidgetAnalogPad::PointerPosition() const {
    Engine::Input::PointerState pointer;
    if (const Engine::Input* input = Engine::Input::Current(); input && input->FindPointer(mPointerId, pointer))
        return pointer.position;
    // With the pointer unknown to the input, the last position holds the deflection steady instead
    // of moving it.
    return mLastPointerPosition;
}

void uiWidgetAnalogPad::Update() {
    // Catches a debugMode change made by tuning, which only sets the flag.
    if (!mbDebugApplied || mbDebugShown != debugMode) ApplyDebugDisplay();
    if (mCurrentState != State::INACTIVE) {
        const Engine::Vec2 pointer = PointerPosition();
        mLastPointerPosition = pointer;
        _pointerPressElapsedTime = static_cast<float>(Now() - timeAtPressDown);
        _pointerSwipeDistance = Engine::Vec2::Distance(mPressPosition, pointer);
        // One way for the rest of the press: a finger returning inside the minimum keeps steering,
        // with smaller values.
        if (mCurrentState == State::DETERMINING_INPUT && _pointerSwipeDistance > DragMinPixels())
            mCurrentState = State::BROADCATING_ANALOG;
        if (mCurrentState == State::BROADCATING_ANALOG) {
            // Deflection is measured from the press point, each axis clamped on its own: with a
            // reach of 40 pixels, an offset of (30, -60) gives (0.75, -1), and a diagonal can
            // reach full on both.
            const float maxPixels = DragMaxPixels();
            const Engine::Vec2 d = pointer - mPressPosition;
            // No travel left for a deflection: any drag past the minimum is a full one.
            auto axis = [maxPixels](float delta) {
                if (!(maxPixels > 0.0f)) return delta == 0.0f ? 0.0f : std::copysign(1.0f, delta);
                return Engine::Clamp(delta, -maxPixels, maxPixels) / maxPixels;
            };
            SetAnalog({axis(d.x), axis(d.y)});
        }
    }
    if (debugMode) UpdateDebugDisplay();
}

// ---- display ----

void uiWidgetAnalogPad::ShowRing(bool bShow) {
    Engine::GameObject* ring = mRing ? gameObject()->GetScene().Resolve(mRing) : nullptr;
    if (!ring) return;
    if (bShow) {
        // The ring is laid out from the pad's top-left corner, in the pad's layout units.
        Engine::UiNodeFrame frame;
        auto* rect = ring->GetComponent<Engine::RectTransform>();
        if (rect && Engine::RectTransform::ResolveFrame(*gameObject(), frame)) {
            const Engine::Vec2 local = frame.FromPixels(mPressPosition);
            // The ring's radius is the full-deflection distance. A reach of 60 pixels makes a
            // diameter of 120, or 60 layout units at a map scale of 2; a scale of 0 gives size 0
            // instead of a division by zero.
            const float diameter = 2.0f * std::max(DragMaxPixels(), 0.0f);
            rect->SetAnchors({0, 0}, {0, 0});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetAnchoredPosition({local.x - frame.rect.x, local.y - frame.rect.y});
            rect->SetSizeDelta({frame.mapScale.x != 0 ? diameter / frame.mapScale.x : 0.0f,
                                frame.mapScale.y != 0 ? diameter / frame.mapScale.y : 0.0f});
        }
    }
    ring->SetActive(bShow);
}

void uiWidgetAnalogPad::ApplyDebugDisplay() {
    mbDebugApplied = true;
    mbDebugShown = debugMode;
    if (auto* image = GetComponent<Engine::UiImage>()) image->SetAlpha(debugMode ? mDebugAlpha : 0.0f);
    Engine::Scene& scene = gameObject()->GetScene();
    if (Engine::GameObject* arrow = mArrow ? scene.Resolve(mArrow) : nullptr) arrow->SetActive(debugMode);
    if (Engine::GameObject* text = mText ? scene.Resolve(mText) : nullptr) text->SetActive(debugMode);
    if (debugMode) UpdateDebugDisplay();
}

// Shows the curve even when UseAnalogDampening is off, so it calls Dampen directly rather than
// through AnalogPosition.
std::string uiWidgetAnalogPad::DebugText() const {
    const Engine::Vec2 curved = {Dampen(mAnalogPosition.x, AnalogDampeningPower),
                                 Dampen(mAnalogPosition.y, AnalogDampeningPower)};
    std::string out = "horiz: ";
    AppendRounded(out, mAnalogPosition.x);
    out += "\nvert: ";
    AppendRounded(out, mAnalogPosition.y);
    out += "\n\ndampened:\n horiz: ";
    AppendRounded(out, curved.x);
    out += "\nvert: ";
    AppendRounded(out, curved.y);
    return out;
}

// The arrow turns by the raw horizontal value, not the dampened one: 0.5 rotates it by minus half
// of MAX_ANGLE about z.
void uiWidgetAnalogPad::UpdateDebugDisplay() {
    Engine::Scene& scene = gameObject()->GetScene();
    if (Engine::GameObject* arrow = mArrow ? scene.Resolve(mArrow) : nullptr)
        arrow->GetTransform().SetLocalRotation(Engine::Quat::AngleAxis(-mAnalogPosition.x * MAX_ANGLE, {0, 0, 1}));
    if (Engine::GameObject* text = mText ? scene.Resolve(mText) : nullptr)
        if (auto* label = text->GetComponent<Engine::UiText>()) label->SetText(DebugText());
}

} // namespace Frostrun

/*
 * Slides a panel from an offset to its resting place through PanelMotion. Awake settles that place
 * from the template value or the current position, and StartTween relies on it as the slide's end.
 */
#include "ui/TransitionIn.h"

#include "engine/tween/TweenSettings.h"
#include "ui/PanelMotion.h"

namespace Frostrun {

void TransitionIn::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    Ease = PanelMotion::ReadEase(fields, "Ease", Ease);
    StartOffset = PanelMotion::ReadVec3(fields, "StartOffset", StartOffset);
    Duration = JsonReader::GetFloat(fields, "Duration", Duration);
    Delay = JsonReader::GetFloat(fields, "Delay", Delay);
    AutoPlay = JsonReader::GetBool(fields, "AutoPlay", AutoPlay);
    IgnorePause = JsonReader::GetBool(fields, "IgnorePause", IgnorePause);
    ScreenDimensionUnits = JsonReader::GetBool(fields, "ScreenDimensionUnits", ScreenDimensionUnits);
    _originalPosition = PanelMotion::ReadVec3(fields, "_originalPosition", _originalPosition);
}

void TransitionIn::Awake() {
    // Exact zero stands for unset, so a panel given the origin as its place takes its current
    // position instead.
    if (_originalPosition == Engine::Vec3::Zero()) _originalPosition = PanelMotion::Position(*gameObject());
}

void TransitionIn::Start() {
    if (AutoPlay) StartTween();
}

void TransitionIn::StartTween() {
    Engine::GameObject& object = *gameObject();
    PanelMotion::SetPosition(object, _originalPosition);
    Engine::Vec3 offset = StartOffset;
    if (ScreenDimensionUnits) {
        const Engine::Vec2 screen = PanelMotion::ScreenSize(object);
        // With StartOffset.x at -1 and a screen 800 wide, x becomes -800, one full width to the
        // left; z is not scaled.
        offset.x *= screen.x;
        offset.y *= screen.y;
    }
    Engine::TweenSettings settings;
    settings.duration = Duration;
    settings.delay = Delay;
    settings.ease = Ease;
    settings.bUnscaledTime = IgnorePause;
    settings.onStart = [this] { OnTweenStart.Invoke(); };
    settings.onComplete = [this] { OnTweenComplete.Invoke(); };
    // Without a tween runner both callbacks fire before this call returns, so listeners must be
    // added beforehand.
    PanelMotion::Move(object, _originalPosition + offset, _originalPosition, std::move(settings));
}

void TransitionIn::StopTween() { PanelMotion::Stop(*gameObject()); }

} // namespace Frostrun

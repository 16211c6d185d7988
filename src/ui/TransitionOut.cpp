/*
 * Hands PanelMotion a move between two points worked out from the scene's fields. Start and
 * StartTween share one recorded position, taken by whichever runs first, so a repeated slide
 * begins at the same place even after the panel has moved.
 */
#include "ui/TransitionOut.h"

#include "engine/tween/TweenSettings.h"
#include "ui/PanelMotion.h"

namespace Frostrun {

void TransitionOut::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    Ease = PanelMotion::ReadEase(fields, "Ease", Ease);
    EndOffset = PanelMotion::ReadVec3(fields, "EndOffset", EndOffset);
    Duration = JsonReader::GetFloat(fields, "Duration", Duration);
    Delay = JsonReader::GetFloat(fields, "Delay", Delay);
    AutoPlay = JsonReader::GetBool(fields, "AutoPlay", AutoPlay);
}

void TransitionOut::Start() {
    // A StartTween that came before the first frame has already recorded the place; recording
    // again here could take a panel in mid-slide as its origin.
    if (!mbRecorded) {
        _originalPosition = PanelMotion::Position(*gameObject());
        mbRecorded = true;
    }
    if (AutoPlay) StartTween();
}

void TransitionOut::StartTween() {
    // Started by a screen before this component's first frame: its place is where it is now.
    if (!mbRecorded) {
        _originalPosition = PanelMotion::Position(*gameObject());
        mbRecorded = true;
    }
    Engine::TweenSettings settings;
    settings.duration = Duration;
    settings.delay = Delay;
    settings.ease = Ease;
    settings.onComplete = [this] { OnTweenComplete.Invoke(); };
    PanelMotion::Move(*gameObject(), _originalPosition, _originalPosition + EndOffset, std::move(settings));
}

} // namespace Frostrun

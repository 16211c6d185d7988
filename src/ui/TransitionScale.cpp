/*
 * Turns scene fields into a scale tween and runs it through PanelMotion. Start and outside callers
 * share Invoke, which picks either the named ease or the custom curve, and the completion callback
 * then deals with hiding and notifying.
 */
#include "ui/TransitionScale.h"

#include "engine/tween/TweenSettings.h"
#include "ui/PanelMotion.h"

namespace Frostrun {

void TransitionScale::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    Ease = PanelMotion::ReadEase(fields, "Ease", Ease);
    StartScale = JsonReader::GetFloat(fields, "StartScale", StartScale);
    EndScale = JsonReader::GetFloat(fields, "EndScale", EndScale);
    Duration = JsonReader::GetFloat(fields, "Duration", Duration);
    Delay = JsonReader::GetFloat(fields, "Delay", Delay);
    AutoPlay = JsonReader::GetBool(fields, "AutoPlay", AutoPlay);
    UseCustomAnimCurve = JsonReader::GetBool(fields, "UseCustomAnimCurve", UseCustomAnimCurve);
    if (const Engine::Json* keys = JsonReader::Member(fields, "CustomAnimCurve"))
        CustomAnimCurve = AnimationCurve::FromJson(*keys);
    HideOnComplete = JsonReader::GetBool(fields, "HideOnComplete", HideOnComplete);
}

void TransitionScale::Start() {
    if (AutoPlay) Invoke();
}

void TransitionScale::Invoke() {
    Engine::GameObject& object = *gameObject();
    object.SetActive(true);
    Engine::TweenSettings settings;
    settings.duration = Duration;
    settings.delay = Delay;
    // The custom curve takes the raw progress.
    settings.ease = UseCustomAnimCurve ? Engine::Ease::Linear : Ease;
    // The panel is hidden before listeners are told, so a listener that shows it again has the
    // last word.
    settings.onComplete = [this] {
        if (HideOnComplete) gameObject()->SetActive(false);
        onTransitionComplete.Invoke();
    };
    std::function<float(float)> shape;
    // An empty shape means no extra shaping. The lambda reads CustomAnimCurve through this
    // component at each evaluation, so the component must outlive the tween.
    if (UseCustomAnimCurve) shape = [this](float t) { return CustomAnimCurve.Evaluate(t); };
    PanelMotion::Scale(object, StartScale, EndScale, std::move(settings), std::move(shape));
}

} // namespace Frostrun

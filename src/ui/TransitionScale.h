// Shows its panel and scales it from StartScale to EndScale (a pop-in or a
// shrink-away), optionally hiding it at the end. Screens call Invoke; with
// AutoPlay it runs by itself on its first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"
#include "toolbox/CallBack.h"
#include "ui/AnimationCurve.h"

namespace Frostrun {

class TransitionScale : public Engine::Component {
public:
    // Fields: "Ease", "StartScale", "EndScale", "Duration", "Delay", "AutoPlay",
    // "UseCustomAnimCurve", "CustomAnimCurve" (keys, see AnimationCurve), "HideOnComplete".
    void ReadFields(const Engine::Json& fields) override;
    void Start() override;

    // Activates the panel and scales it; at the end hides it when HideOnComplete,
    // then raises onTransitionComplete.
    void Invoke();

    Engine::Ease Ease = Engine::Ease::Linear;
    float StartScale = 1.0f;
    float EndScale = 1.0f;
    float Duration = 0.5f;             // seconds
    float Delay = 0.0f;                // seconds
    bool AutoPlay = false;
    bool UseCustomAnimCurve = false;   // CustomAnimCurve shapes the progress instead of Ease
    AnimationCurve CustomAnimCurve;
    bool HideOnComplete = false;
    Tinmoth::Toolbox::CallBack onTransitionComplete;
};

} // namespace Frostrun

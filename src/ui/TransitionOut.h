// Slides its panel away: from its place to its place plus EndOffset, after a
// delay. Screens start it when they leave; with AutoPlay it starts by itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "toolbox/CallBack.h"

namespace Frostrun {

class TransitionOut : public Engine::Component {
public:
    // Fields: "Ease", "EndOffset" [x, y, z], "Duration", "Delay", "AutoPlay".
    void ReadFields(const Engine::Json& fields) override;
    // Takes the current place as the original one.
    void Start() override;

    // Slides from the original place to it plus EndOffset; OnTweenComplete at the end.
    void StartTween();

    Engine::Ease Ease = Engine::Ease::Linear;
    Engine::Vec3 EndOffset;        // layout units (y down)
    float Duration = 0.5f;         // seconds
    float Delay = 0.0f;            // seconds
    bool AutoPlay = false;
    Tinmoth::Toolbox::CallBack OnTweenComplete;
    Engine::Vec3 _originalPosition;

private:
    bool mbRecorded = false;       // _originalPosition taken (at Start, or by an earlier StartTween)
};

} // namespace Frostrun

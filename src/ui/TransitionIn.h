// Slides its panel into place: from its place plus StartOffset back to its place,
// after a delay, optionally while the game is paused. Screens start it when they
// show; with AutoPlay it starts by itself on its first frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Easing.h"
#include "toolbox/CallBack.h"

namespace Frostrun {

class TransitionIn : public Engine::Component {
public:
    // Fields: "Ease" (a curve name), "StartOffset" [x, y, z], "Duration", "Delay",
    // "AutoPlay", "IgnorePause", "ScreenDimensionUnits", "_originalPosition".
    void ReadFields(const Engine::Json& fields) override;
    // Takes the current place as the original one when none was given.
    void Awake() override;
    void Start() override;

    // Puts the panel at its place, then slides it in from the offset; OnTweenStart
    // when the slide starts, OnTweenComplete when it ends.
    void StartTween();
    // Ends the slide where it is, without OnTweenComplete.
    void StopTween();

    Engine::Ease Ease = Engine::Ease::Linear;
    Engine::Vec3 StartOffset;           // layout units (y down), or screens with ScreenDimensionUnits
    float Duration = 0.5f;              // seconds
    float Delay = 0.0f;                 // seconds
    bool AutoPlay = false;
    Tinmoth::Toolbox::CallBack OnTweenStart;
    Tinmoth::Toolbox::CallBack OnTweenComplete;
    bool IgnorePause = false;           // runs on real time, so it moves while the game is paused
    bool ScreenDimensionUnits = false;  // StartOffset x and y count screen widths and heights
    Engine::Vec3 _originalPosition;     // the panel's place; zero means "take it at creation"
};

} // namespace Frostrun

// The standard easing curves (Robert Penner's set) that shape a tween's progress.
// TweenRunner evaluates them each tick; UI and camera code may call them directly.
#pragma once

#include <cstdint>

namespace Engine {

enum class Ease : std::uint8_t {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
inline constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

class Easing {
public:
    // Progress t in [0, 1] (clamped) to eased progress: 0 at 0 and 1 at 1 for every
    // curve; back and elastic overshoot in between.
    static float Evaluate(Ease ease, float t);
    // "Linear", "InQuad", ... as written in the enum; "Unknown" outside it.
    static const char* Name(Ease ease);
};

} // namespace Engine

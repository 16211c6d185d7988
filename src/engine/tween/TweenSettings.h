// How a tween plays: duration, curve, delay, loops, clock and callbacks, all defaults in one
// place. Callers fill one in and hand it to a TweenRunner start call.
#pragma once

#include <functional>

#include "engine/core/GameObjectId.h"
#include "engine/tween/Easing.h"

namespace Engine {

enum class LoopMode : std::uint8_t {
    Restart,  // every play runs from the start to the end
    Yoyo,     // every second play runs back from the end to the start
};

struct TweenSettings {
    static constexpr int INFINITE_LOOPS = -1;

    float duration = 1.0f;  // seconds of one play; 0 or less jumps to the end on the first tick
    float delay = 0.0f;     // seconds before the first play (and before the start value is read)
    Ease ease = Ease::Linear;
    int loops = 1;          // plays in all; INFINITE_LOOPS plays until killed; below 1 counts as 1
    LoopMode loopMode = LoopMode::Restart;
    bool bUnscaledTime = false;  // runs on real time: menus and pause screens while the time scale is 0
    // KillTarget(key) ends it. Null means the tween's own target: the address of a float or
    // colour, nothing for object tweens (they are found by their object id).
    const void* key = nullptr;
    // When set, the tween ends untouched (no more callbacks) once this object is gone or
    // marked destroyed; for value and pointer tweens that belong to an object. Null means none.
    GameObjectId guard;

    // Each fires on the runner's Update, never from the start call. Starting tweens and
    // killing any tween (this one included) is safe inside them.
    std::function<void()> onStart;                 // once, when the delay has passed
    std::function<void(float eased)> onUpdate;     // every tick that moved it, with the eased progress
    std::function<void()> onComplete;              // once, after the last play (not when killed)
};

} // namespace Engine

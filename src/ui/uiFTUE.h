// The first-time hint overlay: an animated gesture (steer, jump, tap for a
// trick, swipe right) shown over the run while the hint's caption is up.
#pragma once

#include "engine/core/Component.h"
#include "ui/ScreenReferences.h"

namespace Engine { class Animator; }

namespace Frostrun {

class uiFTUE : public Engine::Component {
public:
    enum class ftueAnimation { NONE = 0, STEER = 1, JUMP = 2, TRICKS = 3, TRICKS_RIGHT = 4 };

    // Field: "animations" (relative path to the object with the animator).
    uiFTUE();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // Activates the animation object and plays the gesture; NONE plays "hidden" and
    // deactivates it again.
    void PlayAnimation(ftueAnimation anim);

    Engine::Animator* animations = nullptr; // null: no gestures

private:
    ScreenReferences mRefs;
};

// A name as designers write it on a trigger ("STEER", "JUMP" …, or its number); NONE otherwise.
uiFTUE::ftueAnimation ParseFtueAnimation(const Engine::Json& value);

} // namespace Frostrun

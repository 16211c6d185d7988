/*
 * Plays the gesture animations of the first-time hints: ParseFtueAnimation turns a trigger's value
 * into a gesture, and PlayAnimation maps that gesture to an animation name on the animator found
 * in Awake.
 */
#include "ui/uiFTUE.h"

#include <string>

#include "engine/animation/Animator.h"

namespace Frostrun {

uiFTUE::uiFTUE() { mRefs.Declare("animations", animations); }

void uiFTUE::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }
void uiFTUE::Awake() { mRefs.Resolve(*this); }

void uiFTUE::PlayAnimation(ftueAnimation anim) {
    if (!animations) return;
    Engine::GameObject* object = animations->gameObject();
    object->SetActive(true);
    switch (anim) {
    case ftueAnimation::STEER: animations->Play("steer"); break;
    case ftueAnimation::JUMP: animations->Play("jump"); break;
    case ftueAnimation::TRICKS: animations->Play("trick tap"); break;
    case ftueAnimation::TRICKS_RIGHT: animations->Play("swipe right"); break;
    case ftueAnimation::NONE:
        // Switching off has to come last, since the object was activated above for this case too.
        animations->Play("hidden");
        object->SetActive(false);
        break;
    }
}

uiFTUE::ftueAnimation ParseFtueAnimation(const Engine::Json& value) {
    using A = uiFTUE::ftueAnimation;
    if (value.is_number()) {
        // The fraction is cut off, so 2.9 gives 2, JUMP, and -0.5 gives 0, NONE; 5 and -1 lie
        // outside the enum's range and also give NONE.
        const int n = static_cast<int>(value.get<float>());
        return n >= 0 && n <= 4 ? static_cast<A>(n) : A::NONE;
    }
    if (!value.is_string()) return A::NONE;
    const std::string name = value.get<std::string>();
    // Names match exactly, capitals included: "steer" gives NONE.
    if (name == "STEER") return A::STEER;
    if (name == "JUMP") return A::JUMP;
    if (name == "TRICKS") return A::TRICKS;
    if (name == "TRICKS_RIGHT") return A::TRICKS_RIGHT;
    return A::NONE;
}

} // namespace Frostrun

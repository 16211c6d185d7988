#include "app/ShowroomPose.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Frostrun {

void ShowroomPose::ReadFields(const Engine::Json& fields) {
    mState = Engine::JsonReader::GetString(fields, "state", mState);
    mTime = Engine::JsonReader::GetFloat(fields, "time", mTime);
    mbFreeze = Engine::JsonReader::GetBool(fields, "freeze", mbFreeze);
}

void ShowroomPose::CopyFieldsFrom(const Engine::Component& original) {
    const auto& source = static_cast<const ShowroomPose&>(original);
    mState = source.mState;
    mTime = source.mTime;
    mbFreeze = source.mbFreeze;
}

void ShowroomPose::Start() {
    Engine::Animator* animator = gameObject()->GetComponentInChildren<Engine::Animator>();
    if (!animator) {
        Engine::Log::Warning("ShowroomPose found no animator below " + gameObject()->Name());
        return;
    }
    animator->Play(mState, mTime);
    // A disabled animator keeps the pose it last applied and fires no transitions.
    if (mbFreeze) animator->SetEnabled(false);
}

} // namespace Frostrun

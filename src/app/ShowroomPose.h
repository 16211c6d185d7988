// Holds a model of the character showroom (frostrun --scene characters) in one
// animator state: at Start it plays the state on the first Animator below its
// object, at a normalized time, and may freeze it there for a steady screenshot.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Frostrun {

class ShowroomPose : public Engine::Component {
public:
    // Fields: "state" (name), "time" (normalized, default 0), "freeze" (default false:
    // the state plays on and follows its transitions).
    void ReadFields(const Engine::Json& fields) override;
    void CopyFieldsFrom(const Engine::Component& original) override;
    void Start() override;

    const std::string& State() const { return mState; }
    float Time() const { return mTime; }

private:
    std::string mState;
    float mTime = 0.0f; // normalized time the state starts at
    bool mbFreeze = false;
};

} // namespace Frostrun

// Varies a placed hazard once, when its copy is first started: a random turn
// about the vertical and, when asked, a random height of its target.
// Template fields: "target" (path; default this object), "randomizeRotation"
// (true), "randomizeVertical" (false), "verticalPosMin", "verticalPosMax".
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Frostrun {

class HazardRandomizer : public Engine::Component {
public:
    void ReadFields(const Engine::Json& fields) override;
    void Start() override;

    bool randomizeRotation = true;
    bool randomizeVertical = false;
    float verticalPosMin = 0.0f;
    float verticalPosMax = 0.0f;

private:
    std::string mTargetPath;
};

} // namespace Frostrun

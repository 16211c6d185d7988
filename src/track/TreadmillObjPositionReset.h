// On track objects: raises OnPositionReset when the object comes closer than
// ResetPositionZ along the course (a penguin starts its waddle as it nears the
// rider). A copy taken from the pool again raises it on its first frame there.
// Bound in the template like OnReset: "OnPositionReset": ["MessageName", ...].
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Frostrun {

class TreadmillObjPositionReset : public Engine::Component {
public:
    static inline float ResetPositionZ = 40.0f; // shared by every object
    static constexpr float resetZ = 500.0f;     // "far away": a reused copy counts as arriving

    TreadmillObjPositionReset() { SetTicks(Engine::Tick::Update); }
    void ReadFields(const Engine::Json& fields) override;
    void CopyFieldsFrom(const Engine::Component& original) override;
    void Update() override;
    void OnDisable() override { lastPosZ = resetZ; }

    std::vector<std::string> OnPositionReset;
    float lastPosZ = 0.0f;
};

} // namespace Frostrun

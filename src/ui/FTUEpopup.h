// A first-time hint on the course: a trigger volume that, when the rider
// enters it, has the controller show a gesture hint and its caption.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "ui/uiFTUE.h"

namespace Frostrun {

class FTUEpopup : public Engine::Component {
public:
    // Fields: "FTUEanim" (name or number), "LocalizedTextKey", "PopupDuration" (seconds).
    void ReadFields(const Engine::Json& fields) override;
    // Reacts to the object tagged "Player" only.
    void OnTriggerEnter(Engine::Collider& other) override;

    uiFTUE::ftueAnimation FTUEanim = uiFTUE::ftueAnimation::NONE;
    std::string LocalizedTextKey;
    float PopupDuration = 1.0f; // seconds
};

} // namespace Frostrun

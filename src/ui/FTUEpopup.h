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

// A tutorial page on the course: a trigger volume that pauses the run and
// opens the tutorial dialog with its text, picture and button label.
class TutorialPopupCollider : public Engine::Component {
public:
    // Fields: "TutorialTextLocID", "ButtonLabelLocID", "ImageResourcePath".
    void ReadFields(const Engine::Json& fields) override;
    void OnTriggerEnter(Engine::Collider& other) override;

    std::string TutorialTextLocID;
    std::string ButtonLabelLocID;
    std::string ImageResourcePath;
};

} // namespace Frostrun

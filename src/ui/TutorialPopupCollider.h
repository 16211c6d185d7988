// A tutorial page on the course: a trigger volume that pauses the run and
// opens the tutorial dialog with its text, picture and button label.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Frostrun {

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

// Gives a text the colour of a state (original, selected, disabled, warning)
// from a table set in the scene; screens call ChangeToColor as things change.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "ui/TextStateColor.h"

namespace Engine { class UiText; }

namespace Frostrun {

class textFieldSetColor : public Engine::Component {
public:
    // Field: "stateColors" (an array of TextStateColor entries; bad entries are warned about and skipped).
    void ReadFields(const Engine::Json& fields) override;
    // Finds the text on this object.
    void Awake() override;

    // Every entry of that state colours the text in table order (the last one wins);
    // with none the colour stays.
    void ChangeToColor(TextStateColor::StateColor stateColor);

    std::vector<TextStateColor> stateColors;
    Engine::UiText* textObj = nullptr; // on this object; null means nothing to colour
};

} // namespace Frostrun

/*
 * Looks up a state in a table read from the scene and applies the matching colour to a text
 * component.
 */
#include "ui/textFieldSetColor.h"

#include "engine/core/Log.h"
#include "engine/ui/UiText.h"

namespace Frostrun {

void textFieldSetColor::ReadFields(const Engine::Json& fields) {
    const Engine::Json* entries = Engine::JsonReader::Member(fields, "stateColors");
    // A missing or non-array field keeps the current table, while an array, even an empty one,
    // replaces it.
    if (!entries || !entries->is_array()) return;
    stateColors.clear();
    for (const Engine::Json& entry : *entries) {
        if (std::optional<TextStateColor> parsed = TextStateColor::FromJson(entry))
            stateColors.push_back(*parsed);
        else
            Engine::Log::Warning("textFieldSetColor skipped a state colour without a known state");
    }
}

void textFieldSetColor::Awake() {
    if (!textObj) textObj = GetComponent<Engine::UiText>();
}

void textFieldSetColor::ChangeToColor(TextStateColor::StateColor stateColor) {
    // Repeats Awake's lookup so that a call arriving before Awake still finds the text.
    if (!textObj) textObj = GetComponent<Engine::UiText>();
    if (!textObj) return;
    for (const TextStateColor& entry : stateColors)
        if (entry.state == stateColor) textObj->SetColor(entry.color);
}

} // namespace Frostrun

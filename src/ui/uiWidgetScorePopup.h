// One score pop-up over the rider: a text and the animation that pops it
// ("Ui Popup Text"). uiPopups uses several in rotation and one for coins.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "ui/ScreenReferences.h"

namespace Engine { class Animator; class UiText; }

namespace Frostrun {

class uiWidgetScorePopup : public Engine::Component {
public:
    static constexpr const char* POP_STATE = "Ui Popup Text";

    // Field: "textComponent" (relative path; default the first text below).
    uiWidgetScorePopup();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    void SetDisplayText(std::string_view txt);
    // The current text, two spaces, then txt.
    void AppendDisplayText(std::string_view txt);
    // Plays the pop from its start.
    void PlayPopAnimation();

    Engine::UiText* textComponent = nullptr;  // null: nothing is written
    Engine::Animator* animController = nullptr; // on this object; null: no pop

private:
    ScreenReferences mRefs;
};

} // namespace Frostrun

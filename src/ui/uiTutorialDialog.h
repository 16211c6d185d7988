// The tutorial page that pauses the run: a text, an optional picture and a
// done button that resumes. The controller fills it from the course's
// tutorial triggers (DisplayTutorialDialog) and shows it with Tutorial.
#pragma once

#include <string>

#include "engine/core/GameObjectId.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class AudioSource; class UiButton; class UiText; }

namespace Frostrun {

class TransitionIn;

class uiTutorialDialog : public uiBASE {
public:
    // Fields: "btnDone", "textfieldTutorial", "imageContainer", "Transition" (relative
    // paths), "TutorialTextLocID", "ButtonLabelLocID", "ImageResourcePath".
    uiTutorialDialog();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- screen hooks ----
    void InitUI(bool bSetActive) override;        // its sound and its slide-in
    void enableInteractables(bool enable) override; // the done button
    void RefreshLocalizedFields() override;

    // Texts again, and the picture at ImageResourcePath in place of the last one.
    void Refresh();
    Engine::GameObject* LoadedImage() const;

    Engine::UiButton* btnDone = nullptr;
    Engine::UiText* textfieldTutorial = nullptr;
    Engine::GameObject* imageContainer = nullptr;
    std::string TutorialTextLocID;
    std::string ButtonLabelLocID;
    std::string ImageResourcePath;
    TransitionIn* Transition = nullptr;  // null: no slide-in
    Engine::GameObjectId _loadedImage;   // the picture shown; null before the first
    Engine::AudioSource* _audio = nullptr; // on this object; null: silent

private:
    ScreenReferences mRefs;
};

} // namespace Frostrun

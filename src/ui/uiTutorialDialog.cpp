/*
 * Shows one tutorial page and turns its button click into the Done command. The text keys and
 * picture path are plain fields: they are set first, by ReadFields or from outside, and take
 * effect when Refresh runs. The picture is held by id, so each Refresh can destroy the former one
 * before loading the next.
 */
#include "ui/uiTutorialDialog.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/TransitionIn.h"

namespace Frostrun {

uiTutorialDialog::uiTutorialDialog() {
    mRefs.Declare("btnDone", btnDone);
    mRefs.Declare("textfieldTutorial", textfieldTutorial);
    mRefs.DeclareObject("imageContainer", imageContainer);
    mRefs.Declare("Transition", Transition);
}

// Each current value doubles as the default, so a key left out of the data keeps what the field
// already holds.
void uiTutorialDialog::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    TutorialTextLocID = Engine::JsonReader::GetString(fields, "TutorialTextLocID", TutorialTextLocID);
    ButtonLabelLocID = Engine::JsonReader::GetString(fields, "ButtonLabelLocID", ButtonLabelLocID);
    ImageResourcePath = Engine::JsonReader::GetString(fields, "ImageResourcePath", ImageResourcePath);
}

void uiTutorialDialog::Awake() {
    mRefs.Resolve(*this);
    _audio = GetComponent<Engine::AudioSource>();
    if (btnDone) btnDone->AddClickListener([] { ScreenCommand::Send(AppCommand::Done); });
}

void uiTutorialDialog::InitUI(bool) {
    if (_audio) _audio->Play();
    if (Transition) Transition->StartTween();
}

void uiTutorialDialog::enableInteractables(bool enable) {
    if (btnDone) btnDone->SetInteractable(enable);
}

// An empty key leaves the wording already there.
void uiTutorialDialog::RefreshLocalizedFields() {
    if (textfieldTutorial && !TutorialTextLocID.empty())
        textfieldTutorial->SetText(ScreenServices::GetLocString(TutorialTextLocID));
    if (btnDone && !ButtonLabelLocID.empty()) setButtonLabel(btnDone, ScreenServices::GetLocString(ButtonLabelLocID));
}

// An object that still resolves but is marked destroyed counts as no picture.
Engine::GameObject* uiTutorialDialog::LoadedImage() const {
    Engine::GameObject* image = gameObject()->GetScene().Resolve(_loadedImage);
    return image && !image->IsDestroyed() ? image : nullptr;
}

void uiTutorialDialog::Refresh() {
    RefreshLocalizedFields();
    Engine::Scene& scene = gameObject()->GetScene();
    if (Engine::GameObject* old = LoadedImage()) scene.Destroy(old);
    // Cleared before loading, so the early return below, taken for an empty or unknown path,
    // leaves no id of the destroyed picture.
    _loadedImage = {};
    if (ImageResourcePath.empty() || !Engine::Resources::LoadTemplate(ImageResourcePath)) {
        Engine::Log::Warning("Image path not found: " + ImageResourcePath);
        return;
    }
    if (Engine::GameObject* image = Engine::Resources::Instantiate(scene, ImageResourcePath, imageContainer))
        _loadedImage = image->Id();
}

} // namespace Frostrun

// The developer gallery (frostrun --scene gallery): every primitive under
// light and fog, every UI widget, texts in the six languages, a sound per
// button and a modal dialog. Kept in the product as a tool; the render, UI
// and presentation tests use it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Tinmoth::Toolbox { class LocalizationDatabase; }

namespace Frostrun {

class Gallery : public Engine::Component {
public:
    // Fields: "languageTexts" (paths of six UiText objects, English..Portugese),
    // "buttons" (paths of buttons) with "buttonSounds" (a clip reference each),
    // "dialogParent" (where the modal dialog goes; "" = here), "soundSource" (the
    // AudioSource object; "" = here).
    Gallery();
    ~Gallery() override;
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    int DialogAnswers() const { return mDialogAnswers; }

private:
    void OpenDialog();

    std::vector<std::string> mLanguageTexts;
    std::vector<std::string> mButtons;
    std::vector<std::string> mButtonSounds;
    std::string mDialogParent;
    std::string mSoundSource;
    std::unique_ptr<Tinmoth::Toolbox::LocalizationDatabase> mTexts; // the gallery runs without a controller
    int mDialogAnswers = 0;
};

} // namespace Frostrun

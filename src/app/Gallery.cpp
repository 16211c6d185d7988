/*
 * Fills the gallery scene's labels, gives its buttons click sounds and puts up one modal dialog.
 * ReadFields only stores object paths, and Start resolves them, so it has to run after both
 * ReadFields and Awake. Awake builds the text database that Start and OpenDialog read, and lends
 * it to the shared screen services until OnDestroy. A label or button that can't be found is
 * passed over, and the rest still get set up.
 */
#include "app/Gallery.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenServices.h"
#include "ui/uiModalDialog.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;

namespace {

// A non-string item becomes an empty string rather than being dropped, because callers pair lists
// by index: ["a", 3, "c"] gives "a", "", "c". A missing or non-array field gives an empty list.
std::vector<std::string> Strings(const Engine::Json& fields, const char* name) {
    std::vector<std::string> out;
    if (const Engine::Json* list = Engine::JsonReader::Member(fields, name); list && list->is_array())
        for (const Engine::Json& item : *list) out.push_back(item.is_string() ? item.get<std::string>() : std::string());
    return out;
}

} // namespace

// Defined here because the header only forward-declares LocalizationDatabase, and unique_ptr needs
// the complete type to delete it.
Gallery::Gallery() = default;
Gallery::~Gallery() = default;

void Gallery::ReadFields(const Engine::Json& fields) {
    mLanguageTexts = Strings(fields, "languageTexts");
    mButtons = Strings(fields, "buttons");
    mButtonSounds = Strings(fields, "buttonSounds");
    mDialogParent = Engine::JsonReader::GetString(fields, "dialogParent");
    mSoundSource = Engine::JsonReader::GetString(fields, "soundSource");
}

void Gallery::Awake() {
    std::optional<std::string> text = Engine::Resources::LoadText("data/localization.json");
    std::optional<Engine::Json> json;
    if (text) json = Engine::JsonReader::Parse(*text, Engine::JsonEscapes::AsWritten).value;
    // A missing or unparsable file still yields a database, built from null, so mTexts can be used
    // without a check from here on.
    mTexts = std::make_unique<LocalizationDatabase>(json ? &*json : nullptr);
    mTexts->LocStringFormatting = LocalizationDatabase::Formatting::LOWERCASE;
    // Fills the slot only when it is empty, so a database registered earlier stays in use.
    if (!ScreenServices::Current().localization) ScreenServices::Current().localization = mTexts.get();
}

void Gallery::OnDestroy() {
    // Clears the slot only if it holds our own pointer, which would dangle once mTexts is freed.
    if (ScreenServices::Current().localization == mTexts.get()) ScreenServices::Current().localization = nullptr;
}

void Gallery::Start() {
    // The same two texts in each language, with a coin amount in the device's digit grouping.
    for (size_t i = 0; i < mLanguageTexts.size() && i < LocalizationDatabase::LANGUAGE_COUNT; ++i) {
        Engine::GameObject* go = ResolveReference(mLanguageTexts[i]);
        Engine::UiText* label = go ? go->GetComponent<Engine::UiText>() : nullptr;
        if (!label) continue;
        auto language = static_cast<LocalizationDatabase::Languages>(i);
        mTexts->CurrentLanguage = language;
        label->SetText(std::string(Tinmoth::Toolbox::EnumName(language)) + ": " +
                       mTexts->GetLocalizedString("ui_play", LocalizationDatabase::Formatting::NONE) + " · " +
                       mTexts->GetLocalizedString("ui_options", LocalizationDatabase::Formatting::NONE) + " · " +
                       LocalizationDatabase::FormatCurrencyNumber(1500));
    }
    // The loop leaves the last language set; the dialog texts are looked up after this and need
    // English.
    mTexts->CurrentLanguage = LocalizationDatabase::Languages::English;

    Engine::GameObject* sourceObject = mSoundSource.empty() ? gameObject() : ResolveReference(mSoundSource);
    Engine::AudioSource* source = sourceObject ? sourceObject->GetComponent<Engine::AudioSource>() : nullptr;
    for (size_t i = 0; i < mButtons.size(); ++i) {
        Engine::GameObject* go = ResolveReference(mButtons[i]);
        Engine::UiButton* button = go ? go->GetComponent<Engine::UiButton>() : nullptr;
        if (!button) continue;
        // With three buttons and two sounds, the third gets a null clip: its click is logged but
        // silent.
        Engine::AudioSource::ClipPtr clip =
            i < mButtonSounds.size() ? Engine::AudioSource::LoadClip(mButtonSounds[i]) : nullptr;
        std::string name = go->Name();
        button->AddClickListener([source, clip, name] {
            Engine::Log::Info("Gallery: " + name + " clicked");
            if (!source || !clip) return;
            // The buttons share one source, so each click puts its own clip in before playing.
            source->SetClip(clip);
            source->Play();
        });
    }
    OpenDialog();
}

void Gallery::OpenDialog() {
    Engine::GameObject* parent = mDialogParent.empty() ? gameObject() : ResolveReference(mDialogParent);
    Engine::GameObject* dialogObject = Engine::Resources::Instantiate("_ui/ModalDialog", parent);
    uiModalDialog* dialog = dialogObject ? dialogObject->GetComponent<uiModalDialog>() : nullptr;
    if (!dialog) {
        Engine::Log::Error("Gallery: the modal dialog template could not be made");
        return;
    }
    dialog->SetupOkCancelDialogBox(mTexts->GetLocalizedString("ui_exit_Q"), mTexts->GetLocalizedString("ui_reset_game_modal_msg"),
                                   [this](uiModalDialog::ModalAnswer answer) {
        ++mDialogAnswers;
        Engine::Log::Info(std::string("Gallery: dialog answered ") +
                          (answer == uiModalDialog::ModalAnswer::ACCEPT ? "ACCEPT" : "CANCEL"));
    });
}

} // namespace Frostrun

/*
 * Runs the shared part of the pooled dialogs from one table, mReferences, which pairs a template
 * field with the address of the member it fills. Constructors declare the entries, ReadFields adds
 * their paths, and the first ResolveReferences turns the paths into widgets, so the paths have to
 * be read before that. Because the table points into the object itself, a dialog must not be
 * copied or moved.
 */
#include "ui/uiDialog.h"

#include <type_traits>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/SceneReference.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;

uiDialog::uiDialog() {
    mReferences.push_back({"txtFieldTitle", {}, &txtFieldTitle});
    mReferences.push_back({"txtFieldContent", {}, &txtFieldContent});
}

// A dialog's own references go before the two texts: each dialog has always
// looked its buttons up first, and the warnings for missing ones come in that order.
void uiDialog::DeclareReference(const char* field, Engine::UiButton*& slot, bool bAnswering) {
    // Counts on the two texts being in the table already: the base constructor runs before the
    // derived one, so end() - 2 exists. Buttons A and B end up as A, B, title, content.
    mReferences.insert(mReferences.end() - 2, {field, {}, &slot, bAnswering});
}

void uiDialog::DeclareReference(const char* field, Engine::UiImage*& slot) {
    mReferences.insert(mReferences.end() - 2, {field, {}, &slot});
}

void uiDialog::ReadFields(const Engine::Json& fields) {
    for (Reference& r : mReferences) r.path = Engine::JsonReader::GetString(fields, r.field);
}

void uiDialog::Awake() { ResolveReferences(); }

void uiDialog::ResolveReferences() {
    // One attempt per dialog: a widget not found then stays null, which is why the users below
    // test for null.
    if (mbResolved) return;
    mbResolved = true;
    for (const Reference& r : mReferences) {
        std::visit(
            [&](auto slot) {
                using T = std::remove_pointer_t<std::remove_pointer_t<decltype(slot)>>;
                if (!*slot) *slot = SceneReference::Find<T>(*this, r.path);
            },
            r.slot);
    }
}

void uiDialog::Show(bool bShow) { gameObject()->SetActive(bShow); }

void uiDialog::enableInteractables(bool enable) {
    ResolveReferences();
    for (const Reference& r : mReferences) {
        if (!r.bAnswering) continue;
        // std::get throws if the slot holds another type; bAnswering is set through the button
        // overload alone, so an answering entry holds a button.
        Engine::UiButton* button = *std::get<Engine::UiButton**>(r.slot);
        if (button) button->SetInteractable(enable);
    }
}

void uiDialog::BindButton(Engine::UiButton* button, std::function<void()> callback) {
    if (!button) return;
    button->RemoveAllClickListeners();
    button->AddClickListener(std::move(callback));
}

void uiDialog::WriteTexts(std::string_view titleStr, std::string_view contentStr, bool bLowerCase) {
    using F = LocalizationDatabase::Formatting;
    const auto text = [&](std::string_view s) {
        return bLowerCase ? LocalizationDatabase::FormatString(s, F::LOWERCASE) : std::string(s);
    };
    if (txtFieldTitle) txtFieldTitle->SetText(text(titleStr));
    if (txtFieldContent) txtFieldContent->SetText(text(contentStr));
}

} // namespace Frostrun

/*
 * Works out a widget's spoken name from its localization key or, without one, from the first
 * visible text found in its object tree, and compares such names loosely.
 */
#include "ui/AccessibleName.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiText.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/Utf8Case.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

namespace {

// The result is a view into the argument, so it must not outlive that text; all blanks give an
// empty view.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Searches depth first, an object before its children. An inactive object hides its whole subtree
// from the search.
const Engine::UiText* FirstShownText(const Engine::GameObject& object) {
    if (!object.ActiveInHierarchy()) return nullptr;
    if (const auto* text = object.GetComponent<Engine::UiText>(); text && text->IsActiveAndEnabled() && !Trim(text->Text()).empty())
        return text;
    for (const Engine::GameObject* child : object.Children())
        if (const Engine::UiText* text = FirstShownText(*child)) return text;
    return nullptr;
}

} // namespace

const Engine::UiText* AccessibleName::LabelOf(const Engine::GameObject& object) { return FirstShownText(object); }

// A key wins over any visible label. The label is copied into a string because Trim only returns a
// view of the widget's text.
std::string AccessibleName::Of(const Engine::UiSelectable& widget) {
    const std::string& key = widget.AccessibleNameKey();
    if (!key.empty()) {
        // Without a text database the key itself is the best name there is.
        Tinmoth::Toolbox::LocalizationDatabase* db = ScreenServices::Localization();
        return db ? db->GetLocalizedStringNoFormatting(key) : key;
    }
    const Engine::UiText* text = LabelOf(*widget.gameObject());
    return text ? std::string(Trim(text->Text())) : std::string();
}

// Two blank names match each other, since both trim to nothing.
bool AccessibleName::Matches(std::string_view a, std::string_view b) {
    return Tinmoth::Toolbox::Utf8Case::ToLower(Trim(a)) == Tinmoth::Toolbox::Utf8Case::ToLower(Trim(b));
}

} // namespace Frostrun

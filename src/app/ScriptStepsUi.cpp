// Script steps on the scene's UI objects, found by path: clicks, screenshots,
// and checks that an object is active or shows a text.
#include <initializer_list>
#include <optional>
#include <string>

#include "app/AppServices.h"
#include "app/ScriptSteps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "platform/DataFolder.h"
#include "ui/uiBoostSpinner.h"
#include "ui/uiGiftBox.h"

namespace Frostrun {

namespace {

struct ObjectPath { std::string path; };
struct FileName { std::string file; }; // relative: inside the data folder
struct LabelCheck {
    std::string path;
    std::string text; // line breaks unescaped
};

// The object at a scene path, inactive ones included (a click must say which
// it was); an active match wins over an inactive one of the same path.
Engine::GameObject* FindAtPath(const Engine::Scene& scene, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Engine::GameObject* inactive = nullptr;
    for (Engine::GameObject* root : scene.Roots()) {
        if (root->IsDestroyed() || root->Name() != first) continue;
        Engine::GameObject* found = root->FindChild(rest);
        if (found && found->ActiveInHierarchy()) return found;
        if (found && !inactive) inactive = found;
    }
    return inactive;
}

// The text a player reads on an object: its own UiText, else the first one below it.
const Engine::UiText* LabelOf(const Engine::GameObject& object) {
    if (const auto* text = object.GetComponent<Engine::UiText>()) return text;
    return object.GetComponentInChildren<Engine::UiText>(!object.ActiveInHierarchy());
}

// The screen component T on the shown screen at path; null (with the failure checked) otherwise.
template <class T>
T* ShownScreen(ScriptContext& c, std::string_view step, std::string_view path) {
    Engine::GameObject* object = FindAtPath(c.Runtime().GetScene(), path);
    T* screen = object ? object->GetComponent<T>() : nullptr;
    if (!screen || !object->ActiveInHierarchy()) {
        c.Check(false, std::string(step) + ": the screen " + std::string(path) + " is not shown");
        return nullptr;
    }
    return screen;
}

// Clicks the first of the buttons that is shown and interactable; false when none is.
bool ClickShown(std::initializer_list<Engine::UiButton*> buttons) {
    for (Engine::UiButton* button : buttons)
        if (button && button->gameObject()->ActiveInHierarchy() && button->IsInteractable()) return button->Click();
    return false;
}

} // namespace

const std::vector<ScriptStepRow>& UiScriptSteps() {
    static const std::vector<ScriptStepRow> rows = {
        StepRow<ObjectPath>(
            {"click PATH"},
            "click the button at a scene path (`Root/Child/Button`); fails naming the path when it is missing, "
            "inactive or not interactable",
            [](ScriptWords& in, ObjectPath& a) {
                a.path = std::string(in.Rest());
                return !a.path.empty() || in.Fail("click needs an object path");
            },
            [](ScriptContext& c, const ObjectPath& a) {
                Engine::GameObject* object = FindAtPath(c.Runtime().GetScene(), a.path);
                if (!object) {
                    c.Check(false, "click " + a.path + ": missing (no object at that path)");
                } else if (!object->ActiveInHierarchy()) {
                    c.Check(false, "click " + a.path + ": inactive");
                } else if (auto* button = object->GetComponent<Engine::UiButton>(); !button) {
                    c.Check(false, "click " + a.path + ": not interactable (it has no button)");
                } else if (!button->Click()) {
                    c.Check(false, "click " + a.path + ": not interactable");
                }
            }),
        StepRow<FileName>(
            {"screenshot FILE"}, "save the next drawn frame as a PNG (a relative FILE is inside the data folder)",
            [](ScriptWords& in, FileName& a) {
                a.file = std::string(in.Rest());
                return !a.file.empty() || in.Fail("screenshot needs a file name");
            },
            [](ScriptContext& c, const FileName& a) {
                std::string path = a.file;
                Platform::DataFolder* data = AppServices::Current().dataFolder;
                if (path.front() != '/' && data) {
                    std::optional<std::string> resolved = data->Resolve(path);
                    if (!resolved) {
                        c.Check(false, "screenshot " + a.file + ": not a path inside the data folder");
                        return;
                    }
                    path = *resolved;
                }
                const ScriptRunner::ScreenshotHook& hook = c.Screenshots();
                if (!hook) c.Check(false, "screenshot " + a.file + ": this run cannot take screenshots");
                else if (!hook(path)) c.Check(false, "screenshot " + a.file + ": the frame could not be saved");
            }),
        StepRow<ObjectPath>(
            {"expect active PATH"}, "the object at a scene path exists and is active",
            [](ScriptWords& in, ObjectPath& a) {
                a.path = std::string(in.Rest());
                return !a.path.empty() || in.Fail("expect active needs an object path");
            },
            [](ScriptContext& c, const ObjectPath& a) {
                Engine::GameObject* object = FindAtPath(c.Runtime().GetScene(), a.path);
                c.Check(object && object->ActiveInHierarchy(),
                        "expected " + a.path + " to be active, but it is " + (object ? "inactive" : "missing"));
            }),
        StepRow<LabelCheck>(
            {"expect label PATH TEXT"},
            "the text on that object, or on the first object below it with one, is exactly TEXT (`\\n` = line break)",
            [](ScriptWords& in, LabelCheck& a) {
                a.path = std::string(in.Word());
                a.text = UnescapeLineBreaks(in.Rest());
                return (!a.path.empty() && !a.text.empty()) || in.Fail("expect label needs an object path and a text");
            },
            [](ScriptContext& c, const LabelCheck& a) {
                std::string expected = "expected label " + a.path + " = \"" + a.text + "\"";
                Engine::GameObject* object = FindAtPath(c.Runtime().GetScene(), a.path);
                const Engine::UiText* text = object ? LabelOf(*object) : nullptr;
                if (!object) c.Check(false, expected + ", but the object is missing");
                else if (!text) c.Check(false, expected + ", but it has no text");
                else c.Check(text->Text() == a.text, expected + ", got \"" + text->Text() + "\"");
            }),
        StepRow<NoArguments>(
            {"spin"},
            "press the boost spinner's spin button (spin again after the first spin); fails when the spinner is not "
            "shown, its buttons are busy, or the spin was refused (too few coins, nothing to draw)",
            [](ScriptWords& in, NoArguments&) { return in.NothingAfter(); },
            [](ScriptContext& c, const NoArguments&) {
                auto* spinner = ShownScreen<uiBoostSpinner>(c, "spin", "UICanvas/BoostSpinner");
                if (!spinner) return;
                if (!ClickShown({spinner->btnSpin, spinner->btnSpinAgain}))
                    c.Check(false, "spin: no spin button is shown and interactable");
                else if (!spinner->IsSpinning())
                    c.Check(false, "spin: the spin was refused (too few coins or nothing to draw)");
            }),
        StepRow<NoArguments>(
            {"gift open"},
            "open the gift on the shown gift box (the box shakes open, then pays); fails when the gift box is not "
            "shown or its gift was already opened",
            [](ScriptWords& in, NoArguments&) { return in.NothingAfter(); },
            [](ScriptContext& c, const NoArguments&) {
                auto* gift = ShownScreen<uiGiftBox>(c, "gift open", "UICanvas/GiftBox");
                if (!gift) return;
                if (gift->IsPaid() || gift->IsOpening()) c.Check(false, "gift open: the gift was already opened");
                else if (!ClickShown({gift->OpenGiftButton, gift->OpenGiftButtonInvisible}))
                    c.Check(false, "gift open: the open button is not shown and interactable");
            }),
    };
    return rows;
}

} // namespace Frostrun

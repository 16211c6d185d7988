// Script steps on the scene's UI objects, found by path or by the name a player
// reads: clicks and taps, screenshots, the keyboard / pad focus, and checks that
// an object is active or a text is shown.
#include <initializer_list>
#include <optional>
#include <string>

#include "app/AppServices.h"
#include "app/ScriptSteps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "platform/DataFolder.h"
#include "ui/AccessibleName.h"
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
struct ShownText { std::string text; };
struct FocusStep { Engine::UiMove move = Engine::UiMove::Next; };

constexpr std::pair<std::string_view, Engine::UiMove> FOCUS_MOVES[] = {
    {"next", Engine::UiMove::Next}, {"prev", Engine::UiMove::Previous}, {"up", Engine::UiMove::Up},
    {"down", Engine::UiMove::Down}, {"left", Engine::UiMove::Left},     {"right", Engine::UiMove::Right},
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

std::string PathOf(const Engine::GameObject& object) {
    std::string path = object.Name();
    for (const Engine::GameObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

template <class F>
void ForEachActive(Engine::GameObject& object, F&& fn) {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return;
    fn(object);
    for (Engine::GameObject* child : object.Children()) ForEachActive(*child, fn);
}

template <class F>
void ForEachActive(const Engine::Scene& scene, F&& fn) {
    for (Engine::GameObject* root : scene.Roots()) ForEachActive(*root, fn);
}

// "a", "b" and "c" from a list of names, at most a handful.
std::string NameList(const std::vector<std::string>& names) {
    constexpr std::size_t SHOWN = 8;
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < SHOWN; ++i) out += (i ? ", \"" : "\"") + names[i] + "\"";
    if (names.size() > SHOWN) out += ", …";
    return out.empty() ? "none" : out;
}

void TapText(ScriptContext& c, const ShownText& a) {
    const std::string what = "tap text " + a.text + ": ";
    std::vector<Engine::UiButton*> matches;
    std::vector<std::string> names;
    ForEachActive(c.Runtime().GetScene(), [&](Engine::GameObject& o) {
        auto* button = o.GetComponent<Engine::UiButton>();
        if (!button || !button->IsUsable()) return;
        const std::string name = AccessibleName::Of(*button);
        if (AccessibleName::Matches(name, a.text)) matches.push_back(button);
        else names.push_back(name.empty() ? "(" + PathOf(o) + " has no name)" : name);
    });
    if (matches.empty()) {
        c.Check(false, what + "no active, interactable button is named that (there are " + NameList(names) + ")");
        return;
    }
    if (matches.size() > 1) {
        std::vector<std::string> paths;
        for (Engine::UiButton* b : matches) paths.push_back(PathOf(*b->gameObject()));
        c.Check(false, what + std::to_string(matches.size()) + " buttons are named that: " + NameList(paths));
        return;
    }
    Engine::GameObject& button = *matches.front()->gameObject();
    Engine::UiNodeFrame frame;
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    Engine::Input* input = Engine::Input::Current();
    if (!ui || !input || !Engine::RectTransform::ResolveFrame(button, frame)) {
        c.Check(false, what + "the button is not on a canvas of this run's interface");
        return;
    }
    const Engine::UiRect r = frame.PixelRect();
    const Engine::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // A tap lands on whatever is on top there; a button under a dialog is not tappable.
    Engine::GameObject* hit = ui->Raycast(centre);
    if (!hit || !(hit == &button || hit->IsChildOf(button))) {
        c.Check(false, what + "its centre is covered by " + (hit ? PathOf(*hit) : std::string("nothing that takes taps")));
        return;
    }
    input->PointerDown(Engine::Input::MOUSE_POINTER_ID, centre.x, centre.y);
    input->PointerUp(Engine::Input::MOUSE_POINTER_ID, centre.x, centre.y);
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
            "click the button (or flip the switch) at a scene path (`Root/Child/Button`); fails naming the path "
            "when it is missing, inactive or not interactable",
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
                } else if (auto* toggle = object->GetComponent<Engine::UiToggle>();
                           toggle && !object->GetComponent<Engine::UiButton>()) {
                    // A switch is clicked the same way: it flips, as a tap on it would.
                    if (toggle->IsInteractable()) toggle->SetIsOn(!toggle->IsOn());
                    else c.Check(false, "click " + a.path + ": not interactable");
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
        StepRow<ObjectPath>(
            {"expect inactive PATH"}, "the object at a scene path exists and is not shown (it or a parent is inactive)",
            [](ScriptWords& in, ObjectPath& a) {
                a.path = std::string(in.Rest());
                return !a.path.empty() || in.Fail("expect inactive needs an object path");
            },
            [](ScriptContext& c, const ObjectPath& a) {
                Engine::GameObject* object = FindAtPath(c.Runtime().GetScene(), a.path);
                c.Check(object && !object->ActiveInHierarchy(),
                        "expected " + a.path + " to be inactive, but it is " + (object ? "active" : "missing"));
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
        StepRow<ShownText>(
            {"tap text TEXT"},
            "tap the centre of the one active, interactable button whose name is TEXT in the current language "
            "(its label, or an icon button's localized name; without case and surrounding blanks); fails naming "
            "TEXT when there is none, more than one, or something covers it",
            [](ScriptWords& in, ShownText& a) {
                a.text = std::string(in.Rest());
                return !a.text.empty() || in.Fail("tap text needs the text of a button");
            },
            TapText),
        StepRow<ShownText>(
            {"expect text-visible TEXT"}, "some active text on screen reads TEXT (without case and surrounding blanks)",
            [](ScriptWords& in, ShownText& a) {
                a.text = UnescapeLineBreaks(in.Rest());
                return !a.text.empty() || in.Fail("expect text-visible needs a text");
            },
            [](ScriptContext& c, const ShownText& a) {
                bool bFound = false;
                ForEachActive(c.Runtime().GetScene(), [&](Engine::GameObject& o) {
                    const auto* text = o.GetComponent<Engine::UiText>();
                    Engine::UiNodeFrame frame;
                    if (bFound || !text || !text->IsActiveAndEnabled() || text->DrawnColor().a <= 0.0f) return;
                    if (AccessibleName::Matches(text->Text(), a.text) && Engine::RectTransform::ResolveFrame(o, frame))
                        bFound = true;
                });
                c.Check(bFound, "expected a visible text reading \"" + a.text + "\", but there is none");
            }),
        StepRow<FocusStep>(
            {"focus next", "focus prev", "focus up", "focus down", "focus left", "focus right"},
            "move the keyboard / pad focus on the topmost screen, as Tab order or an arrow would (the first move "
            "shows where it is); fails when it cannot move",
            [](ScriptWords& in, FocusStep& a) {
                const std::string_view word = in.Verb().substr(in.Verb().rfind(' ') + 1);
                for (const auto& [name, move] : FOCUS_MOVES)
                    if (word == name) a.move = move;
                return in.NothingAfter();
            },
            [](ScriptContext& c, const FocusStep& a) {
                Engine::UiSystem* ui = Engine::UiSystem::Current();
                if (!ui) {
                    c.Check(false, "focus steps need the game's interface, and this run has none");
                    return;
                }
                ui->UpdateFocus();
                c.Check(ui->Focus().Move(a.move), "focus: nothing to move to that way");
            }),
        StepRow<ShownText>(
            {"expect focused TEXT"}, "the widget with the keyboard / pad focus is named TEXT (as `tap text` reads names)",
            [](ScriptWords& in, ShownText& a) {
                a.text = std::string(in.Rest());
                return !a.text.empty() || in.Fail("expect focused needs a name");
            },
            [](ScriptContext& c, const ShownText& a) {
                Engine::UiSystem* ui = Engine::UiSystem::Current();
                if (ui) ui->UpdateFocus();
                Engine::GameObject* focused = ui ? ui->Focus().Focused() : nullptr;
                const auto* widget = focused ? focused->GetComponent<Engine::UiSelectable>() : nullptr;
                const std::string name = widget ? AccessibleName::Of(*widget) : std::string();
                c.Check(widget && AccessibleName::Matches(name, a.text),
                        "expected the focus on \"" + a.text + "\", but it is " +
                            (widget ? "on \"" + name + "\" (" + PathOf(*focused) + ")" : std::string("nowhere")));
            }),
        StepRow<NoArguments>(
            {"activate"}, "press the focused widget as A / Enter would; fails when nothing has the focus",
            [](ScriptWords& in, NoArguments&) { return in.NothingAfter(); },
            [](ScriptContext& c, const NoArguments&) {
                Engine::UiSystem* ui = Engine::UiSystem::Current();
                if (ui) ui->UpdateFocus();
                c.Check(ui && ui->Focus().Submit(), "activate: no focused widget to press");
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

// uiBASE: showing and hiding run the screen's hooks in order, texts follow the
// language on every showing, and the label and icon writers.
#include <string>
#include <vector>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/ScreenTestKit.h"
#include "ui/uiBASE.h"
#include "ui/uiIconLabelButton.h"

namespace ScreenTest {
namespace {

using Engine::LogLevel;
using Frostrun::uiBASE;
using Languages = Tinmoth::Toolbox::LocalizationDatabase::Languages;

// A screen that writes its caption from the texts and records its hooks.
class CaptionScreen : public uiBASE {
public:
    void enableInteractables(bool enable) override { calls.push_back(enable ? "enable" : "disable"); }
    // Records both the flag and whether the object was already active when the hook ran, so the
    // test can see on which side of the SetActive switch the call falls.
    void InitUI(bool bSetActive) override {
        calls.push_back(std::string("init ") + (bSetActive ? "true" : "false") +
                        (gameObject()->ActiveSelf() ? " shown" : " hidden"));
    }
    // A normal hide gives "shut false hidden": the object is already inactive when this hook runs.
    void ShutUIDown(bool bSetActive) override {
        calls.push_back(std::string("shut ") + (bSetActive ? "true" : "false") +
                        (gameObject()->ActiveSelf() ? " shown" : " hidden"));
    }
    // The caption is optional, because the hook order test runs without one.
    void RefreshLocalizedFields() override {
        calls.push_back("refresh");
        if (caption) caption->SetText(Frostrun::ScreenServices::GetLocString("ui_cancel"));
    }
    // Hook calls in the order they arrived, compared as a whole so that an extra or missing call
    // also fails.
    std::vector<std::string> calls;
    // Not owned; the scene object holding the text keeps it alive.
    Engine::UiText* caption = nullptr;
};

class ScreenLifecycle : public ScreenWorld {};

TEST_F(ScreenLifecycle, ShowingAndHidingRunTheHooksInOrder) {
    Engine::GameObject* panel = AddElement("Screen");
    auto* screen = panel->AddComponent<CaptionScreen>();
    EXPECT_TRUE(screen->AcceptInput);

    screen->UISetActive(false);
    EXPECT_FALSE(panel->ActiveSelf());
    screen->UISetActive(true);
    EXPECT_TRUE(panel->ActiveSelf());
    screen->Disable();
    screen->Enable();
    // Hiding runs one hook, while showing runs InitUI and then the text refresh, both on an active
    // object. Disable and Enable reach only enableInteractables and leave the panel's visibility
    // hooks alone.
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"shut false hidden", "init true shown", "refresh", "disable", "enable"}));
}

TEST_F(ScreenLifecycle, EveryShowingWritesTheCurrentLanguage) {
    Engine::GameObject* panel = AddElement("Screen");
    auto* screen = panel->AddComponent<CaptionScreen>();
    Engine::GameObject* captionObject = AddElement("Caption", panel);
    screen->caption = captionObject->AddComponent<Engine::UiText>();

    screen->UISetActive(true);
    EXPECT_EQ(screen->caption->Text(), "cancel");
    screen->UISetActive(false);
    // The language changes while the screen is hidden, so "annuler" can only come from the refresh
    // made by the next showing.
    loc->CurrentLanguage = Languages::French;
    screen->UISetActive(true);
    EXPECT_EQ(screen->caption->Text(), "annuler");
}

// A button object with `count` texts below it, each pre-filled with "old".
struct LabelledButton {
    Engine::UiButton* button;
    // In creation order: index 0 is the plain label, index 1 the price text. The scene owns them.
    std::vector<Engine::UiText*> texts;
};

class ButtonLabels : public ScreenWorld {
protected:
    // A count of 0 gives a button with no text, 1 only the label, and 2 the label plus a hidden
    // price text.
    LabelledButton MakeButton(int count) {
        Engine::GameObject* o = AddElement("PlayButton");
        LabelledButton out{o->AddComponent<Engine::UiButton>(), {}};
        for (int i = 0; i < count; ++i) {
            Engine::GameObject* t = AddElement(i == 0 ? "Label" : "LabelPrice", o);
            out.texts.push_back(t->AddComponent<Engine::UiText>());
            out.texts.back()->SetText("old");
            t->SetActive(i == 0); // the price text starts hidden, as in the templates
        }
        return out;
    }
};

TEST_F(ButtonLabels, TwoTextsAreAlternativesChosenByTheCurrencySign) {
    // The sign is the two UTF-8 bytes C2 A2. The literals are split after it because a hex escape
    // takes in all hex digits that follow, so "\xA2500" would be read as one oversized escape.
    struct Case {
        const char* name;
        const char* label;
        // Index into LabelledButton::texts of the text that should end up visible.
        int shown;
    } cases[] = {
        {"plain label goes to the first text", "play", 0},
        {"a price goes to the second text", "\xC2\xA2" "500", 1},
        {"the sign inside a label counts too", "buy for \xC2\xA2" "9", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelledButton b = MakeButton(2);
        // With shown 0 both texts start visible, so the call has to hide the price. With shown 1
        // the label starts visible and the price hidden, so the call has to swap them.
        if (c.shown == 0) b.texts[1]->gameObject()->SetActive(true); // start from the other state
        else b.texts[0]->gameObject()->SetActive(true);
        uiBASE::setButtonLabel(b.button, c.label);
        const int hidden = 1 - c.shown;
        EXPECT_TRUE(b.texts[c.shown]->gameObject()->ActiveSelf());
        EXPECT_EQ(b.texts[c.shown]->Text(), c.label);
        EXPECT_FALSE(b.texts[hidden]->gameObject()->ActiveSelf());
        // The unchosen text is hidden but not rewritten, so it still holds its pre-filled value.
        EXPECT_EQ(b.texts[hidden]->Text(), "old");
    }
}

TEST_F(ButtonLabels, OneTextIsShownAndWritten) {
    LabelledButton b = MakeButton(1);
    // Starts hidden so that the call itself has to show it. With a single text there is no
    // alternative to pick, and even a price goes there.
    b.texts[0]->gameObject()->SetActive(false);
    uiBASE::setButtonLabel(b.button, "\xC2\xA2" "100");
    EXPECT_TRUE(b.texts[0]->gameObject()->ActiveSelf());
    EXPECT_EQ(b.texts[0]->Text(), "\xC2\xA2" "100");
}

TEST_F(ButtonLabels, AButtonWithoutTextIsWarnedAbout) {
    Engine::LogCapture capture;
    // No text is created below the button. The object's name, PlayButton, is what the warning
    // quotes.
    LabelledButton b = MakeButton(0);
    uiBASE::setButtonLabel(b.button, "play");
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning,
                                 "Warning: Set active state for button (PlayButton) before attempting to set text."));
}

class ButtonIcons : public ScreenWorld {};

TEST_F(ButtonIcons, IconPathsCopyTheSpriteAndGiveTheIconBack) {
    Engine::GameObject* o = AddElement("Icon");
    auto* image = o->AddComponent<Engine::UiImage>();
    uiBASE::setIconFromResourcePath(image, "_ui/IconStar");
    EXPECT_EQ(image->Sprite(), Engine::UiSprite::Star);
    // The pool is keyed by "IconStar", without the "_ui/" prefix. A count of 1 shows the borrowed
    // icon went back once its sprite was copied.
    EXPECT_EQ(pool->GetNumObjectsInPool("IconStar"), 1);
    uiBASE::setIconFromResourcePath(image, "_ui/IconLock");
    uiBASE::setIconFromResourcePath(image, "_ui/IconStar");
    EXPECT_EQ(image->Sprite(), Engine::UiSprite::Star);
    // The first star and the lock each need a new copy, which makes 2; a third would mean the
    // returned star was not reused.
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 2) << "the second star comes from the idle list";
}

TEST_F(ButtonIcons, MissingImageOrPathIsWarnedAndChangesNothing) {
    Engine::LogCapture capture;
    Engine::GameObject* o = AddElement("BodyIcon");
    auto* image = o->AddComponent<Engine::UiImage>();
    // A sprite set beforehand makes an unwanted overwrite visible.
    image->SetSprite(Engine::UiSprite::Gear);
    uiBASE::setIconFromResourcePath(image, "");
    EXPECT_EQ(image->Sprite(), Engine::UiSprite::Gear);
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning,
                                 "Warning: Set active state for image (BodyIcon) before attempting to set icon."));
    // An empty path and a null image give the same warning, but here the parentheses stay empty
    // because there is no object to name.
    uiBASE::setIconFromResourcePath(nullptr, "_ui/IconStar");
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning,
                                 "Warning: Set active state for image () before attempting to set icon."));
    // Both calls stop before asking the pool for an icon.
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 0);
}

TEST_F(ButtonIcons, IconLabelButtonSwitchesPanelsByTheLabel) {
    Engine::GameObject* o = Make("_ui/IconLabelButton");
    auto* button = o->GetComponent<Engine::UiButton>();
    auto* iconLabel = o->GetComponent<Frostrun::uiIconLabelButton>();
    ASSERT_NE(iconLabel, nullptr);
    // The checks below dereference these four references, so the test stops here if the template
    // leaves one unset.
    ASSERT_TRUE(iconLabel->IconOnlyPanel && iconLabel->IconLabelPanel && iconLabel->iconOnly && iconLabel->iconForLabelBtn);
    EXPECT_TRUE(iconLabel->IconLabelPanel->ActiveSelf()) << "the label panel shows at creation";
    EXPECT_FALSE(iconLabel->IconOnlyPanel->ActiveSelf());
    auto* label = o->FindChild("IconLabelPanel/Label")->GetComponent<Engine::UiText>();

    // A label that isn't empty goes with the label panel, so the coin lands in iconForLabelBtn.
    uiBASE::setButtonIconLabel(button, "_ui/IconCoin", "watch");
    EXPECT_EQ(label->Text(), "watch");
    EXPECT_EQ(iconLabel->iconForLabelBtn->Sprite(), Engine::UiSprite::Coin);

    // An empty label switches to the icon-only panel and writes iconOnly instead. The label panel
    // is just hidden, which is why its text and its coin sprite are still the old ones.
    uiBASE::setButtonIconLabel(button, "_ui/IconPause", "");
    EXPECT_EQ(label->Text(), "watch") << "an empty label leaves the old text";
    EXPECT_TRUE(iconLabel->IconOnlyPanel->ActiveSelf());
    EXPECT_FALSE(iconLabel->IconLabelPanel->ActiveSelf());
    EXPECT_EQ(iconLabel->iconOnly->Sprite(), Engine::UiSprite::Pause);
    EXPECT_EQ(iconLabel->iconForLabelBtn->Sprite(), Engine::UiSprite::Coin);

    // Sent by name to the object and its children; it must undo the switch to the icon-only panel
    // and bring back the state checked at creation.
    o->BroadcastMessage("Reset");
    EXPECT_TRUE(iconLabel->IconLabelPanel->ActiveSelf()) << "a reset shows the label panel again";
    EXPECT_FALSE(iconLabel->IconOnlyPanel->ActiveSelf());
}

} // namespace
} // namespace ScreenTest

// The pooled dialogs: set up, answered through their buttons, hidden as they
// answer, given back to the pool when their screen shuts down, and reused.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/ScreenTestKit.h"
#include "ui/uiBASE.h"
#include "ui/uiBehaviourAutoScroll.h"
#include "ui/uiIconButtonDialog.h"
#include "ui/uiIconLabelButton.h"
#include "ui/uiModalDialog.h"
#include "ui/uiModlessMessage.h"
#include "ui/uiTextMessageDialog.h"

namespace ScreenTest {
namespace {

using Engine::LogLevel;
using Frostrun::uiBASE;
using Frostrun::uiIconButtonDialog;
using Frostrun::uiModalDialog;
using Languages = Tinmoth::Toolbox::LocalizationDatabase::Languages;

// A screen following the dialog pattern: one held dialog, given back on shut-down.
class QuitScreen : public uiBASE {
public:
    // Runs when the screen is hidden through UISetActive(false). It hands the dialog back to the
    // pool and leaves mDialog null, so the next question has to take one again.
    void ShutUIDown(bool) override { ReturnPooledDialog(mDialog); }
    // Asks for a dialog under the id in mDialog: while one is held the same dialog comes back,
    // otherwise one is taken from the pool. The callback captures this, so the screen must stay
    // alive as long as the dialog can still answer it.
    uiModalDialog* AskToQuit() {
        uiModalDialog* dialog = TakePooledDialog<uiModalDialog>(mDialog, MODAL_DIALOG_TEMPLATE);
        if (dialog)
            dialog->SetupOkCancelDialogBox("Quit The Run?", "Your Coins Are Kept",
                                           [this](uiModalDialog::ModalAnswer a) { answers.push_back(static_cast<int>(a)); });
        return dialog;
    }
    Engine::GameObjectId mDialog;
    // Answers in the order they came, as plain numbers: 0 for accept and 1 for cancel.
    std::vector<int> answers;
};

// Reads the caption of a button from its child named "Label". The button must have that child with
// a text on it, since nothing is checked on the way.
std::string Label(Engine::UiButton* button) {
    return button->gameObject()->FindChild("Label")->GetComponent<Engine::UiText>()->Text();
}

class ModalDialog : public ScreenWorld {
protected:
    QuitScreen* MakeScreen() {
        Engine::GameObject* panel = AddElement("PauseMenu");
        return panel->AddComponent<QuitScreen>();
    }
};

TEST_F(ModalDialog, OkCancelIsShownStretchedOverTheCanvasWithLowerCaseTexts) {
    QuitScreen* screen = MakeScreen();
    uiModalDialog* dialog = screen->AskToQuit();
    ASSERT_NE(dialog, nullptr);
    Engine::GameObject* object = dialog->gameObject();
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(object->Parent(), canvasObject);
    auto* rect = object->GetComponent<Engine::RectTransform>();
    // Zero offsets put the edges right on the anchors, and the width of 1920 shows that those
    // anchors span the whole canvas. A dialog that kept the offsets of its last parent would fail
    // here.
    EXPECT_EQ(rect->OffsetMin(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(rect->OffsetMax(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(rect->CanvasRect().w, 1920);
    EXPECT_EQ(dialog->txtFieldTitle->Text(), "quit the run?");
    EXPECT_EQ(dialog->txtFieldContent->Text(), "your coins are kept");
    EXPECT_TRUE(dialog->btnCancel->gameObject()->ActiveSelf());
    EXPECT_EQ(Label(dialog->btnAccept), "ok");
    EXPECT_EQ(Label(dialog->btnCancel), "cancel");
}

// Each round uses a new screen, so its list of answers starts empty and the single expected number
// must come from this round's press.
TEST_F(ModalDialog, EachButtonHidesTheDialogAndAnswers) {
    struct Case {
        const char* name;
        bool bAccept;
        int answer;
    } cases[] = {{"accept", true, 0}, {"cancel", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuitScreen* screen = MakeScreen();
        uiModalDialog* dialog = screen->AskToQuit();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE((c.bAccept ? dialog->btnAccept : dialog->btnCancel)->Click());
        EXPECT_FALSE(dialog->gameObject()->ActiveSelf());
        EXPECT_EQ(screen->answers, (std::vector<int>{c.answer}));
        // Shuts the screen down so that its dialog returns to the pool before the next round asks
        // for one.
        screen->UISetActive(false);
    }
}

TEST_F(ModalDialog, OkDialogHidesCancelAndLabelsAcceptInTheCurrentLanguage) {
    // The language is switched before the setup because the setup writes the caption. The expected
    // text is then looked up in the table, so the test does not depend on the German wording.
    loc->CurrentLanguage = Languages::German;
    QuitScreen* screen = MakeScreen();
    Engine::GameObjectId held;
    auto* dialog = screen->TakePooledDialog<uiModalDialog>(held, uiBASE::MODAL_DIALOG_TEMPLATE);
    ASSERT_NE(dialog, nullptr);
    int calls = 0;
    dialog->SetupOKDialogBox("Title", "Message", [&](uiModalDialog::ModalAnswer) { ++calls; });
    EXPECT_FALSE(dialog->btnCancel->gameObject()->ActiveSelf());
    EXPECT_EQ(Label(dialog->btnAccept), loc->GetLocalizedString("ui_ok"));
    dialog->btnAccept->Click();
    EXPECT_EQ(calls, 1);
}

// Without a callback a press has no effect at all: the dialog does not even hide. Hiding is part
// of answering, so whoever shows such a dialog must also close it.
TEST_F(ModalDialog, WithoutACallbackAPressDoesNothing) {
    QuitScreen* screen = MakeScreen();
    Engine::GameObjectId held;
    auto* dialog = screen->TakePooledDialog<uiModalDialog>(held, uiBASE::MODAL_DIALOG_TEMPLATE);
    ASSERT_NE(dialog, nullptr);
    dialog->SetupTwoButton("a", "b", "yes", "no");
    dialog->btnAccept->Click();
    dialog->btnCancel->Click();
    EXPECT_TRUE(dialog->gameObject()->ActiveSelf());
    EXPECT_EQ(Label(dialog->btnAccept), "yes");
    EXPECT_EQ(Label(dialog->btnCancel), "no");
}

TEST_F(ModalDialog, SettingUpAgainDropsTheEarlierListeners) {
    QuitScreen* screen = MakeScreen();
    Engine::GameObjectId held;
    auto* dialog = screen->TakePooledDialog<uiModalDialog>(held, uiBASE::MODAL_DIALOG_TEMPLATE);
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> heard;
    dialog->SetupDialogBox("t", "m", "a", "c", [&](uiModalDialog::ModalAnswer) { heard.push_back("first"); });
    // The second setup must replace the listeners of the first. If it added to them, one press
    // would answer both callers and the list would hold two entries.
    dialog->SetupDialogBox("t", "m", "a", "c", [&](uiModalDialog::ModalAnswer) { heard.push_back("second"); });
    dialog->btnCancel->Click();
    EXPECT_EQ(heard, (std::vector<std::string>{"second"}));
}

TEST_F(ModalDialog, ACallbackMayAskAgainAtOnce) {
    QuitScreen* screen = MakeScreen();
    Engine::GameObjectId held;
    auto* dialog = screen->TakePooledDialog<uiModalDialog>(held, uiBASE::MODAL_DIALOG_TEMPLATE);
    ASSERT_NE(dialog, nullptr);
    int confirmed = 0;
    dialog->SetupOkCancelDialogBox("Reset?", "Sure?", [&](uiModalDialog::ModalAnswer) {
        // The dialog is set up again from inside its own answer. That works only if it hides
        // before it calls back, as hiding afterwards would take the second question away. The
        // callback also replaces itself here while it is still running.
        dialog->SetupOKDialogBox("Done", "Reset", [&](uiModalDialog::ModalAnswer) { ++confirmed; });
    });
    dialog->btnAccept->Click();
    EXPECT_TRUE(dialog->gameObject()->ActiveSelf()) << "the second question is showing";
    EXPECT_EQ(dialog->txtFieldTitle->Text(), "done");
    dialog->btnAccept->Click();
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(dialog->gameObject()->ActiveSelf());
}

// Follows one dialog through its life: taken, asked for twice, given back on shut-down and taken
// again. The id shows that it is the same object, and the count of copies stays at 1 throughout.
TEST_F(ModalDialog, ShutDownGivesTheDialogBackAndTheNextShowingReusesIt) {
    QuitScreen* screen = MakeScreen();
    uiModalDialog* first = screen->AskToQuit();
    ASSERT_NE(first, nullptr);
    const Engine::GameObjectId firstId = first->gameObject()->Id();
    EXPECT_EQ(screen->AskToQuit(), first) << "a held dialog is reused";

    screen->UISetActive(false);
    EXPECT_TRUE(screen->mDialog.IsNull());
    EXPECT_EQ(pool->GetNumObjectsInPool(uiBASE::MODAL_DIALOG_TEMPLATE), 1);
    EXPECT_FALSE(first->gameObject()->ActiveSelf());

    screen->UISetActive(true);
    uiModalDialog* second = screen->AskToQuit();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->gameObject()->Id(), firstId);
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 1);
    EXPECT_EQ(pool->GetNumObjectsInPool(uiBASE::MODAL_DIALOG_TEMPLATE), 0);
    second->btnAccept->Click();
    // The dialog was set up three times in all, twice before the shut-down and once after. A
    // single 0 shows that only the last listener was left.
    EXPECT_EQ(screen->answers, (std::vector<int>{0})) << "the reused dialog answers only its new user";
}

class IconButtonDialog : public ScreenWorld {
protected:
    // Takes an icon dialog through a plain uiBASE screen. The held id is a member of the fixture,
    // because TakePooledDialog keeps track of the dialog through it.
    uiIconButtonDialog* Take() {
        Engine::GameObject* panel = AddElement("GameOver");
        auto* screen = panel->AddComponent<uiBASE>();
        return screen->TakePooledDialog<uiIconButtonDialog>(mHeld, uiBASE::ICON_BUTTON_DIALOG_TEMPLATE);
    }
    Engine::GameObjectId mHeld;
};

TEST_F(IconButtonDialog, TwoButtonsTakeTheirFlagsIconsAndLabels) {
    uiIconButtonDialog* dialog = Take();
    ASSERT_NE(dialog, nullptr);
    std::vector<int> answers;
    // The first button gets an icon and a caption, the second an empty caption, which switches it
    // to its icon-only panel. The literal is split after the two bytes of the cent sign because
    // the 5 that follows would be read as another hex digit.
    dialog->SetupDialogBox("Second Chance", "Keep Going?", "_ui/IconStar", "_ui/IconCoin", "\xC2\xA2" "500", true,
                           "_ui/IconPlay", "", false,
                           [&](uiIconButtonDialog::DialogAnswer a) { answers.push_back(static_cast<int>(a)); });
    EXPECT_TRUE(dialog->gameObject()->ActiveSelf());
    EXPECT_EQ(dialog->txtFieldTitle->Text(), "Second Chance") << "icon dialogs keep the case";
    EXPECT_EQ(dialog->txtFieldContent->Text(), "Keep Going?");
    EXPECT_EQ(dialog->bodyIcon->Sprite(), Engine::UiSprite::Star);
    auto* b0 = dialog->btn0->GetComponent<Frostrun::uiIconLabelButton>();
    auto* b1 = dialog->btn1->GetComponent<Frostrun::uiIconLabelButton>();
    EXPECT_TRUE(b0->IconLabelPanel->ActiveSelf());
    EXPECT_EQ(b0->iconForLabelBtn->Sprite(), Engine::UiSprite::Coin);
    EXPECT_TRUE(b1->IconOnlyPanel->ActiveSelf());
    EXPECT_EQ(b1->iconOnly->Sprite(), Engine::UiSprite::Play);
    EXPECT_TRUE(dialog->btn0->IsUsable());
    // A false flag turns off both interaction and the component itself, and Click then reports
    // false without answering.
    EXPECT_FALSE(dialog->btn1->IsInteractable());
    EXPECT_FALSE(dialog->btn1->Enabled());
    EXPECT_FALSE(dialog->btn1->Click());

    dialog->btn0->Click();
    EXPECT_FALSE(dialog->gameObject()->ActiveSelf());
    // The press above has hidden the dialog, so it is shown again without a new setup. Its
    // listeners are still bound, and the close button answers 2.
    dialog->Show(true);
    dialog->closeBtn->Click();
    EXPECT_EQ(answers, (std::vector<int>{0, 2}));
}

TEST_F(IconButtonDialog, OneButtonHidesAndUnbindsTheSecond) {
    uiIconButtonDialog* dialog = Take();
    ASSERT_NE(dialog, nullptr);
    std::vector<int> answers;
    dialog->SetupDialogBox("t", "m", "_ui/IconStar", "_ui/IconCoin", "a", false, "_ui/IconPlay", "b", true,
                           [&](uiIconButtonDialog::DialogAnswer a) { answers.push_back(static_cast<int>(a)); });
    // No callback is passed this time, so the one from the setup above stays in force: the press
    // on button 0 at the end still reaches it.
    dialog->SetupOneButton("One", "Only", "_ui/IconLock", "_ui/IconCoin", "go", true);
    EXPECT_FALSE(dialog->btn1->gameObject()->ActiveSelf());
    EXPECT_EQ(dialog->bodyIcon->Sprite(), Engine::UiSprite::Lock);
    EXPECT_TRUE(dialog->btn0->IsUsable()) << "a button disabled by the last use works again";
    // The second button is made active by hand before it is pressed. Its silence then comes from
    // the missing listener and not from being hidden.
    dialog->btn1->gameObject()->SetActive(true);
    dialog->btn1->Click();
    EXPECT_TRUE(answers.empty()) << "button 1 lost its listener";
    dialog->btn1->gameObject()->SetActive(false);
    dialog->btn0->Click();
    EXPECT_EQ(answers, (std::vector<int>{0}));
}

// Disable and Enable cover the two answering buttons together, while the close button stays
// usable, so a player can still leave a disabled dialog.
TEST_F(IconButtonDialog, EnableInteractablesCoversBothButtons) {
    uiIconButtonDialog* dialog = Take();
    ASSERT_NE(dialog, nullptr);
    dialog->Disable();
    EXPECT_FALSE(dialog->btn0->IsInteractable());
    EXPECT_FALSE(dialog->btn1->IsInteractable());
    EXPECT_TRUE(dialog->closeBtn->IsInteractable());
    dialog->Enable();
    EXPECT_TRUE(dialog->btn0->IsInteractable());
    EXPECT_TRUE(dialog->btn1->IsInteractable());
}

class TextDialog : public ScreenWorld {};

TEST_F(TextDialog, SetupWritesLowerCaseTextsAndTheExitButtonCloses) {
    Engine::GameObject* panel = AddElement("MainMenu");
    auto* screen = panel->AddComponent<uiBASE>();
    Engine::GameObjectId held;
    auto* dialog = screen->TakePooledDialog<Frostrun::uiTextMessageDialog>(held, uiBASE::TEXT_DIALOG_TEMPLATE);
    ASSERT_NE(dialog, nullptr);
    auto* scroll = dialog->txtFieldContent->GetComponent<Frostrun::uiBehaviourAutoScroll>();
    ASSERT_NE(scroll, nullptr);
    // Title and content are turned to lower case with their line breaks kept, while the button
    // caption is written as given. The last argument switches the automatic scrolling on or off.
    dialog->SetupDialog("New Levels", "\n\n\nMira\nMay 2\nTwo New Worlds", "Got It", false);
    EXPECT_EQ(dialog->txtFieldTitle->Text(), "new levels");
    EXPECT_EQ(dialog->txtFieldContent->Text(), "\n\n\nmira\nmay 2\ntwo new worlds");
    EXPECT_EQ(Label(dialog->btnExit), "Got It");
    EXPECT_FALSE(scroll->ScrollActive);

    dialog->btnExit->Click();
    EXPECT_FALSE(dialog->gameObject()->ActiveSelf());
    dialog->SetupDialog("Again", "Text", "ok", true);
    EXPECT_TRUE(dialog->gameObject()->ActiveSelf()) << "a reused dialog shows again";
    EXPECT_TRUE(scroll->ScrollActive);

    // A refresh puts the standard texts back: the title becomes "news" although the setup had
    // written "Again". A caller with a title of its own has to set the dialog up again after a
    // refresh.
    dialog->RefreshLocalizedFields();
    EXPECT_EQ(Label(dialog->btnExit), "ok");
    EXPECT_EQ(dialog->txtFieldTitle->Text(), "news");
}

TEST_F(TextDialog, ResetScrollBringsTheTextTopBackAfterTheDelay) {
    Engine::GameObject* object = Make("_ui/TextDialog");
    auto* dialog = object->GetComponent<Frostrun::uiTextMessageDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* content = dialog->txtFieldContent->GetComponent<Engine::RectTransform>();
    auto* view = object->FindChild("Panel/ScrollArea")->GetComponent<Engine::RectTransform>();
    auto* scroll = dialog->txtFieldContent->GetComponent<Frostrun::uiBehaviourAutoScroll>();
    dialog->SetupDialog("Credits", "made by us", "ok", true);
    // Long enough for the start delay to pass and the text to climb more than 10 units above the
    // view. Smaller y values lie higher up.
    Step(120);
    ASSERT_LT(content->CanvasRect().y, view->CanvasRect().y - 10) << "the text has scrolled up";

    dialog->ResetScroll();
    Step(1);
    EXPECT_NEAR(content->CanvasRect().y, view->CanvasRect().y, 0.01f) << "the clamped area holds the top in view";
    // Stops about ten frames short of the delay. With a delay of 1 second that is 50 frames, and
    // 51 with the one above, so the text must still be at the top. The 60 frames that follow carry
    // it well past the delay.
    Step(static_cast<int>(scroll->StartDelay * 60) - 10);
    EXPECT_NEAR(content->CanvasRect().y, view->CanvasRect().y, 0.01f) << "still waiting";
    Step(60);
    EXPECT_LT(content->CanvasRect().y, view->CanvasRect().y - 10);
}

// Assembled by hand with a button and a content text but without the scrolling component. The
// setup must notice this before it writes anything, which is why the content is still empty after
// the error.
TEST_F(TextDialog, SetupWithoutAutoScrollIsAnError) {
    Engine::LogCapture capture;
    Engine::GameObject* object = AddElement("Broken");
    auto* dialog = object->AddComponent<Frostrun::uiTextMessageDialog>();
    dialog->btnExit = AddElement("Exit", object)->AddComponent<Engine::UiButton>();
    dialog->txtFieldContent = AddElement("Content", object)->AddComponent<Engine::UiText>();
    dialog->SetupDialog("t", "m", "ok", true);
    EXPECT_TRUE(capture.HasExact(LogLevel::Error,
                                 "uiTextMessageDialog needs an auto-scrolling content text and an exit button"));
    EXPECT_EQ(dialog->txtFieldContent->Text(), "");
}

// The three dialogs share one base: Disable reaches the buttons that answer,
// never the close or exit button, and Enable brings them back.
class PooledDialogs : public ScreenWorld {};

TEST_F(PooledDialogs, DisableReachesTheAnsweringButtonsOnly) {
    using Buttons = std::vector<std::pair<Engine::UiButton*, bool>>; // button, answers
    struct Case {
        const char* name;
        const char* templatePath;
        // Looks up the dialog on the new object and lists its buttons, each marked by whether it
        // answers. If the component is missing it returns null and the test stops at the
        // assertion.
        std::function<uiBASE*(Engine::GameObject*, Buttons&)> find;
    } cases[] = {
        {"modal", "_ui/ModalDialog",
         [](Engine::GameObject* o, Buttons& b) -> uiBASE* {
             auto* d = o->GetComponent<uiModalDialog>();
             if (d) b = {{d->btnAccept, true}, {d->btnCancel, true}};
             return d;
         }},
        {"icon buttons", "_ui/IconButtonDialog",
         [](Engine::GameObject* o, Buttons& b) -> uiBASE* {
             auto* d = o->GetComponent<uiIconButtonDialog>();
             if (d) b = {{d->btn0, true}, {d->btn1, true}, {d->closeBtn, false}};
             return d;
         }},
        {"text", "_ui/TextDialog",
         [](Engine::GameObject* o, Buttons& b) -> uiBASE* {
             auto* d = o->GetComponent<Frostrun::uiTextMessageDialog>();
             // This dialog has only its exit button, which does not count as answering, so Disable
             // must leave it as it was.
             if (d) b = {{d->btnExit, false}};
             return d;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buttons buttons;
        uiBASE* dialog = c.find(Make(c.templatePath), buttons);
        ASSERT_NE(dialog, nullptr);
        dialog->Disable();
        for (const auto& [button, bAnswers] : buttons) {
            ASSERT_NE(button, nullptr);
            // The flag is inverted: a button that answers must now be off, and a close or exit
            // button must still be on. The object's name is printed to tell which one failed.
            EXPECT_EQ(button->IsInteractable(), !bAnswers) << button->gameObject()->Name();
        }
        dialog->Enable();
        for (const auto& [button, bAnswers] : buttons) EXPECT_TRUE(button->IsInteractable());
    }
}

class ModlessMessage : public ScreenWorld {};

TEST_F(ModlessMessage, WritesItsKeyAtCreationAndOnRefresh) {
    Engine::GameObject* object = Make("_ui/ModlessMessage");
    auto* message = object->GetComponent<Frostrun::uiModlessMessage>();
    ASSERT_NE(message, nullptr);
    // Nothing has been set up yet: creating the object from its template is enough to write the
    // text for its default key.
    EXPECT_EQ(message->txtFieldContent->Text(), "loading...");
    loc->CurrentLanguage = Languages::French;
    // The new key and the new language are both picked up by the refresh, which looks the text up
    // afresh.
    message->messageLocKey = "ui_cancel";
    message->RefreshLocalizedFields();
    EXPECT_EQ(message->txtFieldContent->Text(), "annuler");
}

} // namespace
} // namespace ScreenTest

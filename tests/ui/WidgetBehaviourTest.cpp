// The small behaviours: auto-scrolling text, the loading bar and background,
// and the text colour states.
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "progression/SimpleGameTimer.h"
#include "ui/ScreenTestKit.h"
#include "ui/textFieldSetColor.h"
#include "ui/uiBehaviourAutoScroll.h"
#include "ui/uiLoading.h"
#include "ui/uiWidgetBackground.h"

namespace ScreenTest {
namespace {

using Engine::LogLevel;
using Frostrun::TextStateColor;
using State = Frostrun::TextStateColor::StateColor;

// The unnamed namespace matters: TransitionTest.cpp defines a function with the same name and
// signature in ScreenTest, and with external linkage the two would clash when linked together.
Engine::Vec2 Anchored(Engine::GameObject* o) { return o->GetComponent<Engine::RectTransform>()->AnchoredPosition(); }

class AutoScroll : public ScreenWorld {
protected:
    // Returns the scroller and hands its object back through text, because the tests also read the
    // position and the timer from that object.
    Frostrun::uiBehaviourAutoScroll* MakeScroller(Engine::GameObject*& text) {
        text = AddElement("Credits", nullptr, {0, 0}, {800, 3000});
        text->AddComponent<Engine::UiText>();
        return text->AddComponent<Frostrun::uiBehaviourAutoScroll>();
    }
};

TEST_F(AutoScroll, MovesUpAtItsSpeedOnlyWhileActive) {
    Engine::GameObject* text = nullptr;
    auto* scroll = MakeScroller(text);
    EXPECT_TRUE(scroll->ScrollActive);
    EXPECT_FLOAT_EQ(scroll->ScrollSpeed, 20);
    EXPECT_FLOAT_EQ(scroll->StartDelay, 1);
    EXPECT_NE(text->GetComponent<Frostrun::SimpleGameTimer>(), nullptr) << "its timer is added at creation";
    Step(60);
    // 60 frames are one second, so 20 units upwards, negative because y grows downwards. The full
    // distance shows that StartDelay does not hold back a fresh scroller; it counts after a Reset.
    EXPECT_NEAR(Anchored(text).y, -20, 0.01f);
    scroll->ScrollActive = false;
    Step(60);
    EXPECT_NEAR(Anchored(text).y, -20, 0.01f);
}

TEST_F(AutoScroll, ResetLowersTheTextAndWaitsTheStartDelay) {
    Engine::GameObject* text = nullptr;
    auto* scroll = MakeScroller(text);
    scroll->StartDelay = 0.5f;
    scroll->Reset();
    EXPECT_FLOAT_EQ(Anchored(text).y, 10000 * 20);
    // The delay of 0.5 seconds is 30 frames, so 29 stay just inside it.
    Step(29);
    EXPECT_FLOAT_EQ(Anchored(text).y, 10000 * 20) << "no scrolling during the delay";
    // Frame 60 leaves about 30 frames of scrolling at 20 / 60 units each, so roughly 10 units. The
    // margin of one unit covers about three frames either way, and also float rounding, which is
    // coarse at 200000: neighbouring values lie about 0.016 apart.
    Step(31);
    EXPECT_LT(Anchored(text).y, 10000 * 20 - 9);
    EXPECT_GT(Anchored(text).y, 10000 * 20 - 11);
}

TEST_F(AutoScroll, GoingBackToThePoolResetsIt) {
    Engine::GameObject* text = nullptr;
    MakeScroller(text);
    Step(10);
    // Reset is reached by its name through the object's messages, not by a call on the component,
    // so this also fails if the name is no longer answered. Ten frames of scrolling had left the
    // text just above 0, far from the bound below.
    text->BroadcastMessage("Reset");
    EXPECT_GT(Anchored(text).y, 100000);
    // The running timer is the start delay, begun again by the reset.
    EXPECT_TRUE(text->GetComponent<Frostrun::SimpleGameTimer>()->Active());
}

// Adds nothing to ScreenWorld; TEST_F takes the suite name from the fixture class, so the subclass
// groups these tests under their own name.
class LoadingScreen : public ScreenWorld {};

TEST_F(LoadingScreen, TheBarIsNotInteractableAndClampsItsValue) {
    Engine::GameObject* screen = Make("_ui/LoadingScreen");
    auto* loading = screen->GetComponent<Frostrun::uiLoading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->LoadingBar, nullptr);
    EXPECT_FALSE(loading->LoadingBar->IsInteractable());
    struct Case {
        const char* name;
        float value;
        float shown;
    } cases[] = {{"inside the range", 42, 42}, {"below the minimum", -5, 0}, {"above the maximum", 250, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value goes in through the screen's own setter and is read back from the slider,
        // which limits it to 0 to 100: -5 shows 0 and 250 shows 100.
        loading->setSliderValue(c.value);
        EXPECT_FLOAT_EQ(loading->LoadingBar->Value(), c.shown);
    }
}

TEST_F(LoadingScreen, TheBackgroundSaysLoadingInTheCurrentLanguage) {
    // The language is set before the template is made, so the widget already finds it when it
    // fills in its text. SetUp chose lowercase formatting, hence the lowercase expectation.
    loc->CurrentLanguage = Tinmoth::Toolbox::LocalizationDatabase::Languages::French;
    Engine::GameObject* background = Make("_ui/Background");
    auto* widget = background->GetComponent<Frostrun::uiWidgetBackground>();
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->txtLoading, nullptr);
    EXPECT_EQ(widget->txtLoading->Text(), "chargement...");
}

class TextColors : public ScreenWorld {};

TEST_F(TextColors, TheLastEntryOfAStateWinsAndUnknownStatesKeepTheColour) {
    Engine::Json fields = Engine::JsonReader::Parse(
        R"({"type":"textFieldSetColor","stateColors":[
              {"state":"Selected","color":[1,0,0,1]},
              {"state":3,"color":[1,1,0,1]},
              {"state":"Selected","color":[0,1,0,1]},
              {"state":"Glowing","color":[1,1,1,1]},
              {"state":"Disabled"}]})",
        Engine::JsonEscapes::AsWritten).value.value();
    // The capture must exist before ReadFields runs, or the warning about the unknown "Glowing"
    // state would be missed.
    Engine::LogCapture capture;
    Engine::GameObject* o = AddElement("Price");
    auto* text = o->AddComponent<Engine::UiText>();
    auto* colors = o->AddComponent<Frostrun::textFieldSetColor>();
    colors->ReadFields(fields);
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "textFieldSetColor skipped a state colour without a known state"));
    // Five entries less the unknown one. Both Selected entries are kept, so the later one wins
    // when a colour is looked up, not when the list is read.
    ASSERT_EQ(colors->stateColors.size(), 4u);
    // Nothing here assigns textObj; the component finds the UiText on its own object.
    EXPECT_EQ(colors->textObj, text);
    const Engine::Color white = Engine::Color::White();
    text->SetColor(white);
    struct Case {
        const char* name;
        State state;
        Engine::Color expected;
    } cases[] = {
        {"no entry keeps the colour", State::Original, white},
        {"the later Selected wins", State::Selected, {0, 1, 0, 1}},
        {"a numbered state", State::Warning, {1, 1, 0, 1}},
        {"a missing colour is the default blue", State::Disabled, {0, 0, 1, 1}},
    };
    // The order of the cases matters: Original has no entry and must run first, while the text is
    // still white. After another case it would keep that case's colour and fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        colors->ChangeToColor(c.state);
        EXPECT_EQ(text->GetColor(), c.expected);
    }
}

} // namespace
} // namespace ScreenTest

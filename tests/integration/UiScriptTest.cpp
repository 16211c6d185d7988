// Script steps against a small canvas next to the running game scene: clicks
// by path, taps in canvas units, labels, active checks, named buttons and back.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <string>
#include <vector>

#include "app/GameSceneFixture.h"
#include "app/ScriptRunner.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/UiText.h"

using Frostrun::ScriptRunner;

namespace {

// Records what game code sees of "Jump" in each frame's Update.
class JumpProbe : public Engine::Component {
public:
    // Ticks are requested for Update alone. The probe keeps a reference to the caller's vector, so
    // a test can read or clear the list between scripts and the probe goes on appending to the
    // same one.
    explicit JumpProbe(std::vector<std::string>& seen) : mSeen(seen) { SetTicks(Engine::Tick::Update); }
    // Edges are tested, not the held state, so a button kept down for several frames adds one
    // entry. Down is tested before up, so if both edges fall in one frame they are still recorded
    // as "down", "up".
    void Update() override {
        const Engine::Input& input = *Engine::Input::Current();
        if (input.GetButtonDown("Jump")) mSeen.push_back("down");
        if (input.GetButtonUp("Jump")) mSeen.push_back("up");
    }

private:
    std::vector<std::string>& mSeen;
};

// The script where input arrives, the UI laid out where drawing would be.
class ScriptHost : public Engine::Host {
public:
    // All three are borrowed. RunScript builds the host on its stack next to the script, so the
    // runtime has to drop the host before that function returns.
    ScriptHost(ScriptRunner& script, Engine::UiSystem& ui, Engine::UiDrawList& list)
        : mScript(script), mUi(ui), mList(list) {}
    // One script tick per poll: the steps feed input at the point where a windowed host would pump
    // its events, so game code sees it the way it sees a player's.
    void PollEvents(Engine::Runtime& runtime) override { mScript.Tick(runtime); }
    // Builds the UI's draw list and shows it nowhere.
    void Present() override { mUi.BuildFrame(mList); }
    bool IsHeadless() const override { return true; }

private:
    ScriptRunner& mScript;
    Engine::UiSystem& mUi;
    Engine::UiDrawList& mList;
};

// The game scene plus a canvas "TestUi" (reference 1080x1920 in a 540x960
// window: one canvas unit is half a pixel) holding
//   Panel/Play     a button at (100,100) size 200x100 with the label "Play now"
//   Panel/Locked   a button that is not interactable
//   Panel/Hidden   an inactive button
//   Panel/Plain    an image with no button
//   Title          a two-line text
class UiScript : public FrostrunTest::GameScene {
protected:
    // The texture store is made current before Boot, so it is already in place while the game
    // scene comes up. The test canvas is built last, once the runtime and its scene exist.
    void SetUp() override {
        Engine::TextureStore::SetCurrent(&store);
        Boot();
        // Half the reference size on both axes (540/1080 = 960/1920 = 0.5), so the scale is 0.5
        // whichever axis it is taken from. Canvas point (200, 150) is pixel (100, 75).
        Engine::Canvas::SetScreenSize(540, 960);
        list.quads.reserve(1024);
        list.clips.reserve(16);
        Engine::Scene& scene = runtime->GetScene();
        // Only the test's own buttons: the game's screens (its main menu) stay out of the way.
        if (Engine::GameObject* gameUi = scene.Find("UICanvas")) gameUi->SetActive(false);
        root = scene.CreateGameObject("TestUi");
        auto* canvas = root->AddComponent<Engine::Canvas>();
        canvas->SetReferenceResolution({1080, 1920});
        canvas->SetSortOrder(100);
        // The panel starts at the canvas origin and spans the whole reference size, so the
        // positions of the buttons under it can be read directly as canvas units in the scripts.
        Engine::GameObject* panel = Add("Panel", root, {0, 0}, {1080, 1920});
        play = AddButton("Play", panel, {100, 100}, playClicks);
        // The text sits on a child of the button, not on the button itself. The label and name
        // steps therefore have to look below the object they are given.
        Engine::GameObject* label = Add("Label", play->gameObject(), {0, 0}, {200, 100});
        label->AddComponent<Engine::UiText>()->SetText("Play now");
        // Locked and Hidden have counters of their own, so a click that wrongly reaches them shows
        // up as a count and not just as a missing failure line.
        AddButton("Locked", panel, {100, 300}, lockedClicks)->SetInteractable(false);
        AddButton("Hidden", panel, {100, 500}, hiddenClicks)->gameObject()->SetActive(false);
        Add("Plain", panel, {100, 700}, {200, 100})->AddComponent<Engine::UiImage>();
        Add("Title", root, {400, 100}, {400, 200})->AddComponent<Engine::UiText>()->SetText("Frost\nrun");
        // The probe is a plain scene object outside TestUi, so it ticks with the game scene and
        // not as part of the UI.
        scene.CreateGameObject("Probe")->AddComponent<JumpProbe>(jumps);
    }

    // Undoes SetUp from the end backwards: the host goes first, then the base fixture's scene, and
    // the texture store last because it was set before Boot. The runtime is checked because SetUp
    // may not have got as far as creating one.
    void TearDown() override {
        if (runtime) runtime->SetHost(nullptr);
        GameScene::TearDown();
        Engine::TextureStore::SetCurrent(nullptr);
    }

    // Anchors and pivot all sit at the parent's zero corner, which makes position the plain offset
    // from that corner and size the full extent. Play at (100, 100) with size 200x100 covers x 100
    // to 300 and y 100 to 200, with y growing downwards.
    Engine::GameObject* Add(const char* name, Engine::GameObject* parent, Engine::Vec2 position, Engine::Vec2 size) {
        Engine::GameObject* o = runtime->GetScene().CreateGameObject(name, parent);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return o;
    }
    // Every button is 200x100, so its centre is its position plus (100, 50). The listener holds a
    // reference to the counter, which must therefore outlive any click the button can still
    // receive. Several buttons may share one counter, which then holds their total.
    Engine::UiButton* AddButton(const char* name, Engine::GameObject* parent, Engine::Vec2 position, int& clicks) {
        Engine::GameObject* o = Add(name, parent, position, {200, 100});
        o->AddComponent<Engine::UiImage>();
        auto* button = o->AddComponent<Engine::UiButton>();
        button->AddClickListener([&clicks] { ++clicks; });
        return button;
    }

    // Parses and runs a script to its end; returns the failure lines.
    std::vector<std::string> RunScript(const std::string& text) {
        // The script and host are new on each call, but the scene, the input state, the counters
        // and the recorded jumps carry over. A test that runs several scripts resets what it
        // counts, and may also rely on a button staying held from one script to the next.
        std::vector<ScriptRunner::Step> steps;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // After a parse error the run goes on with whatever steps were filled in.
        EXPECT_TRUE(ScriptRunner::Parse(text, steps, error)) << error;
        ScriptRunner script(std::move(steps));
        // With the flag off no hook is set at all, which is how a run that cannot take screenshots
        // is represented. With it on, the path is recorded before the answer is chosen, so refused
        // paths also end up in shots.
        if (bScreenshots) script.SetScreenshotHook([this](const std::string& path) {
            shots.push_back(path);
            return path.find("refused") == std::string::npos;
        });
        ScriptHost host(script, ui, list);
        runtime->SetHost(&host);
        // The cap turns a script that never finishes into a test failure instead of a hang. A
        // script used here has to end within 2000 frames, waits included.
        for (int frame = 0; frame < 2000 && !script.Finished(); ++frame) runtime->RunFrame();
        // The host is a local that refers to the local script, so the runtime must let go of it
        // before either is destroyed.
        runtime->SetHost(nullptr);
        EXPECT_TRUE(script.Finished()) << "the script did not end";
        return script.FailureLines();
    }

    UiTest::MemoryTextureStore store;
    Engine::UiSystem ui;
    Engine::Input input;
    Engine::UiDrawList list;
    Engine::GameObject* root = nullptr;
    Engine::UiButton* play = nullptr;
    int playClicks = 0, lockedClicks = 0, hiddenClicks = 0;
    std::vector<std::string> jumps;
    bool bScreenshots = true;
    std::vector<std::string> shots;
};

} // namespace

TEST_F(UiScript, ClickCallsTheListenerOrSaysWhyItCannot) {
    struct Case {
        const char* name;
        std::string path;
        int expectedPlay, expectedLocked, expectedHidden;
        std::string failure; // empty: the step passes
    };
    // A click by path ignores position and reports why it could not be delivered. "Not
    // interactable" covers two situations, told apart by the suffix: a button that is switched
    // off, and an object such as Plain that has no button.
    const Case cases[] = {
        {"a usable button", "TestUi/Panel/Play", 1, 0, 0, ""},
        {"a leading slash", "/TestUi/Panel/Play", 1, 0, 0, ""},
        {"missing", "TestUi/Panel/Nope", 0, 0, 0, "script:1: click TestUi/Panel/Nope: missing (no object at that path)"},
        {"missing root", "Elsewhere/Play", 0, 0, 0, "script:1: click Elsewhere/Play: missing (no object at that path)"},
        {"inactive", "TestUi/Panel/Hidden", 0, 0, 0, "script:1: click TestUi/Panel/Hidden: inactive"},
        {"not interactable", "TestUi/Panel/Locked", 0, 0, 0, "script:1: click TestUi/Panel/Locked: not interactable"},
        {"no button", "TestUi/Panel/Plain", 0, 0, 0,
         "script:1: click TestUi/Panel/Plain: not interactable (it has no button)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by all the cases, so counts left from the previous case would
        // otherwise add up.
        playClicks = lockedClicks = hiddenClicks = 0;
        std::vector<std::string> failures = RunScript("click " + c.path + "\n");
        EXPECT_EQ(playClicks, c.expectedPlay);
        EXPECT_EQ(lockedClicks, c.expectedLocked);
        EXPECT_EQ(hiddenClicks, c.expectedHidden);
        // An empty failure text has to become an empty list. A list holding one empty string would
        // never equal the result of a passing script.
        EXPECT_EQ(failures, c.failure.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.failure});
    }
}

TEST_F(UiScript, TapsAreInCanvasUnits) {
    struct Case {
        const char* name;
        std::string script;
        int expectedPlay, expectedLocked;
    };
    // The first case proves the conversion: (200, 150) is the centre of Play in canvas units,
    // while the same numbers read as pixels would be canvas (400, 300), outside it. A press counts
    // as a click when down and up both land on the button, even if the pointer moved in between.
    const Case cases[] = {
        {"on the button", "tap 200 150\n", 1, 0},
        {"in pixels it would miss: canvas units are half pixels here", "tap 520 150\n", 0, 0},
        {"on the lower button, which cannot be pressed", "tap 200 350\n", 0, 0},
        {"down, move and up by steps", "down 150 120\nframes 1\nmove 160 130\nframes 1\nup 160 130\n", 1, 0},
        {"down on the button, up off it", "down 150 120\nup 900 1800\n", 0, 0},
        {"hovering only", "move 200 150\nframes 2\nmove 250 150\n", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playClicks = lockedClicks = 0;
        // Unlike click, a tap that hits nothing usable is not a failed step, so these scripts all
        // pass and the counters alone tell a hit from a miss.
        EXPECT_TRUE(RunScript(c.script).empty());
        EXPECT_EQ(playClicks, c.expectedPlay);
        EXPECT_EQ(lockedClicks, c.expectedLocked);
    }
}

TEST_F(UiScript, ActiveAndLabelExpectations) {
    struct Case {
        const char* name;
        std::string step;
        std::string failure; // empty: passes
    };
    // The path ends at the first blank and the rest of the line is the expected text, blanks
    // included. The whole text must match, so "Play" does not match "Play now". In the line-break
    // case the script receives a backslash and an n, which stand for the newline in Title.
    const Case cases[] = {
        {"active", "expect active TestUi/Panel/Play", ""},
        {"inactive", "expect active TestUi/Panel/Hidden",
         "script:1: expected TestUi/Panel/Hidden to be active, but it is inactive"},
        {"missing", "expect active TestUi/Gone", "script:1: expected TestUi/Gone to be active, but it is missing"},
        {"label of a child", "expect label TestUi/Panel/Play Play now", ""},
        {"the object's own text, with a line break", "expect label TestUi/Title Frost\\nrun", ""},
        {"a different text", "expect label TestUi/Panel/Play Play",
         "script:1: expected label TestUi/Panel/Play = \"Play\", got \"Play now\""},
        {"no text at all", "expect label TestUi/Panel/Plain x",
         "script:1: expected label TestUi/Panel/Plain = \"x\", but it has no text"},
        {"label of nothing", "expect label TestUi/Gone x",
         "script:1: expected label TestUi/Gone = \"x\", but the object is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> failures = RunScript(c.step + "\n");
        EXPECT_EQ(failures, c.failure.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.failure});
    }
    // A label follows the text as it changes.
    play->gameObject()->GetComponentInChildren<Engine::UiText>()->SetText("Again");
    // The new text is found because the label is read when the step runs.
    EXPECT_TRUE(RunScript("expect label TestUi/Panel/Play Again\n").empty());
}

TEST_F(UiScript, PressAndReleaseAreEdgesInTheFramesTheyRun) {
    // Jump is held for three frames yet gives one "down", and the single key step supplies both
    // edges by itself, which makes four entries in all.
    EXPECT_TRUE(RunScript("press Jump\nframes 3\nrelease Jump\nframes 1\nkey Space\nframes 1\n").empty());
    EXPECT_EQ(jumps, (std::vector<std::string>{"down", "up", "down", "up"}));
    jumps.clear();
    EXPECT_TRUE(RunScript("press Trick Left\nrelease Trick Left\n").empty());
    EXPECT_TRUE(jumps.empty()) << "only Jump is watched";
    EXPECT_FALSE(input.GetButton("Trick Left"));
}

TEST_F(UiScript, BackReachesTheNewestBackListener) {
    std::vector<std::string> heard;
    // The return value says whether the listener used up the back press. The newer one is asked
    // first and returns false, so the same press goes on to the older one.
    int older = ui.Events().AddBackListener([&heard] { heard.push_back("older"); return true; });
    int newer = ui.Events().AddBackListener([&heard] { heard.push_back("newer"); return false; });
    EXPECT_TRUE(RunScript("back\nkey Escape\n").empty());
    // Two rounds, because the back step and the Escape key each send one back press through both
    // listeners.
    EXPECT_EQ(heard, (std::vector<std::string>{"newer", "older", "newer", "older"}));
    // Both listeners capture the local list by reference, so they are removed before it goes out
    // of scope.
    ui.Events().RemoveBackListener(older);
    ui.Events().RemoveBackListener(newer);
}

TEST_F(UiScript, ScreenshotsGoThroughTheHook) {
    EXPECT_TRUE(RunScript("screenshot shots/menu.png\nscreenshot /tmp/frostrun-abs.png\n").empty());
    // A relative path is placed under the test's folder before the hook sees it, while an absolute
    // one is passed on unchanged.
    EXPECT_EQ(shots, (std::vector<std::string>{folder.Path() + "/shots/menu.png", "/tmp/frostrun-abs.png"}));
    // The hook refuses by looking for "refused" in the path. The failure line quotes the name as
    // the script wrote it, not the full path the hook was given.
    EXPECT_EQ(RunScript("screenshot refused.png\n"),
              (std::vector<std::string>{"script:1: screenshot refused.png: the frame could not be saved"}));
    bScreenshots = false;
    EXPECT_EQ(RunScript("screenshot a.png\n"),
              (std::vector<std::string>{"script:1: screenshot a.png: this run cannot take screenshots"}));
}

// Needs no fixture: parsing touches neither the scene nor the input, so a mistake is reported
// before any step runs.
TEST(UiScriptParse, BadInputStepsAreParseErrors) {
    struct Case {
        const char* name;
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"unknown button", "frames 1\npress Fly\n", "script:2: unknown button Fly: press Fly"},
        {"button names are exact", "release jump\n", "script:1: unknown button jump: release jump"},
        {"tap needs two numbers", "tap 10\n", "script:1: tap needs X and Y in canvas units: tap 10"},
        {"tap with words", "down a b\n", "script:1: down needs X and Y in canvas units: down a b"},
        {"too much after move", "move 1 2 3\n", "script:1: move needs X and Y in canvas units: move 1 2 3"},
        {"unknown key", "key Hyperdrive\n", "script:1: unknown key Hyperdrive: key Hyperdrive"},
        {"back takes nothing", "back now\n", "script:1: back takes nothing after it: back now"},
        {"click needs a path", "click\n", "script:1: click needs an object path: click"},
        {"screenshot needs a file", "screenshot\n", "script:1: screenshot needs a file name: screenshot"},
        {"label needs a text", "expect label A/B\n", "script:1: expect label needs an object path and a text: expect label A/B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptRunner::Step> steps;
        std::string error;
        EXPECT_FALSE(ScriptRunner::Parse(c.script, steps, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(UiScript, StepArgumentsReachTheInputAsWritten) {
    // A button name with a space is one name.
    EXPECT_TRUE(RunScript("press Trick Right\n").empty());
    // Still held after the script has ended, because the button state lives in the fixture's input
    // and not in the runner.
    EXPECT_TRUE(input.GetButton("Trick Right"));
    EXPECT_TRUE(RunScript("release Trick Right\n").empty());
    EXPECT_FALSE(input.GetButton("Trick Right"));
    // A key by its SDL name is that keycode: bound to Jump alone, Escape jumps.
    input.SetKeyBindings({{SDLK_ESCAPE, "Jump"}});
    EXPECT_TRUE(RunScript("key Escape\nframes 1\n").empty());
    EXPECT_EQ(jumps, (std::vector<std::string>{"down", "up"}));
    input.SetKeyBindings(Engine::Input::DefaultKeyBindings());
    // Fractional and negative canvas units, at one canvas unit to half a pixel.
    EXPECT_TRUE(RunScript("move 1.5 -2\n").empty());
    Engine::Input::PointerState pointer;
    // ASSERT, since the position below means nothing if no mouse pointer was found.
    ASSERT_TRUE(input.FindPointer(Engine::Input::MOUSE_POINTER_ID, pointer));
    // At a scale of 0.5, 1.5 becomes 0.75 and -2 becomes -1, so a position outside the window is
    // passed on without being clamped to it.
    EXPECT_FLOAT_EQ(pointer.position.x, 0.75f);
    EXPECT_FLOAT_EQ(pointer.position.y, -1.0f);
}

TEST_F(UiScript, TapTextFindsTheOneButtonWithThatName) {
    Engine::GameObject* panel = root->FindChild("Panel");
    int twinClicks = 0, closeClicks = 0, coveredClicks = 0;
    // The twins don't overlap (y 900 to 1000 and 1100 to 1200), so the name is all that makes them
    // ambiguous. They share a counter because neither may be clicked.
    for (float y : {900.0f, 1100.0f}) {
        Engine::UiButton* twin = AddButton("Twin", panel, {500, y}, twinClicks);
        Add("Label", twin->gameObject(), {0, 0}, {200, 100})->AddComponent<Engine::UiText>()->SetText("Twin");
    }
    // An icon button: no label, a localized name.
    AddButton("Close", panel, {800, 100}, closeClicks)->SetAccessibleNameKey("ui_name_close");
    // A labelled button under a full-window blocker drawn after it.
    Engine::GameObject* low = Add("Low", root, {0, 0}, {1080, 1920});
    Engine::UiButton* covered = AddButton("Covered", low, {500, 1500}, coveredClicks);
    Add("Label", covered->gameObject(), {0, 0}, {200, 100})->AddComponent<Engine::UiText>()->SetText("Under");
    // Covered's centre is (600, 1550), inside the blocker's 400 to 800 by 1400 to 1700. Low spans
    // the whole canvas as well but has no image, and Play under it can still be tapped.
    Add("Blocker", root, {400, 1400}, {400, 300})->AddComponent<Engine::UiImage>();

    struct Case {
        const char* name;
        std::string text;
        int play, twin, close, covered;
        std::string failure; // a part of the failure line; empty: passes
    };
    const Case cases[] = {
        {"its label", "Play now", 1, 0, 0, 0, ""},
        {"without case or surrounding blanks", "  pLAY NOW  ", 1, 0, 0, 0, ""},
        {"an icon button by its localized name", "close", 0, 0, 1, 0, ""},
        {"part of a label is not its name", "Play", 0, 0, 0, 0,
         "tap text Play: no active, interactable button is named that"},
        {"two buttons share the name", "Twin", 0, 0, 0, 0,
         "tap text Twin: 2 buttons are named that: \"TestUi/Panel/Twin\", \"TestUi/Panel/Twin\""},
        {"covered by something drawn over it", "Under", 0, 0, 0, 0,
         "tap text Under: its centre is covered by TestUi/Blocker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playClicks = twinClicks = closeClicks = coveredClicks = 0;
        std::vector<std::string> failures = RunScript("frames 1\ntap text " + c.text + "\n");
        EXPECT_EQ(playClicks, c.play);
        EXPECT_EQ(twinClicks, c.twin);
        EXPECT_EQ(closeClicks, c.close);
        EXPECT_EQ(coveredClicks, c.covered);
        if (c.failure.empty()) {
            // The streamed message is evaluated only when the expectation fails, so front() is
            // never called on an empty list.
            EXPECT_TRUE(failures.empty()) << failures.front();
        } else {
            // Must stop the test here, because the next line reads the first element.
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures.front().find(c.failure), std::string::npos) << failures.front();
        }
    }
}

TEST_F(UiScript, TextVisibleAndFocusSteps) {
    Engine::GameObject* panel = root->FindChild("Panel");
    int optionsClicks = 0;
    // Directly below Play, with Locked and Hidden in between, so moving down has to pass over both
    // to get here.
    Engine::UiButton* options = AddButton("Options", panel, {100, 900}, optionsClicks);
    Add("Label", options->gameObject(), {0, 0}, {200, 100})->AddComponent<Engine::UiText>()->SetText("Options");
    struct Case {
        const char* name;
        std::string script;
        int play, options;
        std::string failure; // a part of the failure line; empty: passes
    };
    // The first focus step reveals the starting widget, Play, without moving on. With two usable
    // buttons, three "next" steps therefore give Play, Options, Play. In the last case the tap on
    // an empty spot hides the focus but does not forget it, so activate still presses Play.
    const Case cases[] = {
        {"a shown text, line breaks escaped", "expect text-visible FROST\\nrun\n", 0, 0, ""},
        {"a text nobody shows", "expect text-visible Frostbite\n", 0, 0,
         "expected a visible text reading \"Frostbite\""},
        {"an inactive widget's text is not shown", "expect text-visible Hidden label\n", 0, 0, "Hidden label"},
        {"the first move shows the focus where it starts", "focus down\nexpect focused Play now\nactivate\n", 1, 0, ""},
        {"down skips what cannot be used", "focus down\nfocus down\nexpect focused options\nactivate\n", 0, 1, ""},
        {"tab order wraps round", "focus next\nfocus next\nfocus next\nexpect focused Play now\n", 0, 0, ""},
        {"no way further", "focus down\nfocus up\n", 0, 0, "focus: nothing to move to that way"},
        {"a pointer tap hides it, activate still presses it", "focus down\ntap 900 1800\nactivate\n", 1, 0, ""},
    };
    Add("HiddenText", root, {0, 1800}, {200, 100})->AddComponent<Engine::UiText>()->SetText("Hidden label");
    root->FindChild("HiddenText")->SetActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playClicks = optionsClicks = 0;
        ui.Focus().HideFocus(); // each case starts as a fresh player would
        // Hiding is not enough for a fresh start, because a hidden focus still remembers its
        // widget and the next case would begin from there.
        ui.Focus().SetFocused(nullptr);
        std::vector<std::string> failures = RunScript("frames 1\n" + c.script);
        EXPECT_EQ(playClicks, c.play);
        EXPECT_EQ(optionsClicks, c.options);
        if (c.failure.empty()) {
            EXPECT_TRUE(failures.empty()) << failures.front();
        } else {
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures.front().find(c.failure), std::string::npos) << failures.front();
        }
    }
}

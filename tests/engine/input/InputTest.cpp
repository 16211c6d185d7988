/*
 * Checks how raw key, pad, touch and mouse events become named buttons, analog axes, back actions
 * and pointer states. Many tests feed an Input directly and read it back at once, with no frame in
 * between. Tests about frame timing or the UI build an InputWorld, where a fake host can inject
 * events while a frame polls them and a probe component records what Update then sees. Press and
 * release edges belong to the frame they arrived in, so it matters whether a check comes before or
 * after the next Frame call.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiTestKit.h"
#include "engine/ui/UiText.h"

using Engine::Input;
using Engine::PadAxis;
using Engine::PadControl;

namespace {

// What game code saw of one button in one frame's Update.
struct Seen {
    // The held state and the two edges are independent: a tap inside one frame gives bDown and bUp
    // both true with bHeld false.
    bool bHeld, bDown, bUp;
    bool operator==(const Seen& o) const { return bHeld == o.bHeld && bDown == o.bDown && bUp == o.bUp; }
};
// Lets gtest print readable values when two Seen lists differ.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << "{held " << s.bHeld << ", down " << s.bDown << ", up " << s.bUp << "}";
}

// Reads one button every Update, as a rider would.
class ButtonProbe : public Engine::Component {
public:
    // Keeps the name pointer and the vector reference without copying, so both must stay valid
    // while frames run. Asking for the Update tick is what gets Update called.
    ButtonProbe(const char* button, std::vector<Seen>& seen) : mButton(button), mSeen(seen) {
        SetTicks(Engine::Tick::Update);
    }
    void Update() override {
        // The current Input is dereferenced unchecked, so one must exist whenever a frame runs;
        // InputWorld owns it as a member.
        const Input& input = *Input::Current();
        // Adds one entry per Update, so the index in the list is the frame number minus one.
        mSeen.push_back({input.GetButton(mButton), input.GetButtonDown(mButton), input.GetButtonUp(mButton)});
    }

private:
    const char* mButton;
    std::vector<Seen>& mSeen;
};

// Events for frame N come from feed(N) inside the frame's host events, as the window delivers them.
class FeedHost : public Engine::Host {
public:
    // May be left empty; frames then run with no injected events.
    std::function<void(int frame)> feed;
    void PollEvents(Engine::Runtime&) override {
        // Counts before calling feed, so the first frame is frame 1, not 0.
        ++mFrame;
        if (feed) feed(mFrame);
    }
    void Present() override {}
    bool IsHeadless() const override { return true; }

private:
    int mFrame = 0;
};

// A UI world with the input, a host feeding events and a probe on "Jump".
struct InputWorld : UiTest::UiWorld {
    // The members are already built when this body runs, so handing out the address of host and a
    // reference to seen is valid here.
    InputWorld() {
        runtime->SetHost(&host);
        scene().CreateGameObject("Probe")->AddComponent<ButtonProbe>("Jump", seen);
    }
    // The destructor body runs before the members die and before the inherited runtime goes, so
    // the host is detached while it still exists. Without this the runtime would outlive the host
    // it points to.
    ~InputWorld() { runtime->SetHost(nullptr); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    FeedHost host;
    Input input;
    std::vector<Seen> seen;
};

// Lists held buttons in the order of Input::ButtonNames(), not in press order. Expected lists with
// more than one name must follow that order, as in the diagonal stick case: "dPad Right" before
// "dPad Down".
std::vector<std::string> HeldButtons(const Input& input) {
    std::vector<std::string> held;
    for (std::string_view name : Input::ButtonNames())
        if (input.GetButton(name)) held.emplace_back(name);
    return held;
}

} // namespace

TEST(InputBindings, DefaultKeysDriveTheirButtons) {
    struct Case {
        const char* name;
        std::int32_t key;
        std::vector<std::string> held;
    };
    const Case cases[] = {
        {"left arrow", SDLK_LEFT, {"dPad Left"}},   {"A", SDLK_a, {"dPad Left"}},
        {"right arrow", SDLK_RIGHT, {"dPad Right"}}, {"D", SDLK_d, {"dPad Right"}},
        {"up arrow", SDLK_UP, {"dPad Up"}},         {"W", SDLK_w, {"dPad Up"}},
        {"down arrow", SDLK_DOWN, {"dPad Down"}},   {"S", SDLK_s, {"dPad Down"}},
        {"space", SDLK_SPACE, {"Jump"}},            {"Q", SDLK_q, {"Trick Left"}},
        {"E", SDLK_e, {"Trick Right"}},             {"an unbound key", SDLK_z, {}},
        {"escape is the back key, no button", SDLK_ESCAPE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Input for each case keeps a key left down by one case from leaking into the next.
        Input input;
        input.KeyDown(c.key);
        EXPECT_EQ(HeldButtons(input), c.held);
        input.KeyUp(c.key);
        EXPECT_TRUE(HeldButtons(input).empty());
    }
}

TEST(InputBindings, TheTableCanBeChanged) {
    Engine::LogCapture capture;
    Input input;
    // Replaces the whole table. "Fly" is dropped with a warning, while the back action is accepted
    // although it is not a button, so three entries leave two bindings.
    input.SetKeyBindings({{SDLK_j, "Jump"}, {SDLK_k, "Fly"}, {SDLK_BACKSPACE, std::string(Input::BACK_ACTION)}});
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Input: key binding names no button: Fly"));
    ASSERT_EQ(input.KeyBindings().size(), 2u);

    input.KeyDown(SDLK_SPACE);
    EXPECT_FALSE(input.GetButton("Jump")) << "the old binding is gone";
    input.KeyDown(SDLK_j);
    EXPECT_TRUE(input.GetButton("Jump"));

    // Rebinding while a key is held re-reads it through the new table.
    input.SetKeyBindings({{SDLK_SPACE, "Jump"}});
    // Space went down while it had no binding and was never released. Input must therefore
    // remember raw key state, not just button state, for the new table to pick it up.
    EXPECT_TRUE(input.GetButton("Jump")) << "Space is still down";
    input.SetKeyBindings({{SDLK_q, "Jump"}});
    // Space and J are both still down, but neither is bound any more, and Q was never pressed, so
    // nothing holds Jump.
    EXPECT_FALSE(input.GetButton("Jump"));

    // The pad table is replaced as a whole too: South drives Jump by default and must stop doing
    // so here.
    input.SetPadBindings({{PadControl::North, "Jump"}});
    input.PadAdded(3);
    input.PadButton(3, PadControl::South, true);
    EXPECT_FALSE(input.GetButton("Jump"));
    input.PadButton(3, PadControl::North, true);
    EXPECT_TRUE(input.GetButton("Jump"));
}

TEST(InputBindings, KeyNamesAreSdlNames) {
    struct Case {
        const char* name;
        std::int32_t key;
    };
    // Zero is the answer for a name that matches no key, and an empty name is treated the same
    // way.
    const Case cases[] = {
        {"Space", SDLK_SPACE}, {"Escape", SDLK_ESCAPE}, {"Left", SDLK_LEFT}, {"Q", SDLK_q},
        {"Return", SDLK_RETURN}, {"Backspace", SDLK_BACKSPACE}, {"No Such Key", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Input::KeyFromName(c.name), c.key);
    }
}

TEST(InputBindings, UnknownNamesReadFalseAndWarnOnce) {
    Engine::LogCapture capture;
    Input input;
    input.KeyDown(SDLK_SPACE);
    EXPECT_FALSE(input.GetButton("jump")) << "names are exact";
    EXPECT_FALSE(input.GetButtonDown("jump"));
    // Two different queries with the same wrong name leave a single warning, so polling a misspelt
    // name every frame does not flood the log.
    EXPECT_EQ(capture.CountContaining("Input: unknown button name jump"), 1);
    // Pressing an unknown button reports failure through the return value and leaves the held Jump
    // alone.
    EXPECT_FALSE(input.PressButton("Fly"));
    EXPECT_TRUE(input.GetButton("Jump"));
}

TEST(InputFrames, EdgesLastTheWholeFrameTheyArriveIn) {
    InputWorld w;
    // The events arrive during polling, before the probe's Update, so each case below decides the
    // row with the same frame number in the expected list. Frames 4 and 9 have no events and show
    // that the up edge from the frame before is gone.
    w.host.feed = [&w](int frame) {
        Input& in = w.input;
        switch (frame) {
        case 1: in.KeyDown(SDLK_SPACE); break;
        case 2: in.KeyDown(SDLK_SPACE, true); break; // a system repeat is no new press
        case 3: in.KeyUp(SDLK_SPACE); break;
        case 5: // tapped within one frame: both edges, not held
            in.KeyDown(SDLK_SPACE);
            in.KeyUp(SDLK_SPACE);
            break;
        case 6: // up, down, up, down in one frame: still both edges, held at the end
            in.KeyDown(SDLK_SPACE);
            in.KeyUp(SDLK_SPACE);
            in.KeyDown(SDLK_SPACE);
            break;
        case 7: // a second source joins and the first leaves: no edge at all
            // Order matters here: the script press joins while Space still holds Jump, so the
            // button never has zero holders. Releasing Space first would let Jump go for a moment
            // and make edges as in frame 6.
            in.PressButton("Jump");
            in.KeyUp(SDLK_SPACE);
            break;
        case 8: in.ReleaseButton("Jump"); break;
        default: break;
        }
    };
    w.Frames(9);
    const std::vector<Seen> expected = {
        {true, true, false},  {true, false, false}, {false, false, true}, {false, false, false},
        {false, true, true},  {true, true, true},   {true, false, false}, {false, false, true},
        {false, false, false},
    };
    EXPECT_EQ(w.seen, expected);
}

TEST(InputPads, StickPastTheDeadZoneIsTheDPad) {
    struct Case {
        const char* name;
        float deadZone, x, y;
        std::vector<std::string> held;
    };
    // The edge itself counts as dead, so a direction needs a value strictly beyond the zone. With
    // a zone of 0.1, an x of 0.2 is enough to hold "dPad Right", though the same 0.2 is mere drift
    // under the default.
    const Case cases[] = {
        {"resting", Input::DEFAULT_STICK_DEAD_ZONE, 0.0f, 0.0f, {}},
        {"drift inside the dead zone", Input::DEFAULT_STICK_DEAD_ZONE, 0.2f, -0.3f, {}},
        {"exactly at the edge", Input::DEFAULT_STICK_DEAD_ZONE, Input::DEFAULT_STICK_DEAD_ZONE, 0.0f, {}},
        {"right", Input::DEFAULT_STICK_DEAD_ZONE, 0.5f, 0.0f, {"dPad Right"}},
        {"left", Input::DEFAULT_STICK_DEAD_ZONE, -1.0f, 0.1f, {"dPad Left"}},
        {"up is negative y", Input::DEFAULT_STICK_DEAD_ZONE, 0.0f, -0.8f, {"dPad Up"}},
        {"down", Input::DEFAULT_STICK_DEAD_ZONE, 0.0f, 0.9f, {"dPad Down"}},
        {"diagonal", Input::DEFAULT_STICK_DEAD_ZONE, 0.6f, 0.6f, {"dPad Right", "dPad Down"}},
        {"a smaller dead zone", 0.1f, 0.2f, 0.0f, {"dPad Right"}},
    };
    // The stick's four directions as buttons (the default table leaves its x to the analog axis).
    std::vector<Input::PadBinding> stickAsDPad = {
        {PadControl::StickLeft, "dPad Left"}, {PadControl::StickRight, "dPad Right"},
        {PadControl::StickUp, "dPad Up"},     {PadControl::StickDown, "dPad Down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        // Bindings and dead zone are set before the first stick report, so that report is already
        // judged by them. The pad must also be added first, because events from an unknown pad are
        // ignored.
        input.SetPadBindings(stickAsDPad);
        input.SetStickDeadZone(c.deadZone);
        input.PadAdded(1);
        input.PadStick(1, PadAxis::LeftX, c.x);
        input.PadStick(1, PadAxis::LeftY, c.y);
        EXPECT_EQ(HeldButtons(input), c.held);
        // Back to the middle lets go again.
        input.PadStick(1, PadAxis::LeftX, 0.0f);
        input.PadStick(1, PadAxis::LeftY, 0.0f);
        EXPECT_TRUE(HeldButtons(input).empty());
    }
}

TEST(InputPads, DefaultControlsAndTheStickShareTheDPad) {
    Input input;
    input.PadAdded(1);
    struct Case {
        const char* name;
        PadControl control;
        std::vector<std::string> held;
    };
    const Case cases[] = {
        {"A", PadControl::South, {"Jump"}},
        {"left shoulder", PadControl::LeftShoulder, {"Trick Left"}},
        {"right shoulder", PadControl::RightShoulder, {"Trick Right"}},
        {"d-pad left", PadControl::DPadLeft, {"dPad Left"}},
        {"d-pad down", PadControl::DPadDown, {"dPad Down"}},
        {"X drives nothing", PadControl::West, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.PadButton(1, c.control, true);
        EXPECT_EQ(HeldButtons(input), c.held);
        // The Input is shared by all cases, so each control is released before the next one;
        // otherwise its button would show up in the following list.
        input.PadButton(1, c.control, false);
    }
    // The stick and the d-pad both hold "dPad Up": letting go of one keeps it held.
    input.PadStick(1, PadAxis::LeftY, -0.9f);
    EXPECT_TRUE(input.GetButton("dPad Up"));
    // The d-pad takes hold before the stick returns to the middle, so "dPad Up" goes from one
    // holder to two and back to one, and only the last release drops it.
    input.PadButton(1, PadControl::DPadUp, true);
    input.PadStick(1, PadAxis::LeftY, 0.0f);
    EXPECT_TRUE(input.GetButton("dPad Up"));
    input.PadButton(1, PadControl::DPadUp, false);
    EXPECT_FALSE(input.GetButton("dPad Up"));
}

TEST(InputAxes, TheLeftStickIsAnAnalogAxisPastItsDeadZone) {
    struct Case {
        const char* name;
        float deadZone, x, y;
        float horizontal, vertical;
    };
    const float dz = Input::DEFAULT_AXIS_DEAD_ZONE;
    // The range past the dead zone is stretched to run from 0 to 1, so the axis starts smoothly
    // instead of jumping at the edge. For a zone d, the input d + (1 - d) / 2 gives ((1 - d) / 2)
    // / (1 - d) = 0.5. Vertical also flips sign, so a raw y of 0.25 with no zone reads -0.25. A
    // zone of 1 leaves no range to stretch, and the result must be 0 rather than a division by
    // zero.
    const Case cases[] = {
        {"resting", dz, 0.0f, 0.0f, 0.0f, 0.0f},
        {"drift inside the dead zone", dz, 0.1f, -0.14f, 0.0f, 0.0f},
        {"exactly at the edge is still 0", dz, dz, -dz, 0.0f, 0.0f},
        {"full right", dz, 1.0f, 0.0f, 1.0f, 0.0f},
        {"full left", dz, -1.0f, 0.0f, -1.0f, 0.0f},
        {"halfway past the edge is half", dz, dz + (1.0f - dz) / 2, 0.0f, 0.5f, 0.0f},
        {"up is positive (the stick reports y down)", dz, 0.0f, -1.0f, 0.0f, 1.0f},
        {"no dead zone passes the value", 0.0f, -0.3f, 0.25f, -0.3f, -0.25f},
        {"a dead zone of 1 is all dead", 1.0f, 1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input input;
        input.SetAxisDeadZone(c.deadZone);
        input.PadAdded(1);
        input.PadStick(1, PadAxis::LeftX, c.x);
        input.PadStick(1, PadAxis::LeftY, c.y);
        EXPECT_NEAR(input.GetAxis(Input::AXIS_HORIZONTAL), c.horizontal, 1e-6f);
        EXPECT_NEAR(input.GetAxis(Input::AXIS_VERTICAL), c.vertical, 1e-6f);
        // Steering is analog: the stick's x holds no d-pad button.
        EXPECT_FALSE(input.GetButton("dPad Left"));
        EXPECT_FALSE(input.GetButton("dPad Right"));
    }
}

TEST(InputAxes, PadsScriptsAndUnknownNames) {
    Engine::LogCapture capture;
    Input input;
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "no pad, no script";
    input.PadAdded(1);
    input.PadAdded(2);
    input.PadStick(1, PadAxis::LeftX, 0.5f);
    input.PadStick(2, PadAxis::LeftX, -1.0f);
    // Pads are compared by distance from the middle, not summed or taken in order of arrival: 1.0
    // to the left beats 0.5 to the right, and the sign is kept.
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f) << "the pad pushed furthest wins";
    input.PadRemoved(2);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), Input::ApplyDeadZone(0.5f, Input::DEFAULT_AXIS_DEAD_ZONE))
        << "a pulled pad lets go of its stick";
    input.PadAdded(2);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), Input::ApplyDeadZone(0.5f, Input::DEFAULT_AXIS_DEAD_ZONE))
        << "a pad plugged in again starts at rest";

    // The return value says whether the axis name is known; an out-of-range value is still
    // accepted and limited to -1..1.
    EXPECT_TRUE(input.SetScriptAxis("Horizontal", -3.0f));
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f) << "a script's value is clamped";
    // Zero means the script no longer pushes the axis. It does not force the axis to 0, so pad 1's
    // stick, still at 0.5, shows through again.
    EXPECT_TRUE(input.SetScriptAxis("Horizontal", 0.0f));
    EXPECT_GT(input.GetAxis("Horizontal"), 0.0f) << "letting go leaves the stick";
    EXPECT_FALSE(input.SetScriptAxis("Sideways", 1.0f));

    EXPECT_EQ(input.GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(input.GetAxis("Sideways"), 0.0f);
    // The refused SetScriptAxis call and both reads used this name, yet there is just one warning
    // in total.
    EXPECT_EQ(capture.CountContaining("Input: unknown axis name Sideways"), 1);
    // NaN makes every ordered comparison false, so it could slip through dead zone and clamp
    // checks if the report were accepted.
    input.PadStick(1, PadAxis::LeftX, std::nanf(""));
    EXPECT_TRUE(std::isfinite(input.GetAxis("Horizontal"))) << "a broken report is ignored";
}

TEST(InputPads, HotPlugBookkeeping) {
    Engine::LogCapture capture;
    InputWorld w;
    Input& input = w.input;
    input.PadAdded(10);
    input.PadAdded(10); // announced twice at start-up
    input.PadAdded(11);
    // The repeated add of pad 10 takes no second slot.
    EXPECT_EQ(input.PadCount(), 2);
    EXPECT_TRUE(input.HasPad(10));

    w.Frame();
    input.PadButton(10, PadControl::South, true);
    input.PadButton(11, PadControl::South, true);
    input.PadRemoved(10);
    EXPECT_FALSE(input.HasPad(10));
    EXPECT_TRUE(input.GetButton("Jump")) << "the other pad still holds it";
    input.PadRemoved(11);
    EXPECT_FALSE(input.GetButton("Jump")) << "a pulled pad lets go of what it held";
    // No frame has run since the presses, so the release caused by pulling the pad is still
    // visible as this frame's up edge.
    EXPECT_TRUE(input.GetButtonUp("Jump"));
    EXPECT_EQ(input.PadCount(), 0);

    input.PadButton(10, PadControl::South, true);
    EXPECT_FALSE(input.GetButton("Jump")) << "a removed pad's events are ignored";
    input.PadRemoved(99); // never added: nothing happens

    // Adds ids 100 to 100 + MAX_PADS, one more than fits. The last one is refused with a warning,
    // and it is the same id that gets in further down once pad 100 has left and it is added again.
    for (int i = 0; i < Input::MAX_PADS + 1; ++i) input.PadAdded(100 + i);
    EXPECT_EQ(input.PadCount(), Input::MAX_PADS);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Input: too many game controllers, one is ignored"));
    input.PadRemoved(100);
    input.PadAdded(100 + Input::MAX_PADS);
    EXPECT_TRUE(input.HasPad(100 + Input::MAX_PADS)) << "a freed slot takes the next pad";
}

TEST(InputBack, EscapeAndPadBackReachTheBackListeners) {
    struct Case {
        const char* name;
        std::function<void(Input&)> act;
        int expected;
    };
    // Going back happens on the press: pad Back is never released and still counts once, while B
    // and Start are released and do not count twice. A key repeat adds nothing.
    const Case cases[] = {
        {"Escape", [](Input& in) { in.KeyDown(SDLK_ESCAPE); in.KeyUp(SDLK_ESCAPE); }, 1},
        {"Escape held and repeated", [](Input& in) { in.KeyDown(SDLK_ESCAPE); in.KeyDown(SDLK_ESCAPE, true); }, 1},
        {"pad B", [](Input& in) { in.PadButton(4, PadControl::East, true); in.PadButton(4, PadControl::East, false); }, 1},
        {"pad Back", [](Input& in) { in.PadButton(4, PadControl::Back, true); }, 1},
        {"pad Start", [](Input& in) { in.PadButton(4, PadControl::Start, true); in.PadButton(4, PadControl::Start, false); }, 1},
        {"pad A is no back key", [](Input& in) { in.PadButton(4, PadControl::South, true); }, 0},
        {"from code", [](Input& in) { in.Back(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputWorld w;
        int backs = 0;
        w.ui->Events().AddBackListener([&backs] { ++backs; return true; });
        w.input.PadAdded(4);
        // The event is sent outside any frame and the count is checked straight after, so the
        // listener must be called from within the event itself, not at the next Frame.
        c.act(w.input);
        EXPECT_EQ(backs, c.expected);
    }
}

TEST(InputText, ASelectedFieldTakesTheKeyboard) {
    InputWorld w;
    Engine::GameObject* o = w.Add("Name", nullptr, {100, 100}, {600, 80});
    o->AddComponent<Engine::UiImage>();
    auto* field = o->AddComponent<Engine::UiInputField>();
    w.Frame();
    EXPECT_FALSE(w.input.WantsTextInput());

    w.ui->Events().SetSelected(o);
    EXPECT_TRUE(w.input.WantsTextInput());
    // Characters come from TextInput alone; the KeyDown of A and Space below must neither type nor
    // press a button. The text goes from "asdw" to "as" after two backspaces, Left puts the caret
    // between the two letters, and "!" lands there, giving "a!s".
    w.input.TextInput("asdw");
    w.input.KeyDown(SDLK_a);
    w.input.KeyDown(SDLK_SPACE);
    EXPECT_TRUE(HeldButtons(w.input).empty()) << "typing does not steer";
    w.input.KeyDown(SDLK_BACKSPACE);
    w.input.KeyDown(SDLK_BACKSPACE, true); // held backspace keeps deleting
    w.input.KeyDown(SDLK_LEFT);
    w.input.TextInput("!");
    EXPECT_EQ(field->Text(), "a!s");

    int backs = 0;
    w.ui->Events().AddBackListener([&backs] { ++backs; return true; });
    w.input.KeyDown(SDLK_ESCAPE);
    EXPECT_EQ(backs, 1) << "the back key still goes back";

    w.ui->Events().SetSelected(nullptr);
    EXPECT_FALSE(w.input.WantsTextInput());
    // Space went down while the field had the keyboard, so it is released first to make the next
    // KeyDown a fresh press.
    w.input.KeyUp(SDLK_SPACE);
    w.input.KeyDown(SDLK_SPACE);
    EXPECT_TRUE(w.input.GetButton("Jump"));
}

TEST(InputPointers, WindowPointsAndFingersBecomeDrawablePixels) {
    struct Case {
        const char* name;
        bool bFinger;
        float x, y;
        int windowW, windowH, drawW, drawH;
        Engine::Vec2 expected;
    };
    // Window points scale per axis by drawable size over window size: 10 * 150 / 100 = 15 and 10 *
    // 500 / 200 = 25. A window size of 0 would divide by zero, so the point passes through
    // unchanged. Finger positions are fractions of the drawable, so 1.0 * 720 = 720 and 0.25 *
    // 1280 = 320, and the window size plays no part.
    const Case cases[] = {
        {"mouse, same size", false, 100, 50, 1280, 720, 1280, 720, {100, 50}},
        {"mouse on a 2x screen", false, 100, 50, 1280, 720, 2560, 1440, {200, 100}},
        {"mouse, uneven scale", false, 10, 10, 100, 200, 150, 500, {15, 25}},
        {"mouse, window not yet sized", false, 7, 9, 0, 0, 1280, 720, {7, 9}},
        {"finger centre", true, 0.5f, 0.5f, 0, 0, 1280, 720, {640, 360}},
        {"finger corner portrait", true, 1.0f, 0.25f, 0, 0, 720, 1280, {720, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Vec2 p = c.bFinger ? Input::FingerToPixels(c.x, c.y, c.drawW, c.drawH)
                                   : Input::WindowPointToPixels(c.x, c.y, c.windowW, c.windowH, c.drawW, c.drawH);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST(InputPointers, PointersReachTheUiAndKeepTheirEdgesForTheFrame) {
    InputWorld w;
    Engine::GameObject* o = w.Add("Button", nullptr, {100, 100}, {200, 100});
    o->AddComponent<Engine::UiImage>();
    int clicks = 0;
    o->AddComponent<Engine::UiButton>()->AddClickListener([&clicks] { ++clicks; });
    w.Frame();

    // Mouse: a press and release in one frame clicks and shows both edges.
    w.input.PointerMove(Input::MOUSE_POINTER_ID, 150, 150);
    EXPECT_EQ(w.ui->Events().Hovered(Input::MOUSE_POINTER_ID), o) << "a move without a press hovers";
    w.input.PointerDown(Input::MOUSE_POINTER_ID, 150, 150);
    w.input.PointerUp(Input::MOUSE_POINTER_ID, 150, 150);
    // The click is delivered during PointerUp, without waiting for a frame.
    EXPECT_EQ(clicks, 1);
    Input::PointerState state;
    ASSERT_TRUE(w.input.FindPointer(Input::MOUSE_POINTER_ID, state));
    EXPECT_TRUE(state.bDownThisFrame && state.bUpThisFrame && !state.bDown);
    EXPECT_TRUE(w.input.AnyPointerDownThisFrame());
    w.Frame();
    // The mouse stays findable after the frame with its edges cleared, unlike a finger that has
    // exited.
    ASSERT_TRUE(w.input.FindPointer(Input::MOUSE_POINTER_ID, state));
    EXPECT_FALSE(state.bDownThisFrame || state.bUpThisFrame);
    EXPECT_FALSE(w.input.AnyPointerDownThisFrame());

    // Fingers: a lifted finger is still readable in its frame, then gone; many
    // taps over many frames never run out of slots.
    for (int finger = 0; finger < 3 * Input::MAX_POINTERS; ++finger) {
        SCOPED_TRACE(finger);
        w.input.PointerDown(finger, 150, 150);
        w.input.PointerUp(finger, 150, 150);
        // Exit only marks the finger as leaving; its state, position and edges stay readable until
        // the next Frame.
        w.input.PointerExit(finger);
        ASSERT_TRUE(w.input.FindPointer(finger, state));
        EXPECT_TRUE(state.bDownThisFrame);
        EXPECT_EQ(state.position.x, 150);
        w.Frame();
        EXPECT_FALSE(w.input.FindPointer(finger, state));
    }
    // One click from the mouse plus one from each finger tap.
    EXPECT_EQ(clicks, 1 + 3 * Input::MAX_POINTERS);

    // Two fingers at once are told apart.
    w.input.PointerDown(1, 10, 20);
    w.input.PointerDown(2, 30, 40);
    // Only finger 2 moves, so finger 1 must still be at its own y of 20.
    w.input.PointerMove(2, 35, 45);
    ASSERT_TRUE(w.input.FindPointer(1, state));
    EXPECT_EQ(state.position.y, 20);
    ASSERT_TRUE(w.input.FindPointer(2, state));
    EXPECT_TRUE(state.bDown);
    EXPECT_EQ(state.position.x, 35);
}

// Script steps for the engine: frames, game time, the life cycle, the log,
// and input fed through Engine::Input where a player's would arrive.
#include <algorithm>

#include "app/ScriptSteps.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace Frostrun {

namespace {

// The parse function of a row fills one of these argument structs and the run function of the same
// row reads it, so the struct is all that passes from the script's words to the action.
struct FrameCount { int64_t frames = 0; };
struct Seconds { double seconds = 0; };
enum class LifeCycleEvent { Suspend, Resume, Quit };
struct LogText { std::string text; };
enum class PointerAction { Tap, Down, Move, Up };
struct PointerStep {
    // The parse functions set the action from the verb before they read the point, so this default
    // is always overwritten.
    PointerAction action = PointerAction::Tap;
    float x = 0, y = 0; // canvas reference units
};
struct ButtonStep {
    bool bPress = true; // false: release
    std::string button;
};
struct KeyStep { std::int32_t key = 0; }; // an SDL keycode
struct AxisStep {
    std::string axis;
    float value = 0;
};

// The input a step feeds; null (with the failure counted) when the run has none.
Engine::Input* InputFor(ScriptContext& context) {
    // Looked up again for each step and not kept, so no step holds a pointer to an input that has
    // since gone.
    Engine::Input* input = Engine::Input::Current();
    if (!input) context.Check(false, "input steps need the game's input, and this run has none");
    return input;
}

// Reads X, then Y, then insists that the line ends; the first test that fails stops the chain and
// reports through Fail. `tap 100 200` gives x 100 and y 200, while `tap 100` fails at the second
// number. The action is left alone, so the caller has to set it.
bool ParsePoint(ScriptWords& in, PointerStep& step) {
    return (in.Number(step.x) && in.Number(step.y) && in.AtEnd()) ||
           in.Fail(std::string(in.Verb()) + " needs X and Y in canvas units");
}

// Shared by the tap row and the down/move/up row; the action in the step decides which pointer
// calls are made.
void RunPointer(ScriptContext& context, const PointerStep& step) {
    Engine::Input* input = InputFor(context);
    if (!input) return;
    // Script coordinates are the topmost canvas's reference units, as a layout names them.
    Engine::Canvas::SortActive();
    // The sort has to come first: the last entry is taken as the topmost canvas. The empty test
    // must stay ahead of back(), which is undefined on an empty vector.
    const std::vector<Engine::Canvas*>& canvases = Engine::Canvas::Active();
    if (canvases.empty()) {
        context.Check(false, "pointer steps need an active canvas, and there is none");
        return;
    }
    // Turns reference units into the units the input expects: with a scale factor of 1.5, a step
    // at 100, 200 arrives at 150, 300.
    float scale = canvases.back()->ScaleFactor();
    float x = step.x * scale, y = step.y * scale;
    auto id = Engine::Input::MOUSE_POINTER_ID;
    // Tap matches both this test and the last one, so it sends down and then up at one point
    // within a single call, with no frame between. The other actions match exactly one test each.
    if (step.action == PointerAction::Tap || step.action == PointerAction::Down) input->PointerDown(id, x, y);
    if (step.action == PointerAction::Move) input->PointerMove(id, x, y);
    if (step.action == PointerAction::Tap || step.action == PointerAction::Up) input->PointerUp(id, x, y);
}

} // namespace

// Builds the table on the first call and returns the same one afterwards, so the reference stays
// good until the program exits. Each row gives its usage forms, its help text, a parse function
// that returns false on bad words, and a run function.
const std::vector<ScriptStepRow>& InputScriptSteps() {
    static const std::vector<ScriptStepRow> rows = {
        StepRow<FrameCount>(
            {"frames N"}, "let N frames run",
            [](ScriptWords& in, FrameCount& a) {
                // The value is compared only once Number has succeeded. `frames 0` is accepted,
                // `frames -1` and `frames 5 x` are refused.
                return (in.Number(a.frames) && a.frames >= 0 && in.AtEnd()) || in.Fail("frames needs one whole number");
            },
            [](ScriptContext& c, const FrameCount& a) { c.WaitFrames(a.frames); }),
        StepRow<Seconds>(
            {"wait SECONDS"}, "let game time advance (stops while the game is paused)",
            [](ScriptWords& in, Seconds& a) {
                // Unlike the frame count this may be a fraction, such as 0.5; zero is allowed and
                // negative values are refused.
                return (in.Number(a.seconds) && a.seconds >= 0 && in.AtEnd()) ||
                       in.Fail("wait needs a number of seconds");
            },
            [](ScriptContext& c, const Seconds& a) { c.WaitSeconds(a.seconds); }),
        StepRow<LifeCycleEvent>(
            {"suspend", "resume", "quit"}, "application life-cycle events",
            [](ScriptWords& in, LifeCycleEvent& a) {
                // Quit is whatever remains after the two tests, so a further verb added to this
                // row needs its own test here or it would quit the game.
                a = in.Verb() == "suspend" ? LifeCycleEvent::Suspend
                    : in.Verb() == "resume" ? LifeCycleEvent::Resume : LifeCycleEvent::Quit;
                return in.NothingAfter();
            },
            [](ScriptContext& c, const LifeCycleEvent& a) {
                switch (a) {
                case LifeCycleEvent::Suspend: c.Runtime().Suspend(); break;
                case LifeCycleEvent::Resume: c.Runtime().Resume(); break;
                case LifeCycleEvent::Quit:
                    // Quit also ends the script, so it is the last step to have an effect; suspend
                    // and resume leave the script going.
                    c.EndScript();
                    c.Runtime().RequestQuit();
                    break;
                }
            }),
        StepRow<LogText>(
            {"expect log TEXT"}, "some log line so far contains TEXT (and errors containing it are expected)",
            [](ScriptWords& in, LogText& a) {
                // Takes the whole remainder of the line, so the text may contain spaces.
                a.text = std::string(in.Rest());
                // An empty text is found in every string, so the step would pass on any log that
                // has a line.
                if (a.text.empty()) return in.Fail("expect log needs a text");
                // Done while parsing, not when the step runs, so the excuse does not wait for the
                // step's turn.
                in.ExcuseErrorsContaining(a.text);
                return true;
            },
            [](ScriptContext& c, const LogText& a) {
                const std::vector<std::string>& lines = c.LogLines();
                // A plain, case-sensitive substring search over the lines logged up to now. It
                // does not wait for a later line, and an empty log counts as not found.
                bool bFound = std::any_of(lines.begin(), lines.end(), [&a](const std::string& line) {
                    return line.find(a.text) != std::string::npos;
                });
                c.Check(bFound, "expected a log line containing: " + a.text);
            }),
        StepRow<PointerStep>(
            {"tap X Y"},
            "the pointer goes down and up at once at X, Y (units of the topmost canvas's reference resolution, "
            "top-left origin)",
            [](ScriptWords& in, PointerStep& a) {
                a.action = PointerAction::Tap;
                return ParsePoint(in, a);
            },
            RunPointer),
        StepRow<PointerStep>(
            {"down X Y", "move X Y", "up X Y"}, "the pointer alone: press, move (hover when not pressed), release",
            [](ScriptWords& in, PointerStep& a) {
                // Up is the fallback here, reached when the verb is neither down nor move.
                a.action = in.Verb() == "down" ? PointerAction::Down
                           : in.Verb() == "move" ? PointerAction::Move : PointerAction::Up;
                return ParsePoint(in, a);
            },
            RunPointer),
        StepRow<ButtonStep>(
            {"press BUTTON", "release BUTTON"},
            "hold / let go a named button (`dPad Left`, `dPad Right`, `dPad Up`, `dPad Down`, `Jump`, `Trick Left`, "
            "`Trick Right`)",
            [](ScriptWords& in, ButtonStep& a) {
                a.bPress = in.Verb() == "press";
                // Button names such as `Trick Left` contain a space, so the rest of the line is
                // read and not a single word.
                a.button = std::string(in.Rest());
                if (a.button.empty()) return in.Fail(std::string(in.Verb()) + " needs a button name");
                // A negative index means that no such button exists, so a misspelt name fails at
                // parsing and not in the middle of a run.
                return Engine::Input::ButtonIndex(a.button) >= 0 || in.Fail("unknown button " + a.button);
            },
            [](ScriptContext& c, const ButtonStep& a) {
                Engine::Input* input = InputFor(c);
                // Only the one half is sent: a pressed button needs its own release step to let
                // go.
                if (input && a.bPress) input->PressButton(a.button);
                if (input && !a.bPress) input->ReleaseButton(a.button);
            }),
        StepRow<AxisStep>(
            {"stick NAME VALUE"},
            "hold a game controller's left-stick axis (`Horizontal`, `Vertical`) at VALUE in -1..1; 0 lets go",
            [](ScriptWords& in, AxisStep& a) {
                a.axis = std::string(in.Word());
                // The axis name is checked before the value is read, and both mistakes give the
                // same message.
                if (a.axis != Engine::Input::AXIS_HORIZONTAL && a.axis != Engine::Input::AXIS_VERTICAL)
                    return in.Fail("stick needs Horizontal or Vertical and a value");
                // Both ends of the range are allowed, and a NaN would fail the comparisons.
                return (in.Number(a.value) && a.value >= -1 && a.value <= 1 && in.AtEnd()) ||
                       in.Fail("stick needs Horizontal or Vertical and a value");
            },
            [](ScriptContext& c, const AxisStep& a) {
                if (Engine::Input* input = InputFor(c)) input->SetScriptAxis(a.axis, a.value);
            }),
        StepRow<KeyStep>(
            {"key NAME"},
            "press and release a key by its SDL name (`Space`, `Escape`, `Left`, `Q`…) through the key bindings",
            [](ScriptWords& in, KeyStep& a) {
                std::string_view name = in.Rest();
                if (name.empty()) return in.Fail("key needs a key name");
                // Key code 0 stands for an unknown name, which is why the next line tests for it.
                a.key = Engine::Input::KeyFromName(name);
                return a.key != 0 || in.Fail("unknown key " + std::string(name));
            },
            [](ScriptContext& c, const KeyStep& a) {
                if (Engine::Input* input = InputFor(c)) {
                    // Down and up follow each other in the same call, so no frame passes with the
                    // key held.
                    input->KeyDown(a.key);
                    input->KeyUp(a.key);
                }
            }),
        StepRow<NoArguments>(
            {"back"}, "the back key (Escape, a pad's B / Back / Start)",
            [](ScriptWords& in, NoArguments&) { return in.NothingAfter(); },
            [](ScriptContext& c, const NoArguments&) {
                if (Engine::Input* input = InputFor(c)) input->Back();
            }),
    };
    return rows;
}

} // namespace Frostrun

// Script steps on a run: waiting for a screen, the rider's state, held
// steering and drags on the pad, setting a counter, and the run's dump.
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/ScriptSteps.h"
#include "app/ScriptStepsEffects.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "platform/DataFolder.h"
#include "rider/Avatar.h"
#include "rider/InputMapper.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "run/SlalomTracker.h"
#include "track/InfiniteTreadmill.h"

namespace Frostrun {

namespace {

using MC = GameMetrics::MetricContainer;

// The name is kept beside the parsed state for the failure message; the default time stands when
// the script gives none.
struct StateWait {
    AppState state = AppState::NONE;
    std::string name;
    double seconds = 120;
};
enum class RiderCheck { Alive, Dead, Air, Ground };
// Keeps the script's own word next to the parsed check so that the failure message can repeat it.
struct RiderExpectation {
    RiderCheck check = RiderCheck::Alive;
    std::string word;
};
// The value stays a double until the step runs, where it is stored as an int or a float.
struct MetricSet {
    MC container = MC::MAIN;
    std::string name;
    double value = 0;
};
struct AxisHold { float value = 0; };
// Both points stay in canvas units here and are scaled only when the drag starts.
struct Drag {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int64_t frames = 1;
};
struct RunDump { std::string file; };

// Null when there is no application controller or when it has no world, so callers have to test
// the result.
GameWorld* World() { return AppMain::global ? AppMain::global->gameWorld() : nullptr; }

// The switch has no default, which lets a compiler warn about a new enumerator without a name; a
// value outside the enum falls through to the last return.
const char* GameOverStateName(GameOverStates state) {
    switch (state) {
    case GameOverStates::NONE: return "NONE";
    case GameOverStates::LIFE_OVER_STATE: return "LIFE_OVER_STATE";
    case GameOverStates::GAME_OVER_STATE: return "GAME_OVER_STATE";
    case GameOverStates::LEVELPASS_STATE: return "LEVELPASS_STATE";
    }
    return "NONE";
}

// Writes a path that starts with a slash directly, and hands any other name to the data folder.
// Returns false on any failure to open, write or close.
bool WriteDataFile(const std::string& file, const std::string& text) {
    // front() is undefined on an empty string, so the name must not be empty; the parse function
    // of `dump run` refuses an empty one.
    if (file.front() == '/') {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        bool bOk = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        // fclose stands on the left of && so that it runs even after a short write, which would
        // otherwise leave the file open. Its result counts because buffered data may fail to reach
        // the disk only at this point.
        if (out) bOk = std::fclose(out) == 0 && bOk;
        return bOk;
    }
    // With no data folder the write counts as failed and nothing is written.
    Platform::DataFolder* data = AppServices::Current().dataFolder;
    return data && data->WriteAtomic(file, text);
}

// Script coordinates are the topmost canvas's reference units, as the pointer steps use.
bool CanvasScale(float& scale) {
    // Sorting makes the last canvas the topmost. When there is none, the function returns false
    // and leaves scale as the caller set it.
    Engine::Canvas::SortActive();
    const std::vector<Engine::Canvas*>& canvases = Engine::Canvas::Active();
    if (canvases.empty()) return false;
    scale = canvases.back()->ScaleFactor();
    return true;
}

// The jump's spins so far (oldest first) and what the last landing made of its spins.
Engine::Json DumpTricks(const Avatar* rider) {
    // Without a rider the object still has the same keys, holding zeros, false, an empty sequence
    // and an empty lastLanding, so a reader need not test for missing ones.
    Engine::Json tricks = Engine::Json::object();
    Engine::Json sequence = Engine::Json::array();
    Engine::Json last = Engine::Json::object();
    if (rider) {
        const std::vector<TrickDirection> newestFirst = rider->TrickSeq().GetSequenceAsDirections();
        // The rider gives its spins newest first; walking backwards writes them oldest first, so
        // C, B, A comes out as A, B, C.
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) sequence.push_back(TRICK_DIRECTION_NAMES.Name(*it));
        const TrickLanding& landing = rider->LastTrickLanding();
        last = {{"spins", landing.mSpins},   {"clean", landing.bClean},         {"scored", landing.bScored},
                {"name", landing.mName},     {"points", landing.mPoints},       {"spinPoints", landing.mSpinPoints},
                {"extraSpins", landing.mExtraSpins}};
    }
    tricks["count"] = rider ? rider->TrickSeq().Count() : 0;
    tricks["value"] = rider ? rider->TrickSeq().FlagValue() : 0u;
    tricks["sequence"] = std::move(sequence);
    tricks["spinning"] = rider && rider->CheckStatus(AVATAR_STATE_TRICK);
    // The progress is read only during a trick; at other times the dump says 0 and not what an
    // earlier spin left behind.
    tricks["percent"] = rider && rider->CheckStatus(AVATAR_STATE_TRICK) ? rider->TrickLerp().PercentDone() : 0.0f;
    tricks["spinPoints"] = rider ? rider->SpinPoints() : 0;
    tricks["logHops"] = rider ? rider->LogCount() : 0;
    tricks["lastLanding"] = std::move(last);
    return tricks;
}

} // namespace

// Builds one JSON document from the world, the metrics store and the rider, any of which may be
// missing. Each value then falls back to a zero, a null, an empty string or the like, so the step
// can dump at any point, even with no run loaded.
std::string DumpRun(const AppMain& app) {
    Engine::Json doc = Engine::Json::object();
    const GameWorld* world = app.gameWorld();
    const GameMetrics* metrics = app.Metrics();
    const Avatar* rider = world ? world->avatar() : nullptr;
    doc["run"] = world ? GameOverStateName(world->GameOverState()) : "NONE";
    Engine::Json riderJson = Engine::Json::object();
    // Lists only the states that are set: a dead rider shows as the absence of ALIVE, and one on
    // the ground as the absence of IN_AIR.
    Engine::Json flags = Engine::Json::array();
    if (rider) {
        if (rider->CheckStatus(AVATAR_STATE_ALIVE)) flags.push_back("ALIVE");
        if (rider->CheckStatus(AVATAR_STATE_IN_AIR)) flags.push_back("IN_AIR");
        if (rider->CheckStatus(AVATAR_STATE_TRICK)) flags.push_back("TRICK");
        const Engine::Transform& t = rider->gameObject()->GetTransform();
        riderJson["x"] = t.Position().x;
        riderJson["y"] = t.Position().y;
        float yaw = t.EulerAngles().y;
        // Maps angles above 180 to negative ones, so a small turn to either side stays near zero:
        // 350 becomes -10, while 180 stays 180.
        if (yaw > 180.0f) yaw -= 360.0f;
        riderJson["yaw"] = yaw;
        riderJson["speed"] = rider->ForwardSpeed();
    } else {
        // Keeps the same keys when there is no rider; the empty flags list tells little by itself,
        // as a dead rider on the ground has none either.
        riderJson["x"] = riderJson["y"] = riderJson["yaw"] = riderJson["speed"] = 0.0;
    }
    riderJson["flags"] = std::move(flags);
    doc["rider"] = std::move(riderJson);
    // Distance, score and coins come from the WAYPOINT container, while lives and the coin bank
    // come from MAIN.
    doc["distance"] = metrics ? metrics->GetValue<float>(MC::WAYPOINT, "Distance") : 0.0f;
    doc["score"] = metrics ? metrics->GetValue<int>(MC::WAYPOINT, "Score") : 0;
    doc["coins"] = metrics ? metrics->GetValue<int>(MC::WAYPOINT, "Coins") : 0;
    doc["lives"] = metrics ? metrics->GetValue<int>(MC::MAIN, "Lives") : 0;
    doc["retries"] = world ? world->NumRetry() : 0;
    doc["finalChances"] = world ? world->NumFinalChance() : 0;
    // An empty optional, from the world or for want of one, is written as a JSON null and not as
    // an object of zeros.
    std::optional<TrackSequenceInfo> checkpoint = world ? world->CurrWaypoint() : std::nullopt;
    if (checkpoint) doc["checkpoint"] = {{"sequence", checkpoint->mSequenceIndex}, {"remaining", checkpoint->numParts}};
    else doc["checkpoint"] = nullptr;
    doc["camera"] = world ? world->ActiveCameraPreset() : "";
    doc["bank"] = metrics ? metrics->GetValue<int>(MC::MAIN, "PlayerCoinBank") : 0;
    doc["tricks"] = DumpTricks(rider);
    // The slalom under way, else the last one that ended in this run.
    Engine::Json slalom = Engine::Json::object();
    // A tracker in use supplies the streak and the gate counts; without one they come from the
    // last tally, which is all defaults when there is no world.
    const SlalomTracker* tracker = world ? world->SlalomTrackerInUse() : nullptr;
    const GameWorld::SlalomTally last = world ? world->LastSlalom() : GameWorld::SlalomTally{};
    slalom["active"] = tracker && tracker->GameState() == MiniGameState::MINIGAME_PLAYING;
    slalom["streak"] = tracker ? tracker->Streak() : last.streak;
    slalom["passed"] = tracker ? tracker->GatesPassed() : last.passed;
    slalom["missed"] = tracker ? tracker->Missed() : last.missed;
    // Taken only from a finished slalom, so it is false for as long as a tracker is in use.
    slalom["perfect"] = !tracker && last.bPerfect;
    doc["slalom"] = std::move(slalom);
    doc["effects"] = DumpEffects(world);
    doc["boosts"] = DumpBoosts(world);
    return Engine::JsonReader::Dump(doc);
}

// The same kind of table as InputScriptSteps, built on the first call and kept. Its run functions
// start from AppMain::global or the current input and report a failed check when what they need is
// absent.
const std::vector<ScriptStepRow>& RunScriptSteps() {
    static const std::vector<ScriptStepRow> rows = {
        StepRow<StateWait>(
            {"wait-state NAME [SECONDS]"},
            "run frames until the state machine is in that state; fail naming it when SECONDS (default 120) of "
            "frames at the current step pass first",
            [](ScriptWords& in, StateWait& a) {
                a.name = std::string(in.Word());
                std::optional<AppState> state = ParseAppState(a.name);
                if (!state) return in.Fail(a.name.empty() ? "wait-state needs a state name" : "unknown state " + a.name);
                a.state = *state;
                // The seconds are optional, but whatever follows the state must be one number
                // above zero. `wait-state NAME` keeps 120, `wait-state NAME 5` waits up to 5, and
                // `wait-state NAME 0` or a stray third word is refused.
                if (!in.AtEnd() && (!in.Number(a.seconds) || a.seconds <= 0 || !in.AtEnd()))
                    return in.Fail("wait-state takes a number of seconds above 0 after the state");
                return true;
            },
            [](ScriptContext& c, const StateWait& a) {
                const AppState wanted = a.state;
                // Captures the state by value, since the test is called again after this function
                // has returned, and reads the global each time because the controller may come or
                // go in between.
                auto reached = [wanted] { return AppMain::global && AppMain::global->GetCurrentUIState() == wanted; };
                // When the state is already current the step passes at once, without starting a
                // wait.
                if (reached()) return c.Check(true, {});
                // The failure callback holds its own copy of the arguments because it runs later.
                // It names the state the game is in at that moment; the time is cut to whole
                // seconds, so a limit of 2.5 is reported as 2.
                c.WaitUntil(reached, a.seconds, [a](ScriptContext& c) {
                    const std::string now = AppMain::global ? std::string(EnumName(AppMain::global->GetCurrentUIState())) : "(no controller)";
                    c.Check(false, "wait-state " + a.name + ": not reached in " + std::to_string(static_cast<int>(a.seconds)) +
                                       " s (still in " + now + ")");
                });
            }),
        StepRow<RiderExpectation>(
            {"expect rider alive|dead|air|ground"}, "the rider is alive, dead, in the air or on the ground",
            [](ScriptWords& in, RiderExpectation& a) {
                a.word = std::string(in.Word());
                if (a.word == "alive") a.check = RiderCheck::Alive;
                else if (a.word == "dead") a.check = RiderCheck::Dead;
                else if (a.word == "air") a.check = RiderCheck::Air;
                else if (a.word == "ground") a.check = RiderCheck::Ground;
                else return in.Fail("expect rider needs alive, dead, air or ground");
                // The word is already known to be good here; this refuses anything written after
                // it.
                return in.NothingAfter();
            },
            [](ScriptContext& c, const RiderExpectation& a) {
                GameWorld* world = World();
                const Avatar* rider = world ? world->avatar() : nullptr;
                if (!rider) return c.Check(false, "expect rider: the scene has no rider");
                const bool bAlive = rider->CheckStatus(AVATAR_STATE_ALIVE);
                const bool bAir = rider->CheckStatus(AVATAR_STATE_IN_AIR);
                bool bOk = false;
                // Each check looks at a single flag: Air and Ground ignore whether the rider is
                // alive, so a dead rider who is not in the air satisfies `ground`.
                switch (a.check) {
                case RiderCheck::Alive: bOk = bAlive; break;
                case RiderCheck::Dead: bOk = !bAlive; break;
                case RiderCheck::Air: bOk = bAir; break;
                case RiderCheck::Ground: bOk = !bAir; break;
                }
                // Death takes precedence in the message, so a dead rider is reported as dead
                // whether in the air or not.
                const std::string actual = !bAlive ? "dead" : bAir ? "alive, in the air" : "alive, on the ground";
                c.Check(bOk, "expected rider " + a.word + ", got " + actual);
            }),
        StepRow<MetricSet>(
            {"set metric MAIN|WAYPOINT NAME VALUE"},
            "set a counter of the metrics store, as the debug screen would (a whole VALUE is stored as a whole number)",
            [](ScriptWords& in, MetricSet& a) {
                std::string_view container = in.Word();
                // With all other words refused here, the choice on the next line can treat
                // anything but MAIN as WAYPOINT.
                if (container != "MAIN" && container != "WAYPOINT") return in.Fail("set metric needs MAIN or WAYPOINT");
                a.container = container == "MAIN" ? MC::MAIN : MC::WAYPOINT;
                a.name = std::string(in.Word());
                // The finite test keeps infinities and NaN out of the store and out of the
                // conversion to int when the step runs.
                return (!a.name.empty() && in.Number(a.value) && in.AtEnd() && std::isfinite(a.value)) ||
                       in.Fail("set metric needs a container, a name and a number");
            },
            [](ScriptContext& c, const MetricSet& a) {
                GameMetrics* metrics = AppMain::global ? AppMain::global->Metrics() : nullptr;
                if (!metrics) return c.Check(false, "set metric: the game has no metrics store");
                // The limit of 2.0e9 lies below the largest 32-bit int, 2147483647, beyond which
                // the cast would be undefined. So 3 is stored as the int 3, while 2.5 and
                // 3000000000 are stored as floats.
                if (a.value == std::floor(a.value) && std::fabs(a.value) < 2.0e9) {
                    metrics->SetValue<int>(a.container, a.name, static_cast<int>(a.value));
                } else {
                    metrics->SetValue<float>(a.container, a.name, static_cast<float>(a.value));
                }
            }),
        StepRow<AxisHold>(
            {"axis VALUE"}, "hold the analog steering at VALUE (-1..1, positive steers right) until changed; `axis 0` lets go",
            [](ScriptWords& in, AxisHold& a) {
                return (in.Number(a.value) && in.AtEnd() && a.value >= -1.0f && a.value <= 1.0f) ||
                       in.Fail("axis needs one number from -1 to 1");
            },
            [](ScriptContext& c, const AxisHold& a) {
                InputMapper* mapper = AppMain::global ? AppMain::global->InputMapping() : nullptr;
                if (!mapper) return c.Check(false, "axis: the game has no input mapper");
                // Zero lets go of the axis instead of holding it at the centre, so a held value
                // lasts until another `axis` step replaces or releases it.
                if (a.value == 0.0f) mapper->ReleaseHeldAxis(InputMapper::Control::Steering);
                else mapper->HoldAxis(InputMapper::Control::Steering, a.value);
            }),
        StepRow<Drag>(
            {"drag X0 Y0 X1 Y1 FRAMES"},
            "press the pointer at X0 Y0, move it in a straight line to X1 Y1 over FRAMES frames, and release it there",
            [](ScriptWords& in, Drag& a) {
                // At least one frame is required because the count is the divisor when the drag
                // works out its position.
                return (in.Number(a.x0) && in.Number(a.y0) && in.Number(a.x1) && in.Number(a.y1) && in.Number(a.frames) &&
                        a.frames >= 1 && in.AtEnd()) ||
                       in.Fail("drag needs two points and a whole number of frames, 1 or more");
            },
            [](ScriptContext& c, const Drag& a) {
                Engine::Input* input = Engine::Input::Current();
                float scale = 1.0f;
                if (!input) return c.Check(false, "drag: the game has no input");
                // The scale is fetched once, before the press, and used for the whole drag, so the
                // path stays straight even if the topmost canvas changes on the way.
                if (!CanvasScale(scale)) return c.Check(false, "pointer steps need an active canvas, and there is none");
                const auto id = Engine::Input::MOUSE_POINTER_ID;
                input->PointerDown(id, a.x0 * scale, a.y0 * scale);
                // The count is shared through a pointer because the condition below is a const
                // call that cannot change its own captures, and copies of it must go on with the
                // same count.
                auto frame = std::make_shared<int64_t>(0);
                // The condition does the work as well as the test: each call moves the pointer one
                // step and it returns true after the release. The time limit is huge and there is
                // no failure callback, so the drag ends by its own count.
                c.WaitUntil(
                    [a, scale, frame, id] {
                        Engine::Input* in = Engine::Input::Current();
                        // If the input has gone in the meantime, the wait ends here with no
                        // further pointer calls.
                        if (!in) return true;
                        // Counting starts at 1, so the first move already leaves the start point.
                        // From 0 to 100 over 4 frames at scale 1, x goes through 25, 50, 75 and
                        // 100.
                        const int64_t n = ++*frame;
                        const float t = static_cast<float>(n) / static_cast<float>(a.frames);
                        const float x = (a.x0 + (a.x1 - a.x0) * t) * scale, y = (a.y0 + (a.y1 - a.y0) * t) * scale;
                        in->PointerMove(id, x, y);
                        if (n < a.frames) return false;
                        // Reached when n equals the frame count, where t is exactly 1, so the
                        // release comes right after the last move and at the same point.
                        in->PointerUp(id, x, y);
                        return true;
                    },
                    1.0e9, {});
            }),
        StepRow<RunDump>(
            {"dump run FILE"},
            "write the run as JSON: `run` (the game-over state), `rider` (`flags`, `x`, `y`, `yaw`, `speed`), "
            "`distance`, `score`, `coins`, `lives`, `retries`, `finalChances`, `checkpoint` (`sequence`, `remaining`, "
            "or null), `camera` (the preset), `bank` (the coins banked), `tricks` (`sequence` of the jump's spins "
            "oldest first, `count`, `value`, `spinning`, `percent`, `spinPoints`, `logHops`, `lastLanding` with `spins`, "
            "`clean`, `scored`, `name`, `points`, `spinPoints`, `extraSpins`), `slalom` (`active`, `streak`, "
            "`passed`, `missed` and `perfect` of the slalom under way, else of the last one ended), `effects` (each "
            "active status effect's `type`, `seconds` left, -1 for the whole run, and `value`) and `boosts` (`held` "
            "for the next run and those of this `run`, each `name` and `value`); a relative FILE is inside the data "
            "folder",
            [](ScriptWords& in, RunDump& a) {
                // The rest of the line is the name, so it may contain spaces; an empty one is
                // refused because WriteDataFile looks at its first character.
                a.file = std::string(in.Rest());
                return !a.file.empty() || in.Fail("dump run needs a file");
            },
            [](ScriptContext& c, const RunDump& a) {
                if (!AppMain::global) return c.Check(false, "dump run: the game has no application controller");
                // A line break is added after the JSON so that the file ends with a full line. A
                // failed write fails the step and names the file.
                c.Check(WriteDataFile(a.file, DumpRun(*AppMain::global) + "\n"), "dump run: cannot write " + a.file);
            }),
    };
    return rows;
}

} // namespace Frostrun

// The automation script's steps as one table of rows, kept by domain in
// ScriptStepsInput.cpp, ScriptStepsUi.cpp and ScriptStepsGame.cpp. A row names
// its forms and effect (the README table and --help-script are printed from
// them), reads a line into the step's own arguments and runs it. Adding a step
// is adding a row; ScriptRunner finds it by its verb.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/ScriptRunner.h"

namespace Engine { class Runtime; }

namespace Frostrun {

// ---- reading a line ----

// The whole text as a number: integers whole, floating point finite.
template <typename T>
bool ReadNumber(std::string_view text, T& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(value);
    return true;
}

// Without the spaces, tabs and carriage returns around it.
std::string_view TrimBlanks(std::string_view text);

// "\n" (and "\r") in an expected text stands for a line break.
std::string UnescapeLineBreaks(std::string_view text);

// What follows a step's verb on its line, read word by word.
class ScriptWords {
public:
    ScriptWords(std::string_view verb, std::string_view rest);

    std::string_view Verb() const { return mVerb; } // the form this line matched: "down", "expect file"
    bool AtEnd() const { return mRest.empty(); }
    std::string_view Word();                         // the next word; empty at the end
    std::string_view Rest();                         // everything left, trimmed; the line is then at its end
    template <typename T>
    bool Number(T& value) { return ReadNumber(Word(), value); }

    // Always false, so a parse can end `return bOk || words.Fail(why);`.
    bool Fail(std::string why);
    // True at the end of the line, else fails with "VERB takes nothing after it".
    bool NothingAfter();
    // Errors logged during the run that contain `text` do not fail it.
    void ExcuseErrorsContaining(std::string text) { mExcused = std::move(text); }

    const std::string& Why() const { return mWhy; }
    const std::string& Excused() const { return mExcused; }

private:
    std::string_view mVerb;
    std::string_view mRest; // trimmed
    std::string mWhy;       // empty until Fail
    std::string mExcused;   // empty: the step excuses no error
};

// ---- running a step ----

// What a running step reaches besides the game's globals: the frame it runs
// in, and the runner's checks, waits and log.
class ScriptContext {
public:
    ScriptContext(ScriptRunner& runner, Engine::Runtime& runtime, int line)
        : mRunner(runner), mRuntime(runtime), mLine(line) {}

    Engine::Runtime& Runtime() const { return mRuntime; }
    // Counts a pass, or prints and keeps "script:LINE: detail" as a failure.
    void Check(bool bOk, const std::string& detail);
    void WaitFrames(int64_t frames);
    void WaitSeconds(double seconds); // game seconds: they stop while the game is paused
    void EndScript();                 // no later step runs
    // Tries condition now and then once a frame; when seconds of frames pass
    // without it holding, onTimeout runs and the script goes on.
    void WaitUntil(std::function<bool()> condition, double seconds, std::function<void(ScriptContext&)> onTimeout);
    const std::vector<std::string>& LogLines() const; // every line logged since the script began
    const ScriptRunner::ScreenshotHook& Screenshots() const; // empty: this run cannot take screenshots

private:
    ScriptRunner& mRunner;
    Engine::Runtime& mRuntime;
    int mLine;
};

// ---- the table ----

struct ScriptStepRow {
    // How a line reads, one form per verb ("down X Y"): the leading lower-case
    // words are the verb, the capitals what the script fills in.
    std::vector<std::string_view> forms;
    std::string_view effect; // what it does, as the README says it
    // Reads the words after the verb into step.run; false with words.Why() set.
    std::function<bool(ScriptWords& words, ScriptRunner::Step& step)> build;
};

// For steps that take nothing after the verb.
struct NoArguments {};

// A row whose step keeps its own arguments: `parse` fills an Args from the
// line once, `run` acts on it when the step's turn comes.
template <typename Args>
ScriptStepRow StepRow(std::vector<std::string_view> forms, std::string_view effect,
                      bool (*parse)(ScriptWords& words, Args& args),
                      void (*run)(ScriptContext& context, const Args& args)) {
    return {std::move(forms), effect, [parse, run](ScriptWords& words, ScriptRunner::Step& step) {
                Args args{};
                if (!parse(words, args)) return false;
                step.run = [args = std::move(args), run](ScriptContext& context) { run(context, args); };
                return true;
            }};
}

// The verb of a form: its leading lower-case words ("expect metric").
std::string_view VerbOf(std::string_view form);

// Frames, game time, the life cycle, the log, and input through Engine::Input.
const std::vector<ScriptStepRow>& InputScriptSteps();
// The scene's UI objects by path: clicks, screenshots, active and label checks.
const std::vector<ScriptStepRow>& UiScriptSteps();
// The game: screen commands, tuning, state, preferences, texts, files, metrics.
const std::vector<ScriptStepRow>& GameScriptSteps();
// A run: waiting for a screen, the rider, held steering and drags, and the run's dump.
const std::vector<ScriptStepRow>& RunScriptSteps();
// The run's screens: showing them, filling the level-complete screen, the HUD's pop-ups.
const std::vector<ScriptStepRow>& ScreenScriptSteps();
// The simulated advert service and the connection switch.
const std::vector<ScriptStepRow>& AdvertScriptSteps();
// The outside services: the telemetry's events.
const std::vector<ScriptStepRow>& ServiceScriptSteps();
// The run's status effects: checking and starting them.
const std::vector<ScriptStepRow>& EffectScriptSteps();

} // namespace Frostrun

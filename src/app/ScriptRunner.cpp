/*
 * Turns script text into a list of steps and plays it against the running game. Parse finds the
 * table row whose verb opens each line and lets that row build the step's closure; Tick then runs
 * those closures in order, each through a ScriptContext that writes waits and check results back
 * into the runner. A step that waits sets mbWaiting, which stops the step loop until a later Tick
 * sees the wait end. A log sink collects lines from construction to destruction, and Finish weighs
 * the collected errors and failed checks into the exit status.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "app/AppMain.h"
#include "app/LoadScene.h"
#include "app/ScriptSteps.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace Frostrun {

namespace {

// The domains in the order the step table lists them.
std::array<const std::vector<ScriptStepRow>*, 8> Domains() {
    // The array's size must match the list: a larger count would leave null pointers, which
    // FindRow and StepTable would dereference.
    return {&InputScriptSteps(),  &UiScriptSteps(),     &GameScriptSteps(),    &RunScriptSteps(),
            &ScreenScriptSteps(), &AdvertScriptSteps(), &ServiceScriptSteps(), &EffectScriptSteps()};
}

// How many words of `verb` open `line` (0 when they do not all match); `rest`
// is what follows them.
size_t MatchVerb(std::string_view line, std::string_view verb, std::string_view& rest) {
    // Compares whole words, so a verb "wait" does not open "waits 3". For the verb "expect log"
    // and the line "expect log  foo", two rounds match, the result is 2 and `rest` keeps the
    // blanks before "foo". A line that runs out of words early fails the next comparison and gives
    // 0, with `rest` left untouched.
    size_t words = 0;
    while (!verb.empty()) {
        size_t verbEnd = verb.find(' ');
        std::string_view want = verb.substr(0, verbEnd);
        verb = verbEnd == std::string_view::npos ? std::string_view{} : verb.substr(verbEnd + 1);
        line = TrimBlanks(line);
        size_t lineEnd = line.find_first_of(" \t");
        if (line.substr(0, lineEnd) != want) return 0;
        line = lineEnd == std::string_view::npos ? std::string_view{} : line.substr(lineEnd);
        ++words;
    }
    rest = line;
    return words;
}

// The longest verb that opens the line, with its row.
const ScriptStepRow* FindRow(std::string_view line, std::string_view& verb, std::string_view& rest) {
    const ScriptStepRow* found = nullptr;
    size_t bestWords = 0;
    for (const std::vector<ScriptStepRow>* domain : Domains())
        for (const ScriptStepRow& row : *domain)
            for (std::string_view form : row.forms) {
                std::string_view candidate = VerbOf(form), after;
                size_t words = MatchVerb(line, candidate, after);
                // Strictly greater, so on a tie the row listed first wins. If both "expect" and
                // "expect log" open a line, the two-word verb is taken whatever their order. When
                // nothing matches, `verb` and `rest` are not set.
                if (words > bestWords) {
                    bestWords = words;
                    found = &row;
                    verb = candidate;
                    rest = after;
                }
            }
    return found;
}

// A line no verb opens. The two families keep the words scripts and tests know.
std::string UnknownStep(std::string_view line) {
    std::string_view first = line.substr(0, line.find_first_of(" \t"));
    if (first == "expect") return "unknown expectation";
    if (first == "tuning") return "unknown tuning step";
    return "unknown step";
}

} // namespace

// ---- parsing ----

bool ScriptRunner::Parse(std::string_view text, std::vector<Step>& steps, std::string& error) {
    // On failure `steps` still holds the steps built before the bad line, so the result must be
    // checked before using them. Empty text is valid and gives no steps.
    steps.clear();
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // A # starts a comment only when nothing but blanks stands before it; later in a line it
        // stays part of the step's arguments.
        if (size_t hash = line.find('#'); hash != std::string_view::npos && TrimBlanks(line.substr(0, hash)).empty())
            line = {};
        line = TrimBlanks(line);
        if (line.empty()) {
            if (text.empty()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = "script:" + std::to_string(lineNo) + ": " + why + ": " + std::string(line);
            return false;
        };
        std::string_view verb, rest;
        const ScriptStepRow* row = FindRow(line, verb, rest);
        if (!row) return fail(UnknownStep(line));
        ScriptWords words(verb, rest);
        Step step;
        step.line = lineNo;
        if (!row->build(words, step)) return fail(words.Why());
        // Read after build, which has worked through the words by then.
        step.excusedErrors = words.Excused();
        steps.push_back(std::move(step));
    }
    return true;
}

std::string ScriptRunner::StepTable(bool bMarkdown) {
    std::vector<std::pair<std::string, std::string_view>> lines; // forms, effect
    for (const std::vector<ScriptStepRow>* domain : Domains())
        for (const ScriptStepRow& row : *domain) {
            std::string forms;
            for (std::string_view form : row.forms) {
                if (!forms.empty()) forms += ", ";
                if (!bMarkdown) {
                    forms += form;
                    continue;
                }
                forms += '`';
                for (char c : form) forms += c == '|' ? std::string("\\|") : std::string(1, c); // a cell's bar
                forms += '`';
            }
            lines.emplace_back(std::move(forms), row.effect);
        }
    std::string out;
    if (bMarkdown) {
        out = "| step | effect |\n|---|---|\n";
        for (const auto& [forms, effect] : lines) out += "| " + forms + " | " + std::string(effect) + " |\n";
        return out;
    }
    // The effects line up two blanks after the longest forms text: at a width of 20, a
    // 12-character entry is followed by 10 blanks.
    size_t width = 0;
    for (const auto& line : lines) width = std::max(width, line.first.size());
    out = "Script steps, one per line; # starts a comment:\n";
    for (const auto& [forms, effect] : lines)
        out += "  " + forms + std::string(width - forms.size() + 2, ' ') + std::string(effect) + "\n";
    return out;
}

// ---- running ----

ScriptRunner::ScriptRunner(std::vector<Step> steps) : mSteps(std::move(steps)) {
    // An error line is stored in both lists: the full log for steps to look at, and the errors for
    // Finish.
    mSinkHandle = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
        // The script's copy of the log is automation, not the game: --stats leaves it out.
        Engine::AllocationCounter::Ignored ignored;
        mLogLines.emplace_back(text);
        if (level == Engine::LogLevel::Error) mErrorLines.emplace_back(text);
    });
}

// The sink writes into this object's lists, so it is removed here, before the members are
// destroyed.
ScriptRunner::~ScriptRunner() { Engine::Log::RemoveSink(mSinkHandle); }

// Works in a fixed order: the start gate, then the pending wait, then as many steps as will run,
// and last the request to quit. A wait that ends lets the next steps run in the same call.
void ScriptRunner::Tick(Engine::Runtime& runtime) {
    // Steps begin once the scene has run its first frame (every Start done),
    // as a player's first touch would.
    if (!mbStarted) {
        // The boot scene loads the game over several frames: wait for its
        // controller. A scene with neither (the gallery) starts on its second
        // frame. Either way one whole frame runs first, so every Start is done.
        ++mFramesBeforeStart;
        bool bBooting = false;
        for (Engine::GameObject* root : runtime.GetScene().Roots())
            bBooting = bBooting || (!root->IsDestroyed() && root->GetComponent<LoadScene>());
        bool bReady = AppMain::global ? AppMain::global->IsInitialised() : !bBooting;
        // Keeps a boot that never finishes from hanging the script: the gate opens on call 601,
        // and the first step runs on call 602 because of the extra frame below.
        if (mFramesBeforeStart > BOOT_FRAME_LIMIT) bReady = true;
        if (!bReady) return;
        if (!mbControllerSeen) {
            mbControllerSeen = true;
            return;
        }
        mbStarted = true;
    }
    if (mbWaiting) {
        // The kinds of wait are told apart by what is set: a condition first, then a frame count,
        // otherwise the clock.
        if (mWaitCondition) {
            if (!mWaitCondition()) {
                // The budget shrinks by unscaled frame time, so the timeout still comes when game
                // time is slowed or paused. The condition is tried before this, so one that holds
                // on the last frame still counts as met.
                mWaitBudget -= Engine::Time::UnscaledDeltaTime();
                if (mWaitBudget > 0) return;
                ScriptContext context(*this, runtime, mWaitLine);
                if (mWaitTimeout) mWaitTimeout(context);
            }
            // Cleared because the condition is looked at first; left in place, it would capture
            // the next frame or time wait.
            mWaitCondition = {};
            mWaitTimeout = {};
        } else if (mFramesLeft > 0) {
            // A wait of 1 resumes on the next call and a wait of 3 on the third one.
            if (--mFramesLeft > 0) return;
        } else if (Engine::Time::Time() + 1e-9 < mWaitUntil) {
            // The small margin in the test keeps rounding in the summed clock from costing an
            // extra frame.
            return;
        }
        mbWaiting = false;
    }
    while (mNext < mSteps.size() && !mbWaiting) {
        // The index moves on before the step runs, so a wait resumes at the following step and
        // EndScript can set the index from inside a step.
        const Step& step = mSteps[mNext++];
        ScriptContext context(*this, runtime, step.line);
        step.run(context);
    }
    // A wait in the last step is served in full before quitting, because Finished also requires
    // that nothing is pending.
    if (Finished()) runtime.RequestQuit();
}

// A failed check is counted and printed at once, but does not stop the script; the following steps
// still run.
void ScriptRunner::Check(int line, bool bOk, const std::string& detail) {
    if (bOk) {
        ++mPassed;
        return;
    }
    ++mFailed;
    std::string text = "script:" + std::to_string(line) + ": " + detail;
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    mFailures.push_back(std::move(text));
}

// Excuses match by substring and cover any number of errors. They are taken from the whole script,
// including steps that did not run. Errors that are not excused are left out of the failed count,
// so the summary can read "0 failed" while the exit status is 1.
int ScriptRunner::Finish() {
    int unexpected = 0;
    for (const std::string& error : mErrorLines) {
        bool bExpected = std::any_of(mSteps.begin(), mSteps.end(), [&error](const Step& step) {
            return !step.excusedErrors.empty() && error.find(step.excusedErrors) != std::string::npos;
        });
        if (!bExpected) {
            ++unexpected;
            std::printf("script: unexpected error: %s\n", error.c_str());
        }
    }
    std::printf("script: %d passed, %d failed\n", mPassed, mFailed);
    std::fflush(stdout);
    return (mFailed == 0 && unexpected == 0) ? 0 : 1;
}

// ---- the steps' view of the runner ----

void ScriptContext::Check(bool bOk, const std::string& detail) { mRunner.Check(mLine, bOk, detail); }

void ScriptContext::WaitFrames(int64_t frames) {
    // Zero or a negative count is no wait at all: the next step runs in the same frame.
    if (frames <= 0) return;
    mRunner.mbWaiting = true;
    mRunner.mFramesLeft = frames;
}

void ScriptContext::WaitSeconds(double seconds) {
    mRunner.mbWaiting = true;
    // Tick looks at the frame count before the clock, so it has to be zero for the time to be
    // used. Even a wait of 0 seconds lasts until the next Tick.
    mRunner.mFramesLeft = 0;
    mRunner.mWaitUntil = Engine::Time::Time() + seconds;
}

void ScriptContext::WaitUntil(std::function<bool()> condition, double seconds,
                              std::function<void(ScriptContext&)> onTimeout) {
    // A condition that already holds costs no frame. It must not be an empty function, since it is
    // called here; the timeout may be empty, as Tick tests it first.
    if (condition()) return;
    mRunner.mWaitLine = mLine;
    mRunner.mbWaiting = true;
    mRunner.mFramesLeft = 0;
    mRunner.mWaitCondition = std::move(condition);
    mRunner.mWaitTimeout = std::move(onTimeout);
    mRunner.mWaitBudget = seconds;
}

// Skips the remaining steps by moving the index to the end, so their checks are counted neither as
// passed nor as failed.
void ScriptContext::EndScript() { mRunner.mNext = mRunner.mSteps.size(); }

const std::vector<std::string>& ScriptContext::LogLines() const { return mRunner.mLogLines; }

const ScriptRunner::ScreenshotHook& ScriptContext::Screenshots() const { return mRunner.mScreenshotHook; }

} // namespace Frostrun

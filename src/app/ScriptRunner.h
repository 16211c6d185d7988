// Automation scripts for tests and tools: one step per line, run at the start
// of frames (where input would arrive). The steps themselves are rows of the
// table in ScriptSteps.h; the runner reads lines, waits for the game before the
// first step, keeps the waits and the pass/fail count, and decides the exit
// status. A script is parsed whole before it runs, so a bad line is reported
// with its number before anything happens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Engine { class Runtime; }

namespace Frostrun {

class ScriptContext;

class ScriptRunner {
public:
    struct Step {
        int line = 0;
        std::function<void(ScriptContext&)> run; // the step with its arguments, built by its row
        std::string excusedErrors;               // errors containing it do not fail the run; empty: none
    };
    // Saves the next drawn frame to a PNG at an absolute path; false when it cannot.
    using ScreenshotHook = std::function<bool(const std::string& path)>;

    // Returns false with "script:LINE: reason: LINE" in `error` on the first bad line.
    static bool Parse(std::string_view text, std::vector<Step>& steps, std::string& error);
    // Every step with what it does, from the step table: aligned plain text, or
    // the markdown table the README shows.
    static std::string StepTable(bool bMarkdown);

    explicit ScriptRunner(std::vector<Step> steps);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Runs steps until one has to wait. Call once per frame before the updates.
    void Tick(Engine::Runtime& runtime);
    bool Finished() const { return mNext >= mSteps.size() && !mbWaiting; }

    // Checks the errors logged during the run against the script's "expect log"
    // texts, prints the summary line and returns the exit status (0 = all passed).
    int Finish();

    // The `screenshot FILE` step calls it; unset, the step fails.
    void SetScreenshotHook(ScreenshotHook hook) { mScreenshotHook = std::move(hook); }

    int Passed() const { return mPassed; }
    int Failed() const { return mFailed; }
    const std::vector<std::string>& FailureLines() const { return mFailures; }

private:
    friend class ScriptContext; // the steps' view of the bookkeeping below

    void Check(int line, bool bOk, const std::string& detail);

    std::vector<Step> mSteps;
    size_t mNext = 0;
    static constexpr int BOOT_FRAME_LIMIT = 600; // frames to wait for a controller before running anyway
    bool mbStarted = false;
    int mFramesBeforeStart = 0;
    bool mbControllerSeen = false;
    bool mbWaiting = false;
    int64_t mFramesLeft = 0;
    double mWaitUntil = 0; // game seconds
    // A wait on a condition, tried once per frame until it holds or the budget
    // of frame time runs out (then the timeout runs).
    std::function<bool()> mWaitCondition;
    std::function<void(ScriptContext&)> mWaitTimeout;
    double mWaitBudget = 0; // seconds of frames
    int mWaitLine = 0;      // the waiting step's line, for its timeout's report
    int mPassed = 0;
    int mFailed = 0;
    std::vector<std::string> mFailures;
    std::vector<std::string> mLogLines;   // every line logged while the script runs
    std::vector<std::string> mErrorLines; // the error lines among them
    int mSinkHandle = 0;

    ScreenshotHook mScreenshotHook; // empty: screenshot steps fail
};

} // namespace Frostrun

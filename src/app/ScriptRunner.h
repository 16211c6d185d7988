// Automation scripts for tests and tools: one step per line, run at the start
// of frames (where input would arrive). Steps wait (frames, game seconds),
// drive the game (commands, suspend/resume, tuning edits; pointer, buttons,
// keys and back through Engine::Input; clicks) and check it (expect …). A
// script is parsed whole before it runs, so a bad line is reported with its
// number before anything happens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace Engine { class Runtime; }

namespace Frostrun {

class ScriptRunner {
public:
    enum class Kind {
        Frames, Wait, Command, Suspend, Resume, Quit,
        ExpectState, ExpectPref, ExpectLog, ExpectText, ExpectFile, ExpectNoFile,
        ExpectMetric, ExpectHighScore,
        TuningSet, TuningSave, TuningLoad,
        Tap, PointerDown, PointerMove, PointerUp, Press, Release, Key, Back, Click, Screenshot,
        ExpectActive, ExpectLabel
    };

    struct Step {
        int line = 0;
        Kind kind = Kind::Frames;
        std::string name;   // state, command, pref key, text key, tuning name, log text
        std::string value;  // expected value
        double number = 0;  // seconds, tuning value
        int64_t count = 0;  // frames; the keycode of a key step
        int world = 0, level = 0;
        float x = 0, y = 0; // pointer steps: canvas reference units
    };
    // Saves the next drawn frame to a PNG at an absolute path; false when it cannot.
    using ScreenshotHook = std::function<bool(const std::string& path)>;

    // Returns false with "script:LINE: reason" in `error` on the first bad line.
    static bool Parse(std::string_view text, std::vector<Step>& steps, std::string& error);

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
    void Run(const Step& step, Engine::Runtime& runtime);
    void Check(const Step& step, bool bOk, const std::string& detail);
    void RunInput(const Step& step);
    void RunUi(const Step& step, Engine::Runtime& runtime);

    std::vector<Step> mSteps;
    size_t mNext = 0;
    static constexpr int BOOT_FRAME_LIMIT = 600; // frames to wait for a controller before running anyway
    bool mbStarted = false;
    int mFramesBeforeStart = 0;
    bool mbControllerSeen = false;
    bool mbWaiting = false;
    int64_t mFramesLeft = 0;
    double mWaitUntil = 0; // game seconds
    int mPassed = 0;
    int mFailed = 0;
    std::vector<std::string> mFailures;
    std::vector<std::string> mLogLines;   // every line logged while the script runs
    std::vector<std::string> mErrorLines; // the error lines among them
    int mSinkHandle = 0;

    ScreenshotHook mScreenshotHook; // empty: screenshot steps fail
};

} // namespace Frostrun

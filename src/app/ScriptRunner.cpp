#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/LoadScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "app/TuningManager.h"
#include "run/GameMetrics.h"
#include "run/HighScoreManager.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "engine/time/Time.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"
#include "toolbox/LocalizationDatabase.h"

namespace Frostrun {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the first word; `rest` is the trimmed remainder.
std::string_view Word(std::string_view& rest) {
    rest = Trim(rest);
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
    return word;
}

template <typename T>
bool Number(std::string_view text, T& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "\n" in an expected text stands for a line break.
std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == 'r')) {
            out.push_back(text[i + 1] == 'n' ? '\n' : '\r');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The object at a scene path, inactive ones included (a click must say which
// it was); an active match wins over an inactive one of the same path.
Engine::GameObject* FindAtPath(const Engine::Scene& scene, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Engine::GameObject* inactive = nullptr;
    for (Engine::GameObject* root : scene.Roots()) {
        if (root->IsDestroyed() || root->Name() != first) continue;
        Engine::GameObject* found = root->FindChild(rest);
        if (found && found->ActiveInHierarchy()) return found;
        if (found && !inactive) inactive = found;
    }
    return inactive;
}

// The text a player reads on an object: its own UiText, else the first one below it.
const Engine::UiText* LabelOf(const Engine::GameObject& object) {
    if (const auto* text = object.GetComponent<Engine::UiText>()) return text;
    return object.GetComponentInChildren<Engine::UiText>(!object.ActiveInHierarchy());
}

} // namespace

bool ScriptRunner::Parse(std::string_view text, std::vector<Step>& steps, std::string& error) {
    steps.clear();
    int lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (size_t hash = line.find('#'); hash != std::string_view::npos && Trim(line.substr(0, hash)).empty())
            line = {};
        line = Trim(line);
        if (line.empty()) {
            if (text.empty()) break;
            continue;
        }
        auto fail = [&](const std::string& why) {
            error = "script:" + std::to_string(lineNo) + ": " + why + ": " + std::string(line);
            return false;
        };
        Step step;
        step.line = lineNo;
        std::string_view rest = line;
        std::string_view verb = Word(rest);
        if (verb == "frames") {
            step.kind = Kind::Frames;
            if (!Number(Word(rest), step.count) || step.count < 0 || !rest.empty())
                return fail("frames needs one whole number");
        } else if (verb == "wait") {
            step.kind = Kind::Wait;
            if (!Number(Word(rest), step.number) || !std::isfinite(step.number) || step.number < 0 || !rest.empty())
                return fail("wait needs a number of seconds");
        } else if (verb == "command") {
            step.kind = Kind::Command;
            step.name = std::string(Word(rest));
            if (step.name.empty() || !rest.empty()) return fail("command needs one command name");
            if (!ParseAppCommand(step.name)) return fail("unknown command " + step.name);
        } else if (verb == "suspend" || verb == "resume" || verb == "quit") {
            step.kind = verb == "suspend" ? Kind::Suspend : verb == "resume" ? Kind::Resume : Kind::Quit;
            if (!rest.empty()) return fail(std::string(verb) + " takes nothing after it");
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            step.kind = verb == "tap" ? Kind::Tap : verb == "down" ? Kind::PointerDown
                        : verb == "move" ? Kind::PointerMove : Kind::PointerUp;
            if (!Number(Word(rest), step.x) || !Number(Word(rest), step.y) || !std::isfinite(step.x) ||
                !std::isfinite(step.y) || !rest.empty())
                return fail(std::string(verb) + " needs X and Y in canvas units");
        } else if (verb == "press" || verb == "release") {
            step.kind = verb == "press" ? Kind::Press : Kind::Release;
            step.name = std::string(rest);
            if (step.name.empty()) return fail(std::string(verb) + " needs a button name");
            if (Engine::Input::ButtonIndex(step.name) < 0) return fail("unknown button " + step.name);
        } else if (verb == "key") {
            step.kind = Kind::Key;
            step.name = std::string(rest);
            if (step.name.empty()) return fail("key needs a key name");
            step.count = Engine::Input::KeyFromName(step.name);
            if (step.count == 0) return fail("unknown key " + step.name);
        } else if (verb == "back") {
            step.kind = Kind::Back;
            if (!rest.empty()) return fail("back takes nothing after it");
        } else if (verb == "click" || verb == "screenshot") {
            step.kind = verb == "click" ? Kind::Click : Kind::Screenshot;
            step.name = std::string(rest);
            if (step.name.empty()) return fail(verb == "click" ? "click needs an object path" : "screenshot needs a file name");
        } else if (verb == "expect") {
            std::string_view what = Word(rest);
            if (what == "active") {
                step.kind = Kind::ExpectActive;
                step.name = std::string(rest);
                if (step.name.empty()) return fail("expect active needs an object path");
            } else if (what == "label") {
                step.kind = Kind::ExpectLabel;
                step.name = std::string(Word(rest));
                step.value = Unescape(rest);
                if (step.name.empty() || step.value.empty()) return fail("expect label needs an object path and a text");
            } else if (what == "state") {
                step.kind = Kind::ExpectState;
                step.name = std::string(Word(rest));
                if (step.name.empty() || !rest.empty()) return fail("expect state needs one state name");
                if (!ParseAppState(step.name)) return fail("unknown state " + step.name);
            } else if (what == "pref") {
                step.kind = Kind::ExpectPref;
                step.name = std::string(Word(rest));
                step.value = std::string(rest);
                if (step.name.empty() || step.value.empty()) return fail("expect pref needs a key and a value");
            } else if (what == "log") {
                step.kind = Kind::ExpectLog;
                step.name = std::string(rest);
                if (step.name.empty()) return fail("expect log needs a text");
            } else if (what == "text") {
                step.kind = Kind::ExpectText;
                step.name = std::string(Word(rest));
                step.value = Unescape(rest);
                if (step.name.empty() || step.value.empty()) return fail("expect text needs a key and a text");
            } else if (what == "metric") {
                step.kind = Kind::ExpectMetric;
                std::string_view container = Word(rest);
                if (container != "MAIN" && container != "WAYPOINT") return fail("expect metric needs MAIN or WAYPOINT");
                step.count = container == "MAIN" ? 0 : 1;
                step.name = std::string(Word(rest));
                step.value = std::string(rest);
                if (step.name.empty() || step.value.empty()) return fail("expect metric needs a container, a name and a value");
            } else if (what == "highscore") {
                step.kind = Kind::ExpectHighScore;
                int64_t score = 0;
                if (!Number(Word(rest), step.world) || !Number(Word(rest), step.level) || !Number(Word(rest), score) ||
                    !rest.empty())
                    return fail("expect highscore needs a world, a level and a score");
                step.count = score;
            } else if (what == "file" || what == "nofile") {
                step.kind = what == "file" ? Kind::ExpectFile : Kind::ExpectNoFile;
                step.name = std::string(rest);
                if (step.name.empty()) return fail("expect " + std::string(what) + " needs a path");
            } else {
                return fail("unknown expectation");
            }
        } else if (verb == "tuning") {
            std::string_view what = Word(rest);
            if (what == "set") {
                step.kind = Kind::TuningSet;
                size_t last = rest.find_last_of(" \t");
                if (last == std::string_view::npos) return fail("tuning set needs a name and a value");
                step.name = std::string(Trim(rest.substr(0, last)));
                if (!Number(Trim(rest.substr(last + 1)), step.number) || !std::isfinite(step.number))
                    return fail("tuning set needs a number as its last word");
            } else if (what == "save" || what == "load") {
                step.kind = what == "save" ? Kind::TuningSave : Kind::TuningLoad;
                if (!rest.empty()) return fail("tuning " + std::string(what) + " takes nothing after it");
            } else {
                return fail("unknown tuning step");
            }
        } else {
            return fail("unknown step");
        }
        steps.push_back(std::move(step));
    }
    return true;
}

ScriptRunner::ScriptRunner(std::vector<Step> steps) : mSteps(std::move(steps)) {
    mSinkHandle = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
        mLogLines.emplace_back(text);
        if (level == Engine::LogLevel::Error) mErrorLines.emplace_back(text);
    });
}

ScriptRunner::~ScriptRunner() { Engine::Log::RemoveSink(mSinkHandle); }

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
        if (mFramesBeforeStart > BOOT_FRAME_LIMIT) bReady = true;
        if (!bReady) return;
        if (!mbControllerSeen) {
            mbControllerSeen = true;
            return;
        }
        mbStarted = true;
    }
    if (mbWaiting) {
        if (mFramesLeft > 0) {
            if (--mFramesLeft > 0) return;
        } else if (Engine::Time::Time() + 1e-9 < mWaitUntil) {
            return;
        }
        mbWaiting = false;
    }
    while (mNext < mSteps.size() && !mbWaiting) {
        const Step& step = mSteps[mNext++];
        Run(step, runtime);
    }
    if (Finished()) runtime.RequestQuit();
}

void ScriptRunner::Check(const Step& step, bool bOk, const std::string& detail) {
    if (bOk) {
        ++mPassed;
        return;
    }
    ++mFailed;
    std::string line = "script:" + std::to_string(step.line) + ": " + detail;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    mFailures.push_back(std::move(line));
}

void ScriptRunner::Run(const Step& step, Engine::Runtime& runtime) {
    AppMain* app = AppMain::global;
    Platform::PreferenceStore* prefs = AppServices::Current().prefs;
    switch (step.kind) {
    case Kind::Frames:
        if (step.count > 0) {
            mbWaiting = true;
            mFramesLeft = step.count;
        }
        break;
    case Kind::Wait:
        mbWaiting = true;
        mFramesLeft = 0;
        mWaitUntil = Engine::Time::Time() + step.number;
        break;
    case Kind::Command:
        if (app) app->TriggerAppState(*ParseAppCommand(step.name), true);
        else Check(step, false, "command " + step.name + ": the game has no application controller");
        break;
    case Kind::Suspend: runtime.Suspend(); break;
    case Kind::Resume: runtime.Resume(); break;
    case Kind::Quit:
        mNext = mSteps.size();
        runtime.RequestQuit();
        break;
    case Kind::ExpectState: {
        std::string actual = app ? EnumName(app->GetCurrentUIState()) : "(no controller)";
        Check(step, actual == step.name, "expected state " + step.name + ", got " + actual);
        break;
    }
    case Kind::ExpectPref: {
        if (!prefs || !prefs->HasKey(step.name)) {
            Check(step, false, "expected pref " + step.name + " = " + step.value + ", but it is not set");
            break;
        }
        // The stored kind decides: an int is whole and exact, a float is within
        // 1e-4 (the script writes decimals), a string is exact.
        std::string actual;
        bool bOk = false;
        if (prefs->GetInt(step.name, 0) == prefs->GetInt(step.name, 1)) {
            int expected = 0;
            int stored = prefs->GetInt(step.name);
            actual = std::to_string(stored);
            bOk = Number(std::string_view(step.value), expected) && expected == stored;
        } else if (float stored = prefs->GetFloat(step.name, NAN); !std::isnan(stored)) {
            float expected = 0;
            char text[32];
            actual.assign(text, std::to_chars(text, text + sizeof text, stored).ptr);
            bOk = Number(std::string_view(step.value), expected) && std::isfinite(expected) &&
                  std::fabs(expected - stored) <= 1e-4f;
        } else {
            actual = prefs->GetString(step.name);
            bOk = actual == step.value;
        }
        Check(step, bOk, "expected pref " + step.name + " = " + step.value + ", got " + actual);
        break;
    }
    case Kind::ExpectLog: {
        bool bFound = false;
        for (const std::string& line : mLogLines)
            if (line.find(step.name) != std::string::npos) { bFound = true; break; }
        Check(step, bFound, "expected a log line containing: " + step.name);
        break;
    }
    case Kind::ExpectText: {
        std::string actual = app ? app->GetLocString(step.name) : "(no controller)";
        Check(step, actual == step.value, "expected text " + step.name + " = \"" + step.value + "\", got \"" +
                                              actual + "\"");
        break;
    }
    case Kind::ExpectFile:
    case Kind::ExpectNoFile: {
        Platform::DataFolder* data = AppServices::Current().dataFolder;
        bool bExists = data && data->Exists(step.name);
        bool bWanted = step.kind == Kind::ExpectFile;
        Check(step, bExists == bWanted,
              std::string(bWanted ? "expected file " : "expected no file ") + step.name + " in the data folder");
        break;
    }
    case Kind::ExpectMetric: {
        GameMetrics* metrics = app ? app->Metrics() : nullptr;
        auto container = step.count == 0 ? GameMetrics::MetricContainer::MAIN : GameMetrics::MetricContainer::WAYPOINT;
        const Engine::Json* value = metrics ? metrics->Container(container).Find(step.name) : nullptr;
        std::string actual = value ? Engine::JsonReader::Dump(*value) : "(not set)";
        bool bOk = false;
        if (value && value->is_number()) {
            float expected = 0;
            bOk = Number(std::string_view(step.value), expected) && std::fabs(value->get<float>() - expected) <= 1e-4f;
        } else if (value && value->is_boolean()) {
            bOk = (step.value == "true") == value->get<bool>() && (step.value == "true" || step.value == "false");
        }
        Check(step, bOk, "expected metric " + step.name + " = " + step.value + ", got " + actual);
        break;
    }
    case Kind::ExpectHighScore: {
        GameMetrics* metrics = app ? app->Metrics() : nullptr;
        int actual = metrics ? metrics->HighScores().GetHighScore(step.world, step.level) : -1;
        Check(step, actual == step.count,
              "expected high score " + std::to_string(step.count) + " for world " + std::to_string(step.world) +
                  " level " + std::to_string(step.level) + ", got " + std::to_string(actual));
        break;
    }
    case Kind::TuningSet: {
        TuningManager* tuning = app ? app->GlobalTuningManager() : nullptr;
        bool bOk = tuning && tuning->EditTuningVariable(step.name, static_cast<float>(step.number));
        Check(step, bOk, "tuning set: no tuning value named " + step.name);
        break;
    }
    case Kind::TuningSave: {
        TuningManager* tuning = app ? app->GlobalTuningManager() : nullptr;
        Check(step, tuning && tuning->SerializeTuningManager(), "tuning save failed");
        break;
    }
    case Kind::TuningLoad:
        if (TuningManager* tuning = app ? app->GlobalTuningManager() : nullptr)
            tuning->LoadTuningFile(TuningManager::TUNING_SAVEFILE);
        break;
    case Kind::Tap:
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
    case Kind::Press:
    case Kind::Release:
    case Kind::Key:
    case Kind::Back: RunInput(step); break;
    case Kind::Click:
    case Kind::Screenshot:
    case Kind::ExpectActive:
    case Kind::ExpectLabel: RunUi(step, runtime); break;
    }
}

void ScriptRunner::RunInput(const Step& step) {
    Engine::Input* input = Engine::Input::Current();
    if (!input) {
        Check(step, false, "input steps need the game's input, and this run has none");
        return;
    }
    switch (step.kind) {
    case Kind::Tap:
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp: {
        // Script coordinates are the topmost canvas's reference units, as a layout names them.
        Engine::Canvas::SortActive();
        const std::vector<Engine::Canvas*>& canvases = Engine::Canvas::Active();
        if (canvases.empty()) {
            Check(step, false, "pointer steps need an active canvas, and there is none");
            return;
        }
        float scale = canvases.back()->ScaleFactor();
        float x = step.x * scale, y = step.y * scale;
        auto id = Engine::Input::MOUSE_POINTER_ID;
        if (step.kind == Kind::Tap || step.kind == Kind::PointerDown) input->PointerDown(id, x, y);
        if (step.kind == Kind::PointerMove) input->PointerMove(id, x, y);
        if (step.kind == Kind::Tap || step.kind == Kind::PointerUp) input->PointerUp(id, x, y);
        break;
    }
    case Kind::Press: input->PressButton(step.name); break;
    case Kind::Release: input->ReleaseButton(step.name); break;
    case Kind::Key:
        input->KeyDown(static_cast<std::int32_t>(step.count));
        input->KeyUp(static_cast<std::int32_t>(step.count));
        break;
    case Kind::Back: input->Back(); break;
    default: break;
    }
}

void ScriptRunner::RunUi(const Step& step, Engine::Runtime& runtime) {
    const Engine::Scene& scene = runtime.GetScene();
    switch (step.kind) {
    case Kind::Click: {
        Engine::GameObject* object = FindAtPath(scene, step.name);
        if (!object) {
            Check(step, false, "click " + step.name + ": missing (no object at that path)");
        } else if (!object->ActiveInHierarchy()) {
            Check(step, false, "click " + step.name + ": inactive");
        } else if (auto* button = object->GetComponent<Engine::UiButton>(); !button) {
            Check(step, false, "click " + step.name + ": not interactable (it has no button)");
        } else if (!button->Click()) {
            Check(step, false, "click " + step.name + ": not interactable");
        }
        break;
    }
    case Kind::Screenshot: {
        std::string path = step.name;
        Platform::DataFolder* data = AppServices::Current().dataFolder;
        if (path.front() != '/' && data) {
            std::optional<std::string> resolved = data->Resolve(path);
            if (!resolved) {
                Check(step, false, "screenshot " + step.name + ": not a path inside the data folder");
                break;
            }
            path = *resolved;
        }
        if (!mScreenshotHook) Check(step, false, "screenshot " + step.name + ": this run cannot take screenshots");
        else if (!mScreenshotHook(path)) Check(step, false, "screenshot " + step.name + ": the frame could not be saved");
        break;
    }
    case Kind::ExpectActive: {
        Engine::GameObject* object = FindAtPath(scene, step.name);
        Check(step, object && object->ActiveInHierarchy(),
              "expected " + step.name + " to be active, but it is " + (object ? "inactive" : "missing"));
        break;
    }
    case Kind::ExpectLabel: {
        std::string expected = "expected label " + step.name + " = \"" + step.value + "\"";
        Engine::GameObject* object = FindAtPath(scene, step.name);
        const Engine::UiText* text = object ? LabelOf(*object) : nullptr;
        if (!object) Check(step, false, expected + ", but the object is missing");
        else if (!text) Check(step, false, expected + ", but it has no text");
        else Check(step, text->Text() == step.value, expected + ", got \"" + text->Text() + "\"");
        break;
    }
    default: break;
    }
}

int ScriptRunner::Finish() {
    int unexpected = 0;
    for (const std::string& error : mErrorLines) {
        bool bExpected = false;
        for (const Step& step : mSteps)
            if (step.kind == Kind::ExpectLog && error.find(step.name) != std::string::npos) { bExpected = true; break; }
        if (!bExpected) {
            ++unexpected;
            std::printf("script: unexpected error: %s\n", error.c_str());
        }
    }
    std::printf("script: %d passed, %d failed\n", mPassed, mFailed);
    std::fflush(stdout);
    return (mFailed == 0 && unexpected == 0) ? 0 : 1;
}

} // namespace Frostrun

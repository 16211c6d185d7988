// Script steps on the game: screen commands, tuning edits, and checks of the
// screen state, preferences, localized texts, data files, metrics and scores.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/AppMain.h"
#include "app/AppServices.h"
#include "app/LevelStart.h"
#include "app/ScriptSteps.h"
#include "app/TuningManager.h"
#include "engine/audio/AudioDevice.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"
#include "platform/UrlOpener.h"
#include "run/GameMetrics.h"
#include "run/HighScoreManager.h"
#include "track/InfiniteTreadmill.h"

namespace Frostrun {

namespace {

struct CommandStep {
    AppCommand command = AppCommand::NONE;
    std::string name; // as the script wrote it
};
struct TuningEdit {
    std::string name; // may hold spaces: the value is the last word
    double value = 0;
};
// Used directly as the Args of a StepRow, which value-initializes it to Save before the parser
// sets it from the verb.
enum class TuningFile { Save, Load };
struct StateName { std::string state; };
// Shared by "expect pref" and "expect text". The key is a single word and the value is the rest of
// the line, so only the value can hold spaces.
struct KeyValue {
    std::string key;
    std::string value; // line breaks unescaped for texts
};
struct DataFile {
    bool bWanted = true; // false: the file must not exist
    std::string path;    // relative to the data folder
};
// The value stays text because the kind of the stored metric, known only when the step runs,
// decides how it is read.
struct MetricCheck {
    GameMetrics::MetricContainer container = GameMetrics::MetricContainer::MAIN;
    std::string name;
    std::string op = "="; // = != < <= > >=
    std::string value;
};
struct LevelChoice {
    int world = 0, level = 0;
    std::string file; // empty: the level's own
};
struct CourseSpeed { float units = 0; };
struct CourseDump { std::string file; };
struct OpenedUrl { std::string text; };
struct LogWait {
    double seconds = 0; // real time
    std::string text;
};
struct MixerCheck {
    std::string name; // an exposed parameter such as "MusicChannelVolume"
    float dB = 0;
};
struct HighScoreCheck {
    int world = 0, level = 0;
    int64_t score = 0;
};

// Compares by the kind the store holds, not by how the script writes the value. An unset key fails
// first, since the probes below could not tell it from a key of another kind.
void ExpectPref(ScriptContext& c, const KeyValue& a) {
    Platform::PreferenceStore* prefs = AppServices::Current().prefs;
    if (!prefs || !prefs->HasKey(a.key)) {
        c.Check(false, "expected pref " + a.key + " = " + a.value + ", but it is not set");
        return;
    }
    // The stored kind decides: an int is whole and exact, a float is within
    // 1e-4 (the script writes decimals), a string is exact.
    std::string actual;
    bool bOk = false;
    // Asks twice with different fallbacks. A stored int comes back the same both times, while a
    // key without an int gives 0 and then 1, so the two differ. This relies on GetInt returning
    // its fallback for a key of another kind.
    if (prefs->GetInt(a.key, 0) == prefs->GetInt(a.key, 1)) {
        int expected = 0;
        int stored = prefs->GetInt(a.key);
        actual = std::to_string(stored);
        // ReadNumber must use up the whole text, so a stored 3 matches "3" but not "3.0" or "3
        // lives", and a number too large for an int fails as well.
        bOk = ReadNumber(a.value, expected) && expected == stored;
    } else if (float stored = prefs->GetFloat(a.key, NAN); !std::isnan(stored)) {
        float expected = 0;
        char text[32];
        // to_chars writes the shortest text that reads back as the same float and adds no
        // terminator, so the end pointer it returns bounds the text.
        actual.assign(text, std::to_chars(text, text + sizeof text, stored).ptr);
        bOk = ReadNumber(a.value, expected) && std::fabs(expected - stored) <= 1e-4f;
    } else {
        actual = prefs->GetString(a.key);
        bOk = actual == a.value;
    }
    c.Check(bOk, "expected pref " + a.key + " = " + a.value + ", got " + actual);
}

void ExpectMetric(ScriptContext& c, const MetricCheck& a) {
    GameMetrics* metrics = AppMain::global ? AppMain::global->Metrics() : nullptr;
    const Engine::Json* value = metrics ? metrics->Container(a.container).Find(a.name) : nullptr;
    std::string actual = value ? Engine::JsonReader::Dump(*value) : "(not set)";
    // Stays false when the metric is not set, is neither number nor boolean, or cannot be compared
    // with the given value. Even "!=" therefore fails for a metric that is missing.
    bool bOk = false;
    if (value && value->is_number()) {
        float expected = 0;
        const float stored = value->get<float>();
        if (ReadNumber(a.value, expected)) {
            // The tolerance holds for all six operators, so that they agree with each other. With
            // 5.00005 stored and 5 expected the two count as the same: "=", "<=" and ">=" pass,
            // while "<", ">" and "!=" fail.
            const bool bSame = std::fabs(stored - expected) <= 1e-4f;
            if (a.op == "=") bOk = bSame;
            else if (a.op == "!=") bOk = !bSame;
            else if (a.op == "<") bOk = stored < expected && !bSame;
            else if (a.op == "<=") bOk = stored <= expected || bSame;
            else if (a.op == ">") bOk = stored > expected && !bSame;
            else if (a.op == ">=") bOk = stored >= expected || bSame;
        }
    } else if (value && value->is_boolean() && (a.op == "=" || a.op == "!=")) {
        // The value must be exactly "true" or "false". Any other text, such as "yes", makes bSame
        // false, and the next line tests the text again so that "!=" does not pass on it. An
        // ordering operator never gets here and fails.
        const bool bSame = (a.value == "true") == value->get<bool>() && (a.value == "true" || a.value == "false");
        bOk = a.op == "=" ? bSame : !bSame && (a.value == "true" || a.value == "false");
    }
    c.Check(bOk, "expected metric " + a.name + " " + a.op + " " + a.value + ", got " + actual);
}

// A null result has already been recorded as a failure under the given step name, so the caller
// only has to return.
InfiniteTreadmill* Treadmill(ScriptContext& c, const char* step) {
    InfiniteTreadmill* treadmill = AppMain::global ? AppMain::global->Treadmill() : nullptr;
    if (!treadmill) c.Check(false, std::string(step) + ": the scene has no treadmill");
    return treadmill;
}

void DumpCourseStep(ScriptContext& c, const CourseDump& a) {
    if (!AppMain::global) return c.Check(false, "dump course: the game has no application controller");
    std::string text = DumpCourse(*AppMain::global) + "\n";
    Platform::DataFolder* data = AppServices::Current().dataFolder;
    bool bOk = false;
    // front() needs a non-empty name, which the parser of the "dump course" row ensures. A leading
    // slash means an absolute path written directly; any other name goes through the data folder.
    if (a.file.front() == '/') {
        std::FILE* out = std::fopen(a.file.c_str(), "wb");
        bOk = out && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        // fclose writes out what is still buffered, so its failure counts as a failed write. It
        // stands to the left of bOk so that the file is closed even after a short write.
        if (out) bOk = std::fclose(out) == 0 && bOk;
    } else {
        bOk = data && data->WriteAtomic(a.file, text);
    }
    c.Check(bOk, "dump course: cannot write " + a.file);
}

// Null without an application controller; the steps that use it test for that themselves.
TuningManager* Tuning() { return AppMain::global ? AppMain::global->GlobalTuningManager() : nullptr; }

} // namespace

// The lambdas in these rows are passed as plain function pointers, so they cannot capture
// anything. What a step needs later must travel in its Args.
const std::vector<ScriptStepRow>& GameScriptSteps() {
    static const std::vector<ScriptStepRow> rows = {
        StepRow<CommandStep>(
            {"command NAME"}, "send a screen command, as a button would (`Select`, `Back`, `Options`…)",
            [](ScriptWords& in, CommandStep& a) {
                a.name = std::string(in.Word());
                if (a.name.empty() || !in.AtEnd()) return in.Fail("command needs one command name");
                // The name is resolved while the line is read, so an unknown command is refused
                // there and the running step always has a parsed one.
                std::optional<AppCommand> command = ParseAppCommand(a.name);
                if (!command) return in.Fail("unknown command " + a.name);
                a.command = *command;
                return true;
            },
            [](ScriptContext& c, const CommandStep& a) {
                if (AppMain::global) AppMain::global->TriggerAppState(a.command, true);
                else c.Check(false, "command " + a.name + ": the game has no application controller");
            }),
        StepRow<TuningEdit>(
            {"tuning set NAME VALUE"}, "edit a tuning value as the debug screen does (actions run)",
            [](ScriptWords& in, TuningEdit& a) {
                // Takes the whole remainder at once because the name may hold spaces and only the
                // last word is the value.
                std::string_view rest = in.Rest();
                size_t last = rest.find_last_of(" \t");
                if (last == std::string_view::npos) return in.Fail("tuning set needs a name and a value");
                // Searching back from the last blank drops a run of blanks before the value. "Max
                // Speed  1.5", with two spaces, has its last blank at 10 and the last letter of
                // the name at 8, so the name is the first 9 characters. Rest is already trimmed,
                // so a letter is found.
                a.name = std::string(rest.substr(0, rest.find_last_not_of(" \t", last) + 1));
                return ReadNumber(rest.substr(last + 1), a.value) ||
                       in.Fail("tuning set needs a number as its last word");
            },
            [](ScriptContext& c, const TuningEdit& a) {
                TuningManager* tuning = Tuning();
                // The value is read as a double and narrowed to float here. A missing manager and
                // an unknown name give the same failure.
                bool bOk = tuning && tuning->EditTuningVariable(a.name, static_cast<float>(a.value));
                c.Check(bOk, "tuning set: no tuning value named " + a.name);
            }),
        StepRow<TuningFile>(
            {"tuning save", "tuning load"}, "the debug screen's save and load buttons",
            [](ScriptWords& in, TuningFile& a) {
                // Both forms share this row, so the matched verb is the only thing that tells them
                // apart.
                a = in.Verb() == "tuning save" ? TuningFile::Save : TuningFile::Load;
                return in.NothingAfter();
            },
            [](ScriptContext& c, const TuningFile& a) {
                TuningManager* tuning = Tuning();
                if (a == TuningFile::Save) c.Check(tuning && tuning->SerializeTuningManager(), "tuning save failed");
                else if (tuning) tuning->LoadTuningFile(TuningManager::TUNING_SAVEFILE);
            }),
        StepRow<StateName>(
            {"expect state NAME"}, "the screen state machine is in that state",
            [](ScriptWords& in, StateName& a) {
                a.state = std::string(in.Word());
                if (a.state.empty() || !in.AtEnd()) return in.Fail("expect state needs one state name");
                // A misspelt state is refused while reading, instead of showing up later as a
                // mismatch that looks like a fault of the game.
                return ParseAppState(a.state).has_value() || in.Fail("unknown state " + a.state);
            },
            [](ScriptContext& c, const StateName& a) {
                AppMain* app = AppMain::global;
                // The placeholder holds a space and the expected state is one word, so without a
                // controller the comparison cannot succeed.
                std::string actual = app ? EnumName(app->GetCurrentUIState()) : "(no controller)";
                c.Check(actual == a.state, "expected state " + a.state + ", got " + actual);
            }),
        StepRow<KeyValue>(
            {"expect pref KEY VALUE"}, "a preference has that value",
            [](ScriptWords& in, KeyValue& a) {
                a.key = std::string(in.Word());
                // Everything after the key belongs to the value, so a string preference can be
                // checked with its inner spaces.
                a.value = std::string(in.Rest());
                return (!a.key.empty() && !a.value.empty()) || in.Fail("expect pref needs a key and a value");
            },
            ExpectPref),
        StepRow<MixerCheck>(
            {"expect mixer NAME DB"},
            "an exposed parameter of the audio mixer (`SoundFXVolume`, `MusicChannelVolume`, `SnowLoopVolume`) is DB "
            "decibels, within 0.01 (-80 is silent)",
            [](ScriptWords& in, MixerCheck& a) {
                a.name = std::string(in.Word());
                return (!a.name.empty() && in.Number(a.dB) && in.AtEnd()) ||
                       in.Fail("expect mixer needs a parameter name and a number of decibels");
            },
            [](ScriptContext& c, const MixerCheck& a) {
                // Prints the wanted and the actual level alike, in the short form of %g: -80
                // appears as "-80" without trailing zeros.
                auto text = [](float dB) {
                    char buffer[32];
                    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(dB));
                    return std::string(buffer);
                };
                const std::string wanted = "expected mixer " + a.name + " = " + text(a.dB);
                Engine::AudioDevice* audio = AppServices::Current().audio;
                float level = 0;
                // level is meaningful only after GetFloat has returned true, so the failure is
                // reported and the step left before it is compared. A missing audio device ends
                // here too.
                if (!audio || !audio->Mixer().GetFloat(a.name, level)) {
                    c.Check(false, wanted + ", but the mixer has no such parameter");
                    return;
                }
                c.Check(std::fabs(level - a.dB) <= 0.01f, wanted + ", got " + text(level));
            }),
        StepRow<KeyValue>(
            {"expect text KEY VALUE"}, "the localized text of KEY in the current language (`\\n` = line break)",
            [](ScriptWords& in, KeyValue& a) {
                a.key = std::string(in.Word());
                // A script step is one line and cannot hold a real line break, so the two
                // characters of the escape are turned into one here. The comparison below is then
                // exact.
                a.value = UnescapeLineBreaks(in.Rest());
                return (!a.key.empty() && !a.value.empty()) || in.Fail("expect text needs a key and a text");
            },
            [](ScriptContext& c, const KeyValue& a) {
                std::string actual = AppMain::global ? AppMain::global->GetLocString(a.key) : "(no controller)";
                c.Check(actual == a.value, "expected text " + a.key + " = \"" + a.value + "\", got \"" + actual + "\"");
            }),
        StepRow<DataFile>(
            {"expect file PATH", "expect nofile PATH"}, "a file exists / does not exist, relative to the data folder",
            [](ScriptWords& in, DataFile& a) {
                a.bWanted = in.Verb() == "expect file";
                a.path = std::string(in.Rest());
                return !a.path.empty() || in.Fail(std::string(in.Verb()) + " needs a path");
            },
            [](ScriptContext& c, const DataFile& a) {
                Platform::DataFolder* data = AppServices::Current().dataFolder;
                // Without a data folder the file counts as not existing, so "expect nofile" passes
                // and "expect file" fails.
                bool bExists = data && data->Exists(a.path);
                c.Check(bExists == a.bWanted, std::string(a.bWanted ? "expected file " : "expected no file ") + a.path +
                                                  " in the data folder");
            }),
        StepRow<MetricCheck>(
            {"expect metric MAIN|WAYPOINT NAME [OP] VALUE"},
            "a counter of the metrics store (\"PlayerCoinBank\", \"Lives\"…) compared with VALUE by OP, one of "
            "`= != < <= > >=` (default `=`)",
            [](ScriptWords& in, MetricCheck& a) {
                std::string_view container = in.Word();
                if (container != "MAIN" && container != "WAYPOINT")
                    return in.Fail("expect metric needs MAIN or WAYPOINT");
                // Only the two names tested above reach this line, so whatever is not MAIN is
                // WAYPOINT.
                a.container = container == "MAIN" ? GameMetrics::MetricContainer::MAIN
                                                  : GameMetrics::MetricContainer::WAYPOINT;
                a.name = std::string(in.Word());
                a.value = std::string(in.Rest());
                // An optional comparison before the value; the plain form means "=".
                for (const char* op : {"!=", "<=", ">=", "=", "<", ">"}) {
                    const std::string_view o(op);
                    // An operator counts only with a space and more text after it. "<= 5" is thus
                    // not taken for "<", whose next character would have to be a space, and "=5"
                    // without a space stays a plain value.
                    if (a.value.size() > o.size() + 1 && a.value.compare(0, o.size(), o) == 0 && a.value[o.size()] == ' ') {
                        a.op = op;
                        // Skips all spaces after the operator: ">= 10" leaves "10". A character
                        // other than a space is certain to follow, because Rest was trimmed and
                        // the length was tested above.
                        a.value = a.value.substr(a.value.find_first_not_of(' ', o.size()));
                        break;
                    }
                }
                return (!a.name.empty() && !a.value.empty()) ||
                       in.Fail("expect metric needs a container, a name and a value");
            },
            ExpectMetric),
        StepRow<LevelChoice>(
            {"level WORLD LEVEL [FILE]"},
            "start a run of that level of the world map without the menus, as the character screen would: the "
            "selected character, the countdown, then control; with FILE, that level file replaces the level's own "
            "for this run",
            [](ScriptWords& in, LevelChoice& a) {
                if (!in.Number(a.world) || !in.Number(a.level)) return in.Fail("level needs a world and a level");
                // FILE may hold spaces and may be missing; an empty name means the level's own
                // file.
                a.file = std::string(in.Rest());
                return true;
            },
            [](ScriptContext& c, const LevelChoice& a) {
                if (!AppMain::global) return c.Check(false, "level: the game has no application controller");
                // The parser checks only that world and level are integers. Whether the run can
                // start is for StartRun to say, and its error text becomes the detail of a
                // failure.
                LevelStartResult result = StartRun(*AppMain::global, a.world, a.level, a.file);
                c.Check(result.bOk, result.error);
            }),
        StepRow<CourseSpeed>(
            {"speed UNITS"},
            "drive the treadmill at that many course units per second without the rider, who steps out of the run; "
            "the run's \"Distance\" grows as a rider's would (0.8 of the course that passes)",
            [](ScriptWords& in, CourseSpeed& a) {
                // Zero is allowed, unlike in the waiting steps, and sets the speed of the course
                // to nothing.
                return (in.Number(a.units) && in.AtEnd() && a.units >= 0) ||
                       in.Fail("speed needs one number of units per second, 0 or more");
            },
            [](ScriptContext& c, const CourseSpeed& a) {
                InfiniteTreadmill* treadmill = Treadmill(c, "speed");
                if (!treadmill) return;
                treadmill->CurrentSpeed = a.units;
                // AppMain::global needs no test here: Treadmill returns a pointer only when the
                // controller exists.
                AppMain::global->SetScriptedRide(true);
            }),
        StepRow<CourseDump>(
            {"dump course FILE"},
            "write the course as JSON: `travelled` units since the level started, `dealt` planes in order, and "
            "`pieces` nearest the camera first with their plane, stage template, centre z and objects (world units; "
            "a relative FILE is inside the data folder)",
            [](ScriptWords& in, CourseDump& a) {
                a.file = std::string(in.Rest());
                return !a.file.empty() || in.Fail("dump course needs a file");
            },
            DumpCourseStep),
        StepRow<HighScoreCheck>(
            {"expect highscore WORLD LEVEL VALUE"}, "the best score stored for a level (0 when none)",
            [](ScriptWords& in, HighScoreCheck& a) {
                return (in.Number(a.world) && in.Number(a.level) && in.Number(a.score) && in.AtEnd()) ||
                       in.Fail("expect highscore needs a world, a level and a score");
            },
            [](ScriptContext& c, const HighScoreCheck& a) {
                GameMetrics* metrics = AppMain::global ? AppMain::global->Metrics() : nullptr;
                // The -1 sets a missing metrics store apart from a level without a score, which
                // reads as 0. "expect highscore 1 1 0" therefore fails when there is no store.
                int actual = metrics ? metrics->HighScores().GetHighScore(a.world, a.level) : -1;
                c.Check(actual == a.score, "expected high score " + std::to_string(a.score) + " for world " +
                                               std::to_string(a.world) + " level " + std::to_string(a.level) +
                                               ", got " + std::to_string(actual));
            }),
        StepRow<LogWait>(
            {"wait-log SECONDS TEXT"},
            "run frames until some log line contains TEXT; fail when SECONDS of real time pass first (for "
            "downloads, which do not follow the frame clock)",
            [](ScriptWords& in, LogWait& a) {
                if (!in.Number(a.seconds) || a.seconds <= 0) return in.Fail("wait-log needs seconds above 0, then a text");
                a.text = std::string(in.Rest());
                return !a.text.empty() || in.Fail("wait-log needs seconds above 0, then a text");
            },
            [](ScriptContext& c, const LogWait& a) {
                // The deadline is fixed once, when the step starts, and on the steady clock, so a
                // change of the system time does not move it.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(a.seconds);
                // The context outlives this call only as a copy: it refers to the runner and the runtime.
                c.WaitUntil(
                    [context = c, a, deadline]() mutable {
                        // Looks through every line since the script began, so a text logged before
                        // this step started ends the wait at once.
                        const std::vector<std::string>& lines = context.LogLines();
                        if (std::any_of(lines.begin(), lines.end(),
                                        [&a](const std::string& line) { return line.find(a.text) != std::string::npos; })) {
                            // The condition records the outcome itself and then returns true to
                            // end the wait. On a timeout it does the same with a failure, so true
                            // here means finished, not passed.
                            context.Check(true, {});
                            return true;
                        }
                        // Tested after the search, so a line that arrived during a long last frame
                        // still passes although the deadline is over. The limit of 1e9 seconds of
                        // frames given to WaitUntil is so large that this deadline decides.
                        if (std::chrono::steady_clock::now() < deadline) return false;
                        context.Check(false, "wait-log: no log line containing " + a.text + " within " +
                                                 std::to_string(a.seconds) + " s");
                        return true;
                    },
                    1e9, [](ScriptContext&) {});
            }),
        StepRow<OpenedUrl>(
            {"expect opened-url TEXT"},
            "the address opener was asked to open an address containing TEXT (headless runs record, open nothing)",
            [](ScriptWords& in, OpenedUrl& a) {
                a.text = std::string(in.Rest());
                return !a.text.empty() || in.Fail("expect opened-url needs a text");
            },
            [](ScriptContext& c, const OpenedUrl& a) {
                // The cast gives null both for no opener and for one of another type, so either
                // way the step reports that no record is kept.
                auto* opener = dynamic_cast<Platform::RecordedUrlOpener*>(AppServices::Current().urlOpener);
                if (!opener) return c.Check(false, "expect opened-url: this run keeps no record of opened addresses");
                std::string asked;
                for (const std::string& url : opener->Asked()) {
                    if (url.find(a.text) != std::string::npos) return c.Check(true, {});
                    // Collects the addresses that did not match, separated by commas, for the
                    // failure message; the first match has already left the step.
                    asked += (asked.empty() ? "" : ", ") + url;
                }
                c.Check(false, "expected an opened address containing " + a.text + ", got " +
                                   (asked.empty() ? std::string("none") : asked));
            }),
    };
    return rows;
}

} // namespace Frostrun

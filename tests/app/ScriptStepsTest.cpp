// Parsing automation scripts: every kind of step argument, when malformed,
// is reported with the line's number, the reason and the line itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"

using Frostrun::ScriptRunner;

namespace {

struct ParseCase {
    const char* name;
    const char* script;
    // Compared in full, not searched for a part, so a change to the parser's wording, line number
    // or quoted line has to be made here as well.
    const char* error;
};

// Runs the cases independently: each gets its own empty steps and error, so a message left by one
// case cannot satisfy the next. Both checks are EXPECT, which lets the remaining cases run after
// one fails.
void ExpectParseErrors(const std::vector<ParseCase>& cases) {
    for (const ParseCase& c : cases) {
        // Without the trace a failure would point only at the two checks below, which are the same
        // lines for the whole table.
        SCOPED_TRACE(c.name);
        std::vector<ScriptRunner::Step> steps;
        std::string error;
        // Only the result and the message are checked. What a failed parse leaves in steps is not
        // pinned down here, so callers should not read a rule about it from these cases.
        EXPECT_FALSE(ScriptRunner::Parse(c.script, steps, error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace

// Each script here has a known verb and a single line, so the number is 1 throughout and the
// reason is what varies. The reason depends on the first rule broken: "tuning set Speed" is too
// short and asks for a name and a value, while "tuning set Speed inf" has enough words and is
// refused for its number.
TEST(ScriptParse, MalformedArgumentsNameTheirLine) {
    // Some rows mark the edge of a rule. In "tuning set Swipe Min Distance far" the last word is
    // the value and the words before it are the name, so names may hold spaces. "drag 1 2 3 4 0"
    // reads as two points and 0 frames, which is below the minimum of 1. "stick Horizontal 2" and
    // "axis 1.5" lie outside full deflection, and "inf" is refused both as a time and as a
    // coordinate.
    ExpectParseErrors({
        {"negative frame count", "frames -1\n", "script:1: frames needs one whole number: frames -1"},
        {"fractional frame count", "frames 1.5\n", "script:1: frames needs one whole number: frames 1.5"},
        {"frames without a count", "frames\n", "script:1: frames needs one whole number: frames"},
        {"seconds as a word", "wait soon\n", "script:1: wait needs a number of seconds: wait soon"},
        {"negative seconds", "wait -0.5\n", "script:1: wait needs a number of seconds: wait -0.5"},
        {"endless seconds", "wait inf\n", "script:1: wait needs a number of seconds: wait inf"},
        {"two seconds values", "wait 1 2\n", "script:1: wait needs a number of seconds: wait 1 2"},
        {"command without a name", "command\n", "script:1: command needs one command name: command"},
        {"two command names", "command Select Back\n",
         "script:1: command needs one command name: command Select Back"},
        {"suspend with a word", "suspend now\n", "script:1: suspend takes nothing after it: suspend now"},
        {"resume with a word", "resume 2\n", "script:1: resume takes nothing after it: resume 2"},
        {"quit with a word", "quit please\n", "script:1: quit takes nothing after it: quit please"},
        {"tuning save with a word", "tuning save now\n",
         "script:1: tuning save takes nothing after it: tuning save now"},
        {"tuning load with a word", "tuning load file\n",
         "script:1: tuning load takes nothing after it: tuning load file"},
        {"tuning set without a value", "tuning set Speed\n",
         "script:1: tuning set needs a name and a value: tuning set Speed"},
        {"tuning set with a word for a value", "tuning set Swipe Min Distance far\n",
         "script:1: tuning set needs a number as its last word: tuning set Swipe Min Distance far"},
        {"tuning set with an endless value", "tuning set Speed inf\n",
         "script:1: tuning set needs a number as its last word: tuning set Speed inf"},
        {"up with one number", "up 5\n", "script:1: up needs X and Y in canvas units: up 5"},
        {"tap at an endless place", "tap inf 2\n", "script:1: tap needs X and Y in canvas units: tap inf 2"},
        {"press without a button", "press\n", "script:1: press needs a button name: press"},
        {"release of an unknown button", "release Brake\n", "script:1: unknown button Brake: release Brake"},
        {"key without a name", "key\n", "script:1: key needs a key name: key"},
        {"stick of an unknown name", "stick Sideways 1\n", "script:1: stick needs Horizontal or Vertical and a value: stick Sideways 1"},
        {"stick beyond full", "stick Horizontal 2\n", "script:1: stick needs Horizontal or Vertical and a value: stick Horizontal 2"},
        {"stick without a value", "stick Horizontal\n", "script:1: stick needs Horizontal or Vertical and a value: stick Horizontal"},
        {"axis beyond full", "axis 1.5\n", "script:1: axis needs one number from -1 to 1: axis 1.5"},
        {"wait-state of an unknown state", "wait-state Nowhere\n", "script:1: unknown state Nowhere: wait-state Nowhere"},
        {"wait-state with a bad time", "wait-state Game soon\n", "script:1: wait-state takes a number of seconds above 0 after the state: wait-state Game soon"},
        {"expect rider of another kind", "expect rider asleep\n", "script:1: expect rider needs alive, dead, air or ground: expect rider asleep"},
        {"set metric without a number", "set metric MAIN Coins many\n", "script:1: set metric needs a container, a name and a number: set metric MAIN Coins many"},
        {"drag with no frames", "drag 1 2 3 4 0\n", "script:1: drag needs two points and a whole number of frames, 1 or more: drag 1 2 3 4 0"},
        {"dump run without a file", "dump run\n", "script:1: dump run needs a file: dump run"},
        {"expect event without a name", "expect event\n", "script:1: expect event needs one event name: expect event"},
        {"expect noevent with two names", "expect noevent UserDied LevelStart\n",
         "script:1: expect noevent needs one event name: expect noevent UserDied LevelStart"},
        {"expect inactive without a path", "expect inactive\n",
         "script:1: expect inactive needs an object path: expect inactive"},
        {"expect state without a name", "expect state\n",
         "script:1: expect state needs one state name: expect state"},
        {"expect state with two names", "expect state MainMenu Game\n",
         "script:1: expect state needs one state name: expect state MainMenu Game"},
        {"expect pref without anything", "expect pref\n", "script:1: expect pref needs a key and a value: expect pref"},
        {"expect log without a text", "expect log\n", "script:1: expect log needs a text: expect log"},
        {"expect text without a text", "expect text ui_title\n",
         "script:1: expect text needs a key and a text: expect text ui_title"},
        {"expect file without a path", "expect file\n", "script:1: expect file needs a path: expect file"},
        {"expect nofile without a path", "expect nofile\n", "script:1: expect nofile needs a path: expect nofile"},
        {"expect active without a path", "expect active\n",
         "script:1: expect active needs an object path: expect active"},
        {"expect label without anything", "expect label\n",
         "script:1: expect label needs an object path and a text: expect label"},
        {"metric in an unknown container", "expect metric LIVES Lives 3\n",
         "script:1: expect metric needs MAIN or WAYPOINT: expect metric LIVES Lives 3"},
        {"metric without a value", "expect metric MAIN Lives\n",
         "script:1: expect metric needs a container, a name and a value: expect metric MAIN Lives"},
        {"high score with two numbers", "expect highscore 1 2\n",
         "script:1: expect highscore needs a world, a level and a score: expect highscore 1 2"},
        {"high score with a word", "expect highscore 1 two 300\n",
         "script:1: expect highscore needs a world, a level and a score: expect highscore 1 two 300"},
        {"high score with too much", "expect highscore 1 2 300 4\n",
         "script:1: expect highscore needs a world, a level and a score: expect highscore 1 2 300 4"},
    });
}

// The first word picks the step, and after "expect" or "tuning" a second word picks the kind. Each
// level has its own reason, so the message tells which word was not recognised.
TEST(ScriptParse, UnknownVerbsNameTheirLine) {
    ExpectParseErrors({
        {"an unknown first word", "frames 1\nfly 3\n", "script:2: unknown step: fly 3"},
        {"verbs are lower case", "Frames 1\n", "script:1: unknown step: Frames 1"},
        {"expect on its own", "expect\n", "script:1: unknown expectation: expect"},
        {"an unknown expectation", "expect colour red\n", "script:1: unknown expectation: expect colour red"},
        {"an unknown tuning step", "tuning reset\n", "script:1: unknown tuning step: tuning reset"},
        {"tuning on its own", "tuning\n", "script:1: unknown tuning step: tuning"},
    });
}

TEST(ScriptParse, LineNumbersCountCommentsBlankLinesAndLineEnds) {
    ExpectParseErrors({
        {"after comments and blank lines", "# a walk\n\nframes 1\n   # indented comment\nwait x\n",
         "script:5: wait needs a number of seconds: wait x"},
        {"Windows line ends", "frames 1\r\nwait x\r\n", "script:2: wait needs a number of seconds: wait x"},
        {"a comment after a step is part of the step", "frames 1 # one frame\n",
         "script:1: frames needs one whole number: frames 1 # one frame"},
        {"the last line without a line end", "frames 1\nframes x", "script:2: frames needs one whole number: frames x"},
    });
    // The accepted scripts go through the same parser with one pair of outputs for both calls. The
    // first call leaves steps empty, so the count after the second belongs to that script alone.
    std::vector<ScriptRunner::Step> steps;
    std::string error;
    // A script without a single step is valid and yields an empty list, and a line of spaces
    // counts as blank. Streaming error into the check prints the parser's reason if it refuses.
    EXPECT_TRUE(ScriptRunner::Parse("# only comments\n\n  \n", steps, error)) << error;
    EXPECT_TRUE(steps.empty());
    // Zero is the lowest count and time these two steps accept: "frames 0" and "wait 0" pass while
    // "frames -1" and "wait -0.5" are refused above. This differs from wait-state, whose time must
    // be above 0.
    EXPECT_TRUE(ScriptRunner::Parse("frames 0\nwait 0\nquit\n", steps, error)) << error;
    // One step per line that is neither blank nor a comment: three lines give three steps, with
    // quit counted like the others.
    EXPECT_EQ(steps.size(), 3u);
}

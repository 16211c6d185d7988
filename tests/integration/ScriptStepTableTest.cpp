// The script step table as the game prints it (--help-script): every verb is
// listed and known to the parser, and the README's table is the one printed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "integration/HeadlessGame.h"

using Frostrun::ScriptRunner;

namespace {

struct FlagRun {
    int status = -1;
    std::string out; // stdout only
};

FlagRun RunGame(const std::string& flags) {
    FrostrunTest::RunResult run = FrostrunTest::RunCommand(std::string(FROSTRUN_BINARY) + " " + flags + " 2>/dev/null");
    return {run.status, run.output};
}

// Steps existing scripts rely on: none may drop out of the table. A new row
// needs no edit here; it is checked like the others through the listing.
const std::vector<std::string> VERBS = {
    "frames", "wait", "command", "suspend", "resume", "quit", "tuning set", "tuning save", "tuning load",
    "tap", "down", "move", "up", "press", "release", "key", "back", "click", "screenshot",
    "expect state", "expect pref", "expect log", "expect text", "expect file", "expect nofile",
    "expect metric", "expect highscore", "expect active", "expect label", "tap text", "expect text-visible",
    "focus next", "focus prev", "focus up", "focus down", "focus left", "focus right", "activate", "expect focused",
};

// The verbs of the plain listing: each line is "  FORM, FORM  effect", and a
// form's verb is its leading lower-case words.
std::set<std::string> ListedVerbs(const std::string& listing) {
    std::set<std::string> verbs;
    std::istringstream lines(listing);
    std::string line;
    std::getline(lines, line); // the heading
    while (std::getline(lines, line)) {
        if (!line.starts_with("  ")) continue;
        std::string forms = line.substr(2, line.find("  ", 2) - 2);
        std::istringstream formList(forms);
        std::string form;
        while (std::getline(formList, form, ',')) {
            std::istringstream words(form);
            std::string word, verb;
            // Lower-case letters with inner hyphens, as the parser reads verbs ("text-visible").
            auto isLower = [](unsigned char c) { return std::islower(c) != 0 || c == '-'; };
            while (words >> word && word.front() != '-' && word.back() != '-' &&
                   std::all_of(word.begin(), word.end(), isLower))
                verb += (verb.empty() ? "" : " ") + word;
            verbs.insert(verb);
        }
    }
    return verbs;
}

} // namespace

TEST(ScriptStepTable, HelpScriptListsEveryVerbTheParserKnows) {
    FlagRun help = RunGame("--help-script");
    ASSERT_EQ(help.status, 0) << help.out;
    std::set<std::string> listed = ListedVerbs(help.out);
    for (const std::string& verb : VERBS) EXPECT_TRUE(listed.count(verb)) << verb << " is missing:\n" << help.out;
    for (const std::string& verb : listed) {
        SCOPED_TRACE(verb);
        // Alone on its line a verb may lack its arguments, but it is never unknown.
        std::vector<ScriptRunner::Step> steps;
        std::string error;
        ScriptRunner::Parse(verb + "\n", steps, error);
        EXPECT_EQ(error.find(": unknown "), std::string::npos) << error;
    }
}

TEST(ScriptStepTable, TheReadmeShowsThePrintedTable) {
    FlagRun table = RunGame("--help-script --markdown");
    ASSERT_EQ(table.status, 0);
    ASSERT_TRUE(table.out.starts_with("| step | effect |\n|---|---|\n")) << table.out;
    std::ifstream file(std::string(FROSTRUN_SOURCE_DIR) + "/README.md");
    std::string readme((std::istreambuf_iterator<char>(file)), {});
    ASSERT_FALSE(readme.empty());
    // The README's table runs from its heading row to the first line that is not a row.
    size_t from = readme.find("| step | effect |\n");
    ASSERT_NE(from, std::string::npos);
    size_t to = from;
    while (to < readme.size() && readme[to] == '|') to = readme.find('\n', to) + 1;
    EXPECT_EQ(readme.substr(from, to - from), table.out)
        << "README.md's step table differs: paste the output of frostrun --help-script --markdown";
}

TEST(ScriptStepTable, HelpNamesTheScriptListing) {
    FlagRun help = RunGame("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--help-script [--markdown]"), std::string::npos) << help.out;
}

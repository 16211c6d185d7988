// The include-direction check, run on small source trees that each break one
// rule, and on the real tree, which must pass.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "integration/HeadlessGame.h"
#include "platform/TempFolder.h"

namespace {

using FrostrunTest::Quote;
using FrostrunTest::RunResult;
using FrostrunTest::TempFolder;

// The checker runs as its own process through the shell, so Quote keeps a path with spaces as one
// argument. Its error stream is merged into the captured output, so a test can match a message on
// either stream, and empty output means both stayed silent.
RunResult Check(const std::string& srcDir) {
    return FrostrunTest::RunCommand(std::string(FROSTRUN_INCLUDE_CHECK) + " " + Quote(srcDir) + " 2>&1");
}

// Paths are relative to the folder. The parent folders are made before each write, and folders
// that are already there are accepted, so two files of a case may share one.
void WriteTree(const TempFolder& folder, const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories(std::filesystem::path(folder / path).parent_path());
        folder.WriteRaw(path, text);
    }
}

// Each tree holds at most one problem, so one run tests one rule. The second case writes its
// directive as "  #  include", so blanks around the # must not hide an include.
TEST(IncludeDirection, EachWrongIncludeIsNamedWithItsFileAndLine) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        const char* expected; // empty: the tree is clean
    };
    const Case cases[] = {
        {"engine reaching the game",
         {{"engine/core/A.cpp", "#include \"engine/core/A.h\"\n#include \"track/Grid.h\"\n"}},
         "engine/core/A.cpp:2: engine code includes game code: \"track/Grid.h\""},
        {"engine reaching the platform",
         {{"engine/render/R.h", "#pragma once\n  #  include \"platform/DataFolder.h\"\n"}},
         "engine/render/R.h:2: engine code includes platform code: \"platform/DataFolder.h\""},
        {"platform reaching the game",
         {{"platform/Http.cpp", "#include \"app/AppMain.h\"\n"}},
         "platform/Http.cpp:1: platform code includes game code: \"app/AppMain.h\""},
        {"a game folder reaching into app/ beyond the controller",
         {{"run/Metrics.cpp", "#include \"app/AppMain.h\"\n#include \"app/TuningManager.h\"\n"}},
         "run/Metrics.cpp:2: a game folder below app/ includes app/ (only app/AppMain.h may be): \"app/TuningManager.h\""},
        {"two game folders including each other",
         {{"services/N.h", "#include \"progression/DateTime.h\"\n"}, {"progression/G.cpp", "#include \"services/N.h\"\n"}},
         "folder cycle: progression -> services -> progression"},
        {"the controller's header is no cycle",
         {{"app/AppMain.h", "#include \"run/Metrics.h\"\n"}, {"run/Metrics.cpp", "#include \"app/AppMain.h\"\n"}},
         ""},
        {"downward includes and system headers are fine",
         {{"ui/S.cpp", "#include <SDL.h>\n#include \"engine/ui/Canvas.h\"\n#include \"toolbox/Guid.h\"\n"},
          {"platform/P.cpp", "#include \"engine/core/Log.h\"\n"},
          {"app/M.cpp", "#include \"ui/S.h\"\n#include \"platform/P.h\"\n"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the files of one tree from being checked along with the
        // next.
        TempFolder folder;
        WriteTree(folder, c.files);
        RunResult result = Check(folder.Path());
        if (std::string(c.expected).empty()) {
            EXPECT_EQ(result.status, 0) << result.output;
            // A clean tree must also print nothing, not just exit with 0.
            EXPECT_EQ(result.output, "");
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_NE(result.output.find(c.expected), std::string::npos) << result.output;
            EXPECT_NE(result.output.find("include direction: 1 problem\n"), std::string::npos) << result.output;
        }
    }
}

// The path is joined from two adjacent string literals, so FROSTRUN_SOURCE_DIR has to expand to a
// quoted string.
TEST(IncludeDirection, TheGamesOwnTreeIsClean) {
    RunResult result = Check(FROSTRUN_SOURCE_DIR "/src");
    EXPECT_EQ(result.status, 0) << result.output;
}

} // namespace

// The character generator (tools/characters/make_characters.py): the shipped
// character templates and showroom are exactly what it writes, it writes the
// same bytes on every run, and its --check names a file that was edited by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/ShippedData.h"
#include "integration/HeadlessGame.h"
#include "platform/TempFolder.h"

namespace {

using FrostrunTest::Quote;
using FrostrunTest::RunResult;
using FrostrunTest::TempFolder;

const std::string GENERATOR = "tools/characters/make_characters.py";

// The shell's command -v exits with 0 only when python3 is found, so tests can skip instead of
// failing on a machine without it.
bool HasPython() { return FrostrunTest::RunCommand("command -v python3 >/dev/null 2>&1").status == 0; }

// Runs the copy of the script that lies under root, so the caller chooses which tree is checked or
// written. Error output is merged into the result so that failure messages can show it.
RunResult Generate(const std::string& root, const std::string& args = "") {
    return FrostrunTest::RunCommand("python3 " + Quote(root + "/" + GENERATOR) + " " + args + " 2>&1");
}

} // namespace

TEST(CharacterGenerator, TheShippedModelsAreWhatTheGeneratorWrites) {
    if (!HasPython()) GTEST_SKIP() << "python3 is not installed here";
    RunResult r = Generate(FROSTRUN_SOURCE_DIR, "--check");
    EXPECT_EQ(r.status, 0) << r.output << "run python3 " << GENERATOR << " after changing the rig or a look";
}

TEST(CharacterGenerator, RunsRepeatAlikeAndTheCheckNamesAHandEditedFile) {
    if (!HasPython()) GTEST_SKIP() << "python3 is not installed here";
    TempFolder folder;
    // copy_file does not create parent folders, so they must exist first.
    std::filesystem::create_directories(folder / "tools/characters");
    std::filesystem::copy_file(std::string(FROSTRUN_SOURCE_DIR) + "/" + GENERATOR, folder / GENERATOR);

    // The script copied into the temporary folder writes its assets below that folder, which
    // leaves the source tree untouched while the test edits files.
    RunResult first = Generate(folder.Path());
    ASSERT_EQ(first.status, 0) << first.output;
    const std::string written = folder.ReadRaw("assets/resources/_characters/Nubbin.json");
    EXPECT_EQ(written, ShippedData::ReadText(ShippedData::AssetPath("resources/_characters/Nubbin.json")));
    EXPECT_EQ(Generate(folder.Path(), "--check").status, 0);

    // One trailing space keeps the JSON equivalent, so the check can only notice it by comparing
    // bytes.
    folder.WriteRaw("assets/resources/_characters/Nubbin.json", written + " ");
    RunResult stale = Generate(folder.Path(), "--check");
    EXPECT_EQ(stale.status, 1);
    EXPECT_NE(stale.output.find("assets/resources/_characters/Nubbin.json differs"), std::string::npos) << stale.output;
    // Only the edited file may be reported; Rarov stands for the files left as generated.
    EXPECT_EQ(stale.output.find("Rarov"), std::string::npos) << "an untouched file is named: " << stale.output;
    EXPECT_EQ(folder.ReadRaw("assets/resources/_characters/Nubbin.json"), written + " ") << "--check wrote";

    // A plain run must replace the edited file and give back exactly the bytes of the first run.
    ASSERT_EQ(Generate(folder.Path()).status, 0);
    EXPECT_EQ(folder.ReadRaw("assets/resources/_characters/Nubbin.json"), written) << "a second run wrote other bytes";
}

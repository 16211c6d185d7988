// Where the game reads its assets: --assets, then the copy installed beside the
// program, then the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/AssetFolder.h"
#include "platform/TempFolder.h"

using Frostrun::Platform::AssetFolder;
namespace fs = std::filesystem;

TEST(AssetFolder, ExplicitThenInstalledThenSourceTree) {
    FrostrunTest::TempFolder folder;
    // prefix/ is a complete install, half/ has share/frostrun without resources/.
    fs::create_directories(folder / "prefix/bin");
    fs::create_directories(folder / "prefix/share/frostrun/data");
    fs::create_directories(folder / "prefix/share/frostrun/resources");
    fs::create_directories(folder / "half/bin");
    fs::create_directories(folder / "half/share/frostrun/data");
    fs::create_directories(folder / "bare/bin");
    const std::string installed = fs::canonical(folder / "prefix/share/frostrun").string();
    const std::string source = "/source/tree/assets";

    struct Case {
        const char* name;
        std::string explicitDir;
        std::string programDir;
        std::string expected;
    };
    const Case cases[] = {
        {"--assets wins over an install", "/my/assets", folder / "prefix/bin", "/my/assets"},
        {"installed copy beside the program", "", folder / "prefix/bin", installed},
        {"program folder with a trailing slash", "", folder / "prefix/bin/", installed},
        {"program folder through a dot-dot", "", folder / "bare/../prefix/bin", installed},
        {"incomplete install falls back", "", folder / "half/bin", source},
        {"nothing installed falls back", "", folder / "bare/bin", source},
        {"program folder unknown", "", "", source},
        {"program folder missing", "", folder / "gone/bin", source},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AssetFolder::Locate(c.explicitDir, c.programDir, source), c.expected);
    }
}

TEST(AssetFolder, ProgramDirIsTheRunningProgramsFolder) {
    EXPECT_EQ(AssetFolder::ProgramDir(), fs::canonical("/proc/self/exe").parent_path().string());
    // The test program runs from the build tree: no install beside it, so the source tree.
    EXPECT_EQ(AssetFolder::Locate(""), FROSTRUN_ASSET_DIR);
    EXPECT_TRUE(AssetFolder::HoldsAssets(FROSTRUN_ASSET_DIR));
}

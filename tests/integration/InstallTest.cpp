// `cmake --install` of this build into a temporary prefix, and the installed
// game run from a folder far from the source tree, as a player's would be.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "FrostrunVersion.h"
#include "platform/TempFolder.h"
#include "integration/HeadlessGame.h"

namespace fs = std::filesystem;

namespace {

using CommandRun = FrostrunTest::RunResult;
using FrostrunTest::Quote;

// Installs the build into a temporary prefix before each test, then checks the result from
// outside: the files and their bytes, the pixels of the icons, the programs as they run, and the
// desktop files through their validators. Commands go through one helper that changes to a given
// folder first and merges stderr into the output; it quotes only that folder, so callers quote
// their own paths. A second temporary folder is the working folder, which keeps a program from
// finding the source tree by a relative path. The install has to succeed first, as its failure in
// SetUp keeps the test body from running.
CommandRun RunIn(const std::string& folder, const std::string& command) {
    return FrostrunTest::RunCommand("cd " + Quote(folder) + " && " + command + " 2>&1");
}

// A file that cannot be opened reads as empty, so a search in it fails rather than throws.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below a folder, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& folder) {
    // A set makes two listings comparable whatever order the file system returns them in. Folders
    // are left out, so an empty one goes unnoticed.
    std::set<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).generic_string());
    return files;
}

bool HasCommand(const char* name) {
    // The shell itself looks the name up and exits with 0 only when it finds it. The root folder
    // serves as a working folder that exists everywhere.
    return RunIn("/", std::string("command -v ") + name + " >/dev/null").status == 0;
}

class InstalledGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefix given here overrides the one the build was configured with, so nothing is
        // written to the system's own folders.
        CommandRun install = RunIn(elsewhere.Path(), Quote(FROSTRUN_CMAKE_COMMAND) + " --install " +
                                                         Quote(FROSTRUN_BUILD_DIR) + " --prefix " +
                                                         Quote(prefix.Path()));
        ASSERT_EQ(install.status, 0) << install.output;
    }
    fs::path Prefix() const { return prefix.Path(); }
    // Already quoted for the shell: it can go straight into a command line, but it is no path to
    // open and must not be quoted again.
    std::string Game() const { return Quote(prefix / "bin/frostrun"); }

    FrostrunTest::TempFolder prefix;
    FrostrunTest::TempFolder elsewhere; // the working folder, away from the source tree
};

} // namespace

TEST_F(InstalledGame, EveryPieceLandsInItsPlace) {
    struct Case {
        const char* path;
        bool bExecutable;
    };
    const Case cases[] = {
        {"bin/frostrun", true},
        {"bin/frostrun_gamedata_server", true},
        {"share/frostrun/data/gameinit.json", false},
        {"share/applications/io.frostrun.Frostrun.desktop", false},
        {"share/metainfo/io.frostrun.Frostrun.metainfo.xml", false},
        {"share/icons/hicolor/scalable/apps/frostrun.svg", false},
        {"share/man/man6/frostrun.6", false},
        {"share/man/man1/frostrun_gamedata_server.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fs::path file = Prefix() / c.path;
        // Fatal, because file_size throws when the file is missing.
        ASSERT_TRUE(fs::is_regular_file(file));
        EXPECT_GT(fs::file_size(file), 0u);
        // Compared both ways: the programs must be executable and the data files must not be.
        EXPECT_EQ(::access(file.c_str(), X_OK) == 0, c.bExecutable);
    }
    // The assets arrive whole: the same files with the same bytes.
    const fs::path source = FROSTRUN_ASSET_DIR;
    const fs::path installed = Prefix() / "share/frostrun";
    std::set<std::string> files = FilesBelow(source);
    // Equal sets rule out extra files as well as missing ones.
    EXPECT_EQ(FilesBelow(installed), files);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadFile(installed / file), ReadFile(source / file));
    }
    // The version every installed text names is the program's.
    const std::string version = Frostrun::VERSION;
    EXPECT_NE(ReadFile(Prefix() / "share/metainfo/io.frostrun.Frostrun.metainfo.xml")
                  .find("<release version=\"" + version + "\""),
              std::string::npos);
    // The closing quote belongs to the search: with version 1.2, a page that names 1.20 does not
    // match.
    EXPECT_NE(ReadFile(Prefix() / "share/man/man6/frostrun.6").find("\"Frostrun " + version + "\""), std::string::npos);
    EXPECT_NE(ReadFile(Prefix() / "share/man/man1/frostrun_gamedata_server.1").find("\"Frostrun " + version + "\""),
              std::string::npos);
}

TEST_F(InstalledGame, IconsAreDrawnAtEverySize) {
    // The macro expands to a comma-separated list, so the sizes checked are those the build was
    // set up with.
    const int sizes[] = {FROSTRUN_ICON_SIZES};
    ASSERT_GE(std::size(sizes), 2u);
    for (int size : sizes) {
        SCOPED_TRACE(size);
        std::string name = std::to_string(size) + "x" + std::to_string(size);
        fs::path file = Prefix() / "share/icons/hicolor" / name / "apps/frostrun.png";
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four bytes per pixel whatever the file holds, while channels
        // receives the file's own count. The check for 4 below therefore proves that the PNG
        // itself has alpha.
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
        ASSERT_NE(pixels, nullptr) << file;
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
        EXPECT_EQ(channels, 4);
        // Rows follow each other without gaps, four bytes a pixel: in an icon 64 wide, pixel (1,
        // 2) starts at byte (2 * 64 + 1) * 4 = 516.
        auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * w + x) * 4; };
        // Rounded tile: clear corners, an opaque middle.
        EXPECT_EQ(at(0, 0)[3], 0);
        EXPECT_EQ(at(w - 1, h - 1)[3], 0);
        EXPECT_EQ(at(w / 2, h / 2)[3], 255);
        // Sky at the top (more blue than red), snow at the bottom (bright), and the red sled somewhere.
        const unsigned char* sky = at(w / 2, h / 8);
        const unsigned char* snow = at(w / 2, h - h / 8);
        EXPECT_GT(sky[2], sky[0] + 60);
        // The three colours must average more than 200 of 255.
        EXPECT_GT(snow[0] + snow[1] + snow[2], 3 * 200);
        bool bRed = false;
        // Both loops end at the first match. Full opacity is required so that a half-transparent
        // edge pixel does not count as the sled.
        for (int y = 0; y < h && !bRed; ++y)
            for (int x = 0; x < w && !bRed; ++x)
                bRed = at(x, y)[0] > 180 && at(x, y)[1] < 110 && at(x, y)[2] < 110 && at(x, y)[3] == 255;
        EXPECT_TRUE(bRed);
        // The checks since the load do not leave the test when they fail, so the pixels are freed
        // in that case too.
        stbi_image_free(pixels);
    }
    std::string svg = ReadFile(Prefix() / "share/icons/hicolor/scalable/apps/frostrun.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 512 512\""), std::string::npos);
}

TEST_F(InstalledGame, RunsFromAnotherFolderWithTheInstalledAssets) {
    CommandRun version = RunIn(elsewhere.Path(), Game() + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("frostrun ") + Frostrun::VERSION + "\n");
    CommandRun server = RunIn(elsewhere.Path(), Quote(Prefix() / "bin/frostrun_gamedata_server") + " --version");
    EXPECT_EQ(server.status, 0);
    EXPECT_EQ(server.output, std::string("frostrun_gamedata_server ") + Frostrun::VERSION + "\n");

    // The installed copy, not the source tree, although the source tree is there too.
    CommandRun help = RunIn(elsewhere.Path(), Game() + " --help");
    EXPECT_EQ(help.status, 0);
    // The help prints the path with links resolved, so the expected one is resolved the same way;
    // a temporary folder may lie behind a link.
    const std::string assets = fs::canonical(Prefix() / "share/frostrun").string();
    EXPECT_NE(help.output.find("assets: " + assets + "\n"), std::string::npos) << help.output;
    // A folder named by flag replaces the installed one in the printed line, which is all that is
    // checked here.
    CommandRun chosen = RunIn(elsewhere.Path(), Game() + " --help --assets /somewhere/else");
    EXPECT_NE(chosen.output.find("assets: /somewhere/else\n"), std::string::npos) << chosen.output;

    const std::string data = elsewhere / "data";
    CommandRun run = RunIn(elsewhere.Path(), Game() + " --headless --frames 60 --data-dir " + Quote(data));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    // The loop below would also pass over an empty folder, so this makes sure that the game did
    // create its data folder.
    EXPECT_TRUE(fs::is_directory(data));
    // Nothing lands in the working folder but the data folder it was given.
    for (const std::string& file : FilesBelow(elsewhere.Path())) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(file.starts_with("data/"));
    }
}

TEST_F(InstalledGame, DesktopEntryAndMetadataPassTheValidators) {
    // Either tool missing skips the whole test, since a machine without them can still build and
    // install the game.
    if (!HasCommand("desktop-file-validate") || !HasCommand("appstreamcli"))
        GTEST_SKIP() << "desktop-file-validate or appstreamcli is not installed";
    CommandRun desktop =
        RunIn(elsewhere.Path(), "desktop-file-validate " + Quote(Prefix() / "share/applications/io.frostrun.Frostrun.desktop"));
    EXPECT_EQ(desktop.status, 0) << desktop.output;
    // The validator can print warnings and still exit with 0, so its output must be empty too.
    EXPECT_EQ(desktop.output, "");
    CommandRun metainfo = RunIn(elsewhere.Path(), "appstreamcli validate --no-net " +
                                                      Quote(Prefix() / "share/metainfo/io.frostrun.Frostrun.metainfo.xml"));
    // Only the status counts here, as this validator prints a report even on success. The --no-net
    // flag keeps the result independent of a network connection.
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

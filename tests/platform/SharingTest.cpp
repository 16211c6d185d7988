// The desktop share: the picture and the text in "screenshots/" of the data
// folder, reported only as far as the files really exist, and the text on the
// clipboard when there is a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/Sharing.h"
#include "platform/TempFolder.h"

using Frostrun::Platform::DesktopSharing;
using Frostrun::Platform::DiskDataFolder;
using FrostrunTest::TempFolder;

namespace {
// Runs DesktopSharing over a real DiskDataFolder in a temporary folder and compares three accounts
// of each share: the returned Result, the files on disk and the log. The files are read back
// through TempFolder, not through the data folder that wrote them. The picture here is the PNG
// signature followed by plain text, which is enough because the tests compare bytes and decode
// nothing.
const std::string PNG_BYTES = std::string("\x89PNG\r\n\x1a\n", 8) + "picture one";
}

TEST(DesktopShare, WritesThePictureAndTheTextAndASecondShareReplacesThem) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    // With false the clipboard is left out, so this test needs no display and bClipboard must come
    // back false.
    DesktopSharing sharing(folder, false);
    Engine::LogCapture capture;

    DesktopSharing::Result first = sharing.ShareText("Subject one", "Body one #Frostrun", PNG_BYTES);
    EXPECT_TRUE(first.bImage);
    EXPECT_TRUE(first.bText);
    EXPECT_FALSE(first.bClipboard);
    EXPECT_EQ(first.folder, temp.Path() + "/screenshots");
    EXPECT_EQ(temp.ReadRaw("screenshots/share.png"), PNG_BYTES);
    EXPECT_EQ(temp.ReadRaw("screenshots/share.txt"), "Subject one\n\nBody one #Frostrun\n");
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "File exist : True"));

    // The second picture is longer than the first (42 bytes against 19) and the second text
    // shorter (22 against 32), so both appending and overwriting without truncation would show in
    // the comparisons.
    const std::string second = std::string("\x89PNG\r\n\x1a\n", 8) + "picture two, longer than the first";
    DesktopSharing::Result again = sharing.ShareText("Subject two", "Body two", second);
    EXPECT_TRUE(again.bImage);
    EXPECT_EQ(temp.ReadRaw("screenshots/share.png"), second);
    EXPECT_EQ(temp.ReadRaw("screenshots/share.txt"), "Subject two\n\nBody two\n");
}

TEST(DesktopShare, ATextOnlyShareLeavesNoStalePictureBehind) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    DesktopSharing sharing(folder, false);
    // Asserted because the later check that share.png is gone proves nothing unless it was written
    // here.
    ASSERT_TRUE(sharing.ShareText("s", "b", PNG_BYTES).bImage);
    // Created after the first share, so the logged line comes from the text-only one.
    Engine::LogCapture capture;
    DesktopSharing::Result textOnly = sharing.ShareText("s", "text alone", "");
    EXPECT_FALSE(textOnly.bImage);
    EXPECT_TRUE(textOnly.bText);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() + "/screenshots/share.png"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "File exist : False"));
}

TEST(DesktopShare, AFolderThatCannotBeWrittenReportsNothingShared) {
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    // A file where the folder should be: nothing can be written under it.
    temp.WriteRaw("screenshots", "in the way");
    DesktopSharing sharing(folder, false);
    Engine::LogCapture capture;
    DesktopSharing::Result result = sharing.ShareText("s", "b", PNG_BYTES);
    EXPECT_FALSE(result.bImage);
    EXPECT_FALSE(result.bText);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Info, "File exist : False"));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "Share: cannot write screenshots/share.txt"));
}

TEST(DesktopShare, TheTextGoesOnTheClipboardWhenThereIsADisplay) {
    // SDL's clipboard belongs to the video subsystem, so a machine without one skips the test
    // instead of failing it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    TempFolder temp;
    DiskDataFolder folder(temp.Path());
    DesktopSharing sharing(folder, true);
    DesktopSharing::Result result = sharing.ShareText("s", "I scored 1,234 points. #Frostrun", PNG_BYTES);
    EXPECT_TRUE(result.bClipboard);
    char* clip = SDL_GetClipboardText();
    ASSERT_NE(clip, nullptr);
    // The clipboard gets the body alone, without the subject that share.txt puts above it.
    EXPECT_STREQ(clip, "I scored 1,234 points. #Frostrun");
    // SDL allocates the returned text, and the caller must release it with SDL_free.
    SDL_free(clip);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

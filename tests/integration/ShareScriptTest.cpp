// Sharing from the level-complete screen in the real binary: the share button
// leaves the picture and the text in the data folder and says where.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/ImageDecoder.h"
#include "integration/HeadlessGame.h"

using FrostrunTest::HeadlessRun;
using FrostrunTest::RunResult;

TEST_F(HeadlessRun, TheShareButtonSavesThePictureAndTheTextAndNamesTheFolder) {
    RunResult r = Run(R"(frames 30
screen scores 2600 1000 2000 3000 4000 1800 1
frames 80
expect active UICanvas/LevelComplete/Panel/ButtonShare
expect nofile screenshots/share.png
click UICanvas/LevelComplete/Panel/ButtonShare
frames 3
expect file screenshots/share.png
expect file screenshots/share.txt
expect active UICanvas/LevelComplete/Panel/ShareMessage
expect log File exist : True
)");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("script: 6 passed, 0 failed"), std::string::npos) << r.output;
    EXPECT_EQ(folder.ReadRaw("data/screenshots/share.txt"),
              "check out my frostrun run!\n\nnew high score in frostrun! i scored 2,600 points. can you beat that? "
              "#frostrun\n");
    // The picture is the frame at the game's screen size.
    std::string why;
    std::optional<Engine::DecodedImage> picture = Engine::DecodeImage(folder.ReadRaw("data/screenshots/share.png"),
                                                                       {64u << 20, 8192, 8192}, why);
    ASSERT_TRUE(picture) << why;
    EXPECT_GT(picture->width, 0);
    EXPECT_GT(picture->height, 0);
    EXPECT_NE(r.output.find("Shared to " + folder.Path() + "/data/screenshots (picture and text)"), std::string::npos)
        << r.output;
}

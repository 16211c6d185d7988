// The gallery in a real window: a script takes a screenshot with the modal
// dialog up, clicks its OK button, and the dialog closes and calls back.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>

#include "integration/HeadlessGame.h"

using FrostrunTest::Quote;
using FrostrunTest::RunResult;

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    int Brightness(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    }
};

bool Load(const std::string& path, Image& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.w, &out.h, &channels, 4);
    if (!data) return false;
    out.rgba.assign(data, data + static_cast<size_t>(out.w) * out.h * 4);
    stbi_image_free(data);
    return true;
}

class GalleryWindow : public FrostrunTest::HeadlessRun {
protected:
    RunResult RunWindowed(const std::string& script) {
        folder.WriteRaw("script.txt", script);
        // The GL driver keeps allocations for the life of the process: the
        // sanitizer build's leak check would blame the game for them.
        return FrostrunTest::RunCommand(std::string("SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") + FROSTRUN_BINARY +
                          " --scene gallery --data-dir " + Quote(folder / "data") + " --script " +
                          Quote(folder / "script.txt") + " 2>&1");
    }
};

} // namespace

TEST_F(GalleryWindow, ScriptClicksTheDialogAwayAndScreenshotsShowIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display here (scripts/test runs the suite under Xvfb)";
    RunResult r = RunWindowed("frames 5\n"
                              "screenshot with-dialog.png\n"
                              "expect active GalleryCanvas/ModalDialog(Clone)\n"
                              "click GalleryCanvas/ModalDialog(Clone)/Panel/ButtonAccept\n"
                              "frames 2\n"
                              "expect log Gallery: dialog answered ACCEPT\n"
                              "screenshot without-dialog.png\n");
    if (r.status == 3) GTEST_SKIP() << "the window could not open here: " << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    Image with, without;
    ASSERT_TRUE(Load(folder / "data/with-dialog.png", with));
    ASSERT_TRUE(Load(folder / "data/without-dialog.png", without));
    ASSERT_EQ(with.w, 1280);
    ASSERT_EQ(with.h, 720);
    // The dialog's light panel covers the middle; behind it the gallery is dimmed.
    EXPECT_GT(with.Brightness(640, 290), 220);
    EXPECT_LT(with.Brightness(100, 650), without.Brightness(100, 650));
}

// A picture is drawn whole and centred at its own aspect ratio, whatever its rect.
#include <gtest/gtest.h>

#include "engine/ui/UiRawImage.h"

// The picture is scaled by the smaller of the two side ratios. For 400x100 in a 200x200 square
// that is 0.5, giving 200x50 with (200 - 50) / 2 = 75 left above. An empty picture or rect gives
// zero size at the rect's own corner, without centring.
TEST(UiRawImageFit, ThePictureFitsWholeAndCentred) {
    struct Case {
        const char* name;
        Engine::UiRect rect;
        int width, height;
        Engine::UiRect expected;
    } cases[] = {
        {"same aspect fills", {10, 20, 320, 180}, 640, 360, {10, 20, 320, 180}},
        {"wide picture in a square: bars above and below", {0, 0, 200, 200}, 400, 100, {0, 75, 200, 50}},
        {"tall picture in a wide rect: bars left and right", {100, 0, 400, 200}, 100, 200, {250, 0, 100, 200}},
        {"small picture grows to fit", {0, 0, 300, 300}, 3, 1, {0, 100, 300, 100}},
        {"no picture: nothing", {5, 5, 100, 100}, 0, 0, {5, 5, 0, 0}},
        {"no room: nothing", {5, 5, 0, 100}, 10, 10, {5, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::UiRect fit = Engine::UiRawImage::FitCentred(c.rect, c.width, c.height);
        EXPECT_FLOAT_EQ(fit.x, c.expected.x);
        EXPECT_FLOAT_EQ(fit.y, c.expected.y);
        EXPECT_FLOAT_EQ(fit.w, c.expected.w);
        EXPECT_FLOAT_EQ(fit.h, c.expected.h);
    }
}

TEST(UiRawImageFit, AnImageWithoutTextureDrawsNothingAndOneWithATextureDrawsOneQuad) {
    Engine::UiRawImage image;
    Engine::UiDrawList list;
    Engine::UiNodeFrame frame;
    frame.rect = {0, 0, 200, 100};
    image.Fill(list, frame, -1);
    EXPECT_TRUE(list.quads.empty());
    image.SetTexture(7, 100, 100);
    // The clip index given to Fill must arrive unchanged in the quad.
    image.Fill(list, frame, 3);
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].texture, 7u);
    EXPECT_EQ(list.quads[0].clip, 3);
    // A square picture in a 200x100 rect stays 100 wide, leaving 50 on each side.
    EXPECT_FLOAT_EQ(list.quads[0].rect.x, 50);
    EXPECT_FLOAT_EQ(list.quads[0].rect.w, 100);
    image.SetTexture(0, 0, 0);
    // Removes the earlier quad, so anything found afterwards came from the image whose texture was
    // taken away.
    list.Clear();
    image.Fill(list, frame, -1);
    EXPECT_TRUE(list.quads.empty());
}

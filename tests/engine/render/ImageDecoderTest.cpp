// Pictures from outside: PNG and JPEG decode, everything else and anything over
// the limits is refused before its pixels are decoded.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"

namespace {

std::vector<std::uint8_t> Checker(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            // Squares of four pixels: x = 5, y = 0 gives 1 + 0, odd, so it is bright; x = 5, y = 5
            // gives 1 + 1, even, so it is dark.
            const bool bDark = ((x / 4) + (y / 4)) % 2 == 0;
            p[0] = bDark ? 20 : 230;
            // Green runs from 0 at the left to 255 at the right, and blue does the same downwards.
            // The max keeps a picture one pixel wide or high, such as 2049x1, from dividing by
            // zero.
            p[1] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
            p[2] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
            p[3] = 255;
        }
    return rgba;
}

std::string Jpeg(int width, int height) {
    std::vector<std::uint8_t> rgba = Checker(width, height);
    std::string out;
    // stb hands over the file in pieces, so the callback appends. It captures nothing, as a C
    // function pointer requires, and gets the string through the context pointer.
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
        &out, width, height, 4, rgba.data(), 95);
    return out;
}

} // namespace

TEST(ImageDecoder, PngRoundTripsPixelForPixel) {
    // Odd and unequal sides, so swapped dimensions or padded rows would break the comparison.
    const std::vector<std::uint8_t> rgba = Checker(37, 21);
    const std::string png = Engine::EncodePng(37, 21, rgba);
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(Engine::SniffImageFormat(png), Engine::ImageFormat::Png);
    std::string why;
    std::optional<Engine::DecodedImage> image = Engine::DecodeImage(png, {}, why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 37);
    EXPECT_EQ(image->height, 21);
    EXPECT_EQ(image->rgba, rgba);
}

TEST(ImageDecoder, JpegDecodesCloseToTheOriginal) {
    const std::string jpeg = Jpeg(32, 16);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(Engine::SniffImageFormat(jpeg), Engine::ImageFormat::Jpeg);
    std::string why;
    std::optional<Engine::DecodedImage> image = Engine::DecodeImage(jpeg, {}, why);
    ASSERT_TRUE(image) << why;
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 16);
    // Lossy, but the gradient's far corner stays far from its near one.
    const std::uint8_t* first = &image->rgba[0];
    // The last four bytes are the last pixel. Its green was 255 and the first pixel's 0, so the
    // bounds 190 and 60 leave room for the loss. JPEG stores no alpha, so 255 has to be filled in.
    const std::uint8_t* last = &image->rgba[image->rgba.size() - 4];
    EXPECT_LT(first[1], 60);
    EXPECT_GT(last[1], 190);
    EXPECT_EQ(last[3], 255);
}

TEST(ImageDecoder, RefusesWhatIsNoPictureOrBreaksALimit) {
    const std::string png = Engine::EncodePng(64, 8, Checker(64, 8));
    // Half the file still has the signature and the size, so it passes those checks and fails at
    // the pixels.
    std::string truncated = png.substr(0, png.size() / 2);
    std::string gif = "GIF89a" + std::string(64, '\0');
    std::string bmp = "BM" + std::string(64, '\0');
    const std::string wide = Engine::EncodePng(2049, 1, Checker(2049, 1));
    struct Case {
        const char* name;
        std::string bytes;
        Engine::ImageLimits limits;
        const char* why; // part of the reason
    } cases[] = {
        {"empty", "", {}, "not a PNG or JPEG"},
        {"text named like a picture", "<html>not a picture</html>", {}, "not a PNG or JPEG"},
        {"a GIF", gif, {}, "not a PNG or JPEG"},
        {"a BMP", bmp, {}, "not a PNG or JPEG"},
        {"more bytes than allowed", png, {png.size() - 1, 2048, 2048}, "larger than"},
        {"wider than allowed", wide, {}, "2049x1 pixels"},
        {"taller than allowed", png, {1u << 20, 2048, 7}, "64x8 pixels"},
        {"a PNG cut in half", truncated, {}, "does not decode"},
        {"only a PNG signature", png.substr(0, 8), {}, "header"},
    };
    // The limits are bytes, width, height: the 64x8 picture fails against a height of 7 although
    // its width and bytes fit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(Engine::DecodeImage(c.bytes, c.limits, why));
        // A matching part of the reason shows that the intended check refused the picture, not
        // another one.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST(ImageDecoder, EncodingRefusesAFrameWithoutEnoughPixels) {
    // One byte short of the 64 that 4x4 RGBA needs; encoding must refuse it and not read past the
    // end.
    EXPECT_TRUE(Engine::EncodePng(4, 4, std::vector<std::uint8_t>(4 * 4 * 4 - 1)).empty());
    EXPECT_TRUE(Engine::EncodePng(0, 4, {}).empty());
}

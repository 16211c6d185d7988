/*
 * Turns PNG or JPEG bytes into RGBA pixels and RGBA pixels into PNG bytes, with stb doing the
 * codec work. Decoding runs its checks from cheap to costly: encoded size, signature, header
 * dimensions, then the pixels themselves. A check that fails sets why and ends the decode with no
 * image. Encoding shares no state with decoding and reports failure as an empty string.
 */
#include "engine/render/ImageDecoder.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <climits>
#include <cstring>

namespace Engine {

ImageFormat SniffImageFormat(std::string_view bytes) {
    static constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), PNG_SIGNATURE, 8) == 0) return ImageFormat::Png;
    // The casts matter where char is signed: a raw 0xFF byte would compare as -1 and never match.
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
        static_cast<unsigned char>(bytes[2]) == 0xFF)
        return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes, const ImageLimits& limits, std::string& why) {
    if (bytes.size() > limits.maxBytes) {
        why = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    if (SniffImageFormat(bytes) == ImageFormat::Unknown) {
        why = "not a PNG or JPEG picture";
        return std::nullopt;
    }
    // stb takes the length as an int, and a caller may set maxBytes above INT_MAX, so the limit
    // alone does not protect the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        why = "too large";
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // Reads only the header, so the dimensions are known before memory for the pixels is
    // allocated.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        why = std::string("unreadable picture header (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
        why = "picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
              std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight);
        return std::nullopt;
    }
    // The final 4 asks for RGBA output whatever the file holds; channels receives the file's own
    // count and is not the layout of pixels.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        why = std::string("the picture does not decode (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    DecodedImage image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return image;
}

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // A buffer longer than the picture is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return {};
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // The flip flag is global to stb, so it is set on every call to keep rows top to bottom
    // whatever other code chose.
    stbi_flip_vertically_on_write(0);
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) return {};
    return png;
}

} // namespace Engine

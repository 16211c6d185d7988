// Decodes pictures that arrive from outside (downloads) into RGBA pixels, and
// encodes RGBA frames as PNG in memory. Only PNG and JPEG are accepted, told
// apart by their signature, and the size limits are checked before any pixel
// is decoded, so a hostile file costs no more than its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageLimits {
    std::size_t maxBytes = 2u << 20; // encoded size
    int maxWidth = 2048;             // pixels
    int maxHeight = 2048;
};

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width*height*4, rows top to bottom
};

// By the first bytes only; the extension a file claims does not count.
ImageFormat SniffImageFormat(std::string_view bytes);

// Empty with `why` set when the bytes are no PNG or JPEG, break a limit or do not decode.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, const ImageLimits& limits, std::string& why);

// rgba rows top to bottom; empty when it cannot be encoded.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

} // namespace Engine

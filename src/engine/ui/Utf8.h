// UTF-8 walking for text layout and the input field: decode one code point,
// step over whole characters, append a code point. Bad bytes read as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    // The code point at index; index moves past it. index must be < text.size().
    static char32_t Next(std::string_view text, std::size_t& index);
    // Byte index of the character before / after index (clamped to the text).
    static std::size_t PreviousBoundary(std::string_view text, std::size_t index);
    static std::size_t NextBoundary(std::string_view text, std::size_t index);
    static void Append(std::string& out, char32_t codePoint);
    static std::size_t CountCodePoints(std::string_view text);
};

} // namespace Engine

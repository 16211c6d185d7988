/*
 * Decodes, steps over and encodes UTF-8 by byte index. Next is the one decoder: stepping forward
 * and counting go through it, so they agree with it on how many bytes a malformed sequence takes.
 */
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

char32_t Utf8::Next(std::string_view text, std::size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    // The lead byte gives the number of continuation bytes and the top bits of the value; minimum
    // is the smallest value that needs this length.
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; minimum = 0x80; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; minimum = 0x800; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; minimum = 0x10000; }
    else return REPLACEMENT;
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed, so decoding resumes there: C3 41 reads as a
        // replacement, then 'A'.
        if (index >= text.size() || !IsContinuation(static_cast<unsigned char>(text[index]))) return REPLACEMENT;
        // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (static_cast<unsigned char>(text[index++]) & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return REPLACEMENT;
    return cp;
}

std::size_t Utf8::PreviousBoundary(std::string_view text, std::size_t index) {
    if (index > text.size()) index = text.size();
    if (index == 0) return 0;
    --index;
    while (index > 0 && IsContinuation(static_cast<unsigned char>(text[index]))) --index;
    return index;
}

std::size_t Utf8::NextBoundary(std::string_view text, std::size_t index) {
    if (index >= text.size()) return text.size();
    // index is a by-value copy here, so the caller's own index does not move.
    Next(text, index);
    return index;
}

void Utf8::Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = REPLACEMENT;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // 0xE9 becomes C3 A9: the upper bits give 3, the lower six 0x29.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A malformed sequence counts as one for each replacement Next returns.
std::size_t Utf8::CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        Next(text, i);
        ++count;
    }
    return count;
}

} // namespace Engine

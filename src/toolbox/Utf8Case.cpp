/*
 * Changes the case of UTF-8 text one code point at a time. AppendMapped walks the input: ASCII
 * bytes take a short path, longer sequences go through Decode, a case mapping and Encode, and
 * malformed bytes are copied as they are. The public functions differ only in the mappings they
 * pass in, while IsValid uses Decode alone. There is no shared state, so each call depends only on
 * its arguments.
 */
#include "toolbox/Utf8Case.h"

#include <cstdint>

namespace Tinmoth::Toolbox {

namespace {

struct Decoded {
    char32_t codePoint;
    size_t length; // 0: the byte at the position starts no well-formed sequence
};

// Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Needs at < text.size(), since the first byte is read unchecked. Example: C3 89 gives (0x03 << 6)
// | 0x09 = U+00C9, length 2.
Decoded Decode(std::string_view text, size_t at) {
    const unsigned char c0 = static_cast<unsigned char>(text[at]);
    const size_t left = text.size() - at;
    if (c0 < 0x80) return {c0, 1};
    // Starts at C2 because C0 and C1 could only begin overlong forms of ASCII. Stray continuation
    // bytes match no branch and end at the final {0, 0}.
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        if (left < 2) return {0, 0};
        const unsigned char c1 = static_cast<unsigned char>(text[at + 1]);
        if (!IsContinuation(c1)) return {0, 0};
        return {static_cast<char32_t>(((c0 & 0x1F) << 6) | (c1 & 0x3F)), 2};
    }
    if (c0 >= 0xE0 && c0 <= 0xEF) {
        if (left < 3) return {0, 0};
        const unsigned char c1 = static_cast<unsigned char>(text[at + 1]);
        const unsigned char c2 = static_cast<unsigned char>(text[at + 2]);
        // E0 would be overlong below A0; ED above 9F would be a surrogate.
        const unsigned char low = c0 == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = c0 == 0xED ? 0x9F : 0xBF;
        if (c1 < low || c1 > high || !IsContinuation(c2)) return {0, 0};
        return {static_cast<char32_t>(((c0 & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F)), 3};
    }
    if (c0 >= 0xF0 && c0 <= 0xF4) {
        if (left < 4) return {0, 0};
        const unsigned char c1 = static_cast<unsigned char>(text[at + 1]);
        const unsigned char c2 = static_cast<unsigned char>(text[at + 2]);
        const unsigned char c3 = static_cast<unsigned char>(text[at + 3]);
        // F0 followed by less than 90 would be overlong; F4 followed by more than 8F would pass
        // U+10FFFF, the last code point.
        const unsigned char low = c0 == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = c0 == 0xF4 ? 0x8F : 0xBF;
        if (c1 < low || c1 > high || !IsContinuation(c2) || !IsContinuation(c3)) return {0, 0};
        return {static_cast<char32_t>(((c0 & 0x07) << 18) | ((c1 & 0x3F) << 12) | ((c2 & 0x3F) << 6) | (c3 & 0x3F)),
                4};
    }
    return {0, 0};
}

// Writes at `at` and returns the position after; the caller has made room.
char* Encode(char* at, char32_t cp) {
    // The limits are the largest values that fit 7, 11 and 16 payload bits, so the shortest form
    // is always chosen, as Decode demands.
    if (cp < 0x80) {
        *at++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *at++ = static_cast<char>(0xC0 | (cp >> 6));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *at++ = static_cast<char>(0xE0 | (cp >> 12));
        *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *at++ = static_cast<char>(0xF0 | (cp >> 18));
        *at++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *at++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *at++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return at;
}

bool IsEven(char32_t cp) { return (cp & 1) == 0; }

// Latin Extended-A alternates capital and small letters, but the phase flips
// at U+0139 and again at U+014A and U+0179.
char32_t LowerOf(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp < 0xC0) return cp;
    if (cp <= 0xDE) return cp == 0xD7 ? cp : cp + 32; // U+00D7 is the multiplication sign
    // Must come before the range below: 0x130 is even and would otherwise become 0x131, the
    // dotless i.
    if (cp == 0x130) return 'i';
    if (cp >= 0x100 && cp <= 0x137) return IsEven(cp) ? cp + 1 : cp;
    // Here capitals are odd: U+0139 becomes U+013A. U+0138 and U+0149 lie between the ranges and
    // stay unchanged, having no single-character partner in this block.
    if (cp >= 0x139 && cp <= 0x148) return IsEven(cp) ? cp : cp + 1;
    if (cp >= 0x14A && cp <= 0x177) return IsEven(cp) ? cp + 1 : cp;
    if (cp == 0x178) return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E) return IsEven(cp) ? cp : cp + 1;
    // Capital sharp s shrinks from three bytes to two. AppendUpper does not restore it, as it
    // turns U+00DF into "SS".
    if (cp == 0x1E9E) return 0xDF;
    return cp;
}

char32_t UpperOf(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp < 0xE0) return cp;
    if (cp <= 0xFE) return cp == 0xF7 ? cp : cp - 32; // U+00F7 is the division sign
    // The capital of U+00FF lies outside Latin-1, so the offset of 32 does not apply.
    if (cp == 0xFF) return 0x178;
    // Must precede the range below, which would turn 0x131 into 0x130, the dotted capital.
    if (cp == 0x131) return 'I';
    if (cp >= 0x100 && cp <= 0x137) return IsEven(cp) ? cp : cp - 1;
    if (cp >= 0x139 && cp <= 0x148) return IsEven(cp) ? cp - 1 : cp;
    if (cp >= 0x14A && cp <= 0x177) return IsEven(cp) ? cp : cp - 1;
    if (cp >= 0x179 && cp <= 0x17E) return IsEven(cp) ? cp - 1 : cp;
    if (cp == 0x17F) return 'S'; // long s
    return cp;
}

// No mapping here makes a character longer in UTF-8 (even "ß" → "SS" is two
// bytes for two), so the output fits in the input's size and is written in place.
template <typename MapAscii, typename MapOne>
void AppendMapped(std::string& out, std::string_view text, MapAscii&& mapAscii, MapOne&& mapOne) {
    // Text already in `out` is kept and writing starts behind it. `text` must not view `out`
    // itself, because the resize may move or overwrite that buffer.
    const size_t start = out.size();
    out.resize(start + text.size());
    char* write = out.data() + start;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            *write++ = mapAscii(static_cast<char>(c));
            ++i;
            continue;
        }
        // On failure only one byte is consumed, so decoding resumes at the very next byte and a
        // valid character after a broken one is still mapped.
        Decoded d = Decode(text, i);
        if (d.length == 0) {
            *write++ = text[i]; // malformed: keep the byte, casing is not worth losing text over
            ++i;
            continue;
        }
        write = mapOne(write, d.codePoint);
        i += d.length;
    }
    // Cuts off the unused tail: lowering U+0130 reads two bytes but writes one.
    out.resize(static_cast<size_t>(write - out.data()));
}

} // namespace

void Utf8Case::AppendLower(std::string& out, std::string_view text) {
    AppendMapped(
        out, text, [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; },
        [](char* at, char32_t cp) { return Encode(at, LowerOf(cp)); });
}

void Utf8Case::AppendUpper(std::string& out, std::string_view text) {
    AppendMapped(
        out, text, [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; },
        [](char* at, char32_t cp) {
            // Handled here because UpperOf can return only one code point.
            if (cp == 0xDF) {
                *at++ = 'S';
                *at++ = 'S';
                return at;
            }
            return Encode(at, UpperOf(cp));
        });
}

// Reserving the input size up front is enough, as the result is never longer, so the resize inside
// needs no further allocation.
std::string Utf8Case::ToLower(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendLower(out, text);
    return out;
}

std::string Utf8Case::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendUpper(out, text);
    return out;
}

// Stops at the first malformed sequence; empty text is valid.
bool Utf8Case::IsValid(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        Decoded d = Decode(text, i);
        if (d.length == 0) return false;
        i += d.length;
    }
    return true;
}

} // namespace Tinmoth::Toolbox

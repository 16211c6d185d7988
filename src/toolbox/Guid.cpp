/*
 * Turns GUID text into 16 bytes and back. Parse strips blanks, picks a layout by length and hands
 * the digits to ParseDigits, which rejects the text at the first character that does not fit.
 * ToString writes the hyphenated form, which Parse reads back to the same bytes.
 */
#include "toolbox/Guid.h"

namespace Frostrun {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Reads 32 hex digits, with hyphens after digits 8, 12, 16 and 20 when bHyphens.
std::optional<Guid> ParseDigits(std::string_view text, bool bHyphens) {
    if (text.size() != (bHyphens ? 36u : 32u)) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    size_t digit = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // These are text positions: digits 8, 12, 16 and 20 shifted by the hyphens already passed.
        // A hyphen does not advance digit.
        if (bHyphens && (i == 8 || i == 13 || i == 18 || i == 23)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int value = HexValue(text[i]);
        if (value < 0) return std::nullopt;
        // The even digit fills the high half and the odd one the low half: "a7" gives 0xA0, then
        // 0xA7.
        bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] | (digit % 2 ? value : value << 4));
        ++digit;
    }
    return Guid(bytes);
}

} // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (text.size() == 32) return ParseDigits(text, false);
    if (text.size() == 36) return ParseDigits(text, true);
    // 36 characters plus two brackets; a mixed pair, "{" with ")", falls through to nullopt.
    if (text.size() == 38) {
        bool bBraces = text.front() == '{' && text.back() == '}';
        bool bParentheses = text.front() == '(' && text.back() == ')';
        if (bBraces || bParentheses) return ParseDigits(text.substr(1, 36), true);
    }
    return std::nullopt;
}

std::string Guid::ToString() const {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < mBytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(DIGITS[mBytes[i] >> 4]);
        text.push_back(DIGITS[mBytes[i] & 0xF]);
    }
    return text;
}

bool Guid::IsZero() const {
    for (std::uint8_t b : mBytes)
        if (b != 0) return false;
    return true;
}

} // namespace Frostrun

// Static helpers many parts of the game share: the name hash that keys every
// name-indexed table (catalogue, pool, game-init values, metrics), clone and
// path name helpers, inch-pixel conversion for the touch controls, a GUID check.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolbox/Guid.h"

namespace Frostrun {

class GameUtils {
public:
    static constexpr std::uint32_t FNV_OFFSET_32 = 2166136261u;
    static constexpr std::uint32_t FNV_PRIME_32 = 16777619u;
    static constexpr float FALLBACK_DPI = 326.0f; // used when the device reports no density

    // ---- name hash
    // FNV-1a over 16-bit code units, each unit combined in one step. UTF-8 text
    // is hashed as its UTF-16 units: a character outside the BMP gives two
    // surrogates, an invalid byte sequence counts as U+FFFD. Saved metrics are
    // keyed by these values, so the unit-wise (not byte-wise) order stays.
    static constexpr std::uint32_t FNV32Hash(std::u16string_view units) {
        std::uint32_t hash = FNV_OFFSET_32;
        for (char16_t unit : units) hash = (hash ^ static_cast<std::uint32_t>(unit)) * FNV_PRIME_32;
        return hash;
    }
    static constexpr std::uint32_t FNV32Hash(std::string_view utf8) {
        std::uint32_t hash = FNV_OFFSET_32;
        size_t i = 0;
        while (i < utf8.size()) {
            std::uint32_t codePoint = NextCodePoint(utf8, i);
            if (codePoint >= 0x10000) {
                codePoint -= 0x10000;
                hash = (hash ^ (0xD800u + (codePoint >> 10))) * FNV_PRIME_32;
                hash = (hash ^ (0xDC00u + (codePoint & 0x3FF))) * FNV_PRIME_32;
            } else {
                hash = (hash ^ codePoint) * FNV_PRIME_32;
            }
        }
        return hash;
    }
    static constexpr std::uint32_t FNV32Hash(const char* utf8) { return FNV32Hash(std::string_view(utf8)); }

    // ---- names
    // Text before the first "(": the copy "Coin(Clone)" gives "Coin".
    static std::string GetGameObjectBaseNameFromClone(std::string_view goName);
    // Any scene object with Name(); a template so this file needs no engine header.
    template <typename T>
        requires requires(const T& object) { { object.Name() } -> std::convertible_to<std::string_view>; }
    static std::string GetGameObjectBaseNameFromClone(const T& gameObject) {
        return GetGameObjectBaseNameFromClone(std::string_view(gameObject.Name()));
    }
    // Text after the last "/".
    static std::string RemoveDirectoryPath(std::string_view goName);

    // ---- screen density (Platform::DeviceInfo::Current())
    // A device reporting no density logs "Cannot determine DPI for current device" on every call and uses 326.
    static float InchesToPixels(float inches);
    static float PixelsToInches(float pixels);

    // ---- GUID
    // Null text: an error naming ValidGuid, false, zero GUID. Text that is not a
    // GUID (see Guid::Parse): false, zero GUID.
    static bool ValidGuid(const char* guidStr, Guid& guid);

private:
    // Decodes one character at index (advanced past it); a malformed sequence
    // yields U+FFFD and consumes its longest valid prefix, at least one byte.
    static constexpr std::uint32_t NextCodePoint(std::string_view text, size_t& index) {
        constexpr std::uint32_t REPLACEMENT = 0xFFFD;
        auto byteAt = [&text](size_t at) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[at])); };
        std::uint32_t lead = byteAt(index++);
        if (lead < 0x80) return lead;
        int more = 0;
        std::uint32_t codePoint = 0;
        std::uint32_t low = 0x80, high = 0xBF; // allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            codePoint = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;  // overlong
            if (lead == 0xED) high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            codePoint = lead & 0x07;
            if (lead == 0xF0) low = 0x90;  // overlong
            if (lead == 0xF4) high = 0x8F; // beyond U+10FFFF
        } else {
            return REPLACEMENT;
        }
        for (int k = 0; k < more; ++k) {
            if (index >= text.size()) return REPLACEMENT;
            std::uint32_t next = byteAt(index);
            if (next < low || next > high) return REPLACEMENT;
            low = 0x80;
            high = 0xBF;
            codePoint = (codePoint << 6) | (next & 0x3F);
            ++index;
        }
        return codePoint;
    }
};

} // namespace Frostrun

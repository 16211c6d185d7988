// A 128-bit identifier as the game writes it: 36 characters, 8-4-4-4-12
// lower-case hexadecimal. Characters are named by these (catalogue, prefs).
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Frostrun {

class Guid {
public:
    Guid() = default; // the zero GUID
    explicit Guid(const std::array<std::uint8_t, 16>& bytes) : mBytes(bytes) {}

    // 32 hex digits, or 8-4-4-4-12 with hyphens, the latter optionally in {} or ();
    // either case, surrounding blanks ignored. Anything else: nullopt.
    static std::optional<Guid> Parse(std::string_view text);

    std::string ToString() const; // lower-case 8-4-4-4-12
    bool IsZero() const;
    const std::array<std::uint8_t, 16>& Bytes() const { return mBytes; }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<std::uint8_t, 16> mBytes{}; // in the order the digits are written
};

} // namespace Frostrun

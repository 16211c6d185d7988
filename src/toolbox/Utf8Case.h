// Upper and lower casing of UTF-8 text for the game's six languages: ASCII,
// Latin-1 Supplement and Latin Extended-A (plus capital sharp s). Used by the
// localization database's formatting step; independent of the C locale.
#pragma once

#include <string>
#include <string_view>

namespace Tinmoth::Toolbox {

class Utf8Case {
public:
    // Append `text` cased to `out`. Characters without a case (digits,
    // punctuation, "¢", other scripts) and malformed bytes are copied unchanged.
    static void AppendLower(std::string& out, std::string_view text);
    // "ß" becomes "SS", as German writes it on signs; everything else maps one to one.
    static void AppendUpper(std::string& out, std::string_view text);

    static std::string ToLower(std::string_view text);
    static std::string ToUpper(std::string_view text);

    // Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates).
    static bool IsValid(std::string_view text);
};

} // namespace Tinmoth::Toolbox

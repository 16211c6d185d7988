// Every player-visible text of six languages, looked up by key, with the
// game's text style (lower case by default) and number formatting. AppMain owns
// the current database (LocStringDB); screens, notifications and the HUD read it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/resources/Json.h"

namespace Tinmoth::Toolbox {

class LocalizationDatabase {
public:
    // The names are what the preference "CurrSelectedLanguage" stores (EnumName).
    enum class Languages { English = 0, French = 1, Italian = 2, German = 3, Spanish = 4, Portugese = 5 };
    enum class Formatting { NONE = 0, ALLCAPS = 1, LOWERCASE = 2 };

    static constexpr int LANGUAGE_COUNT = 6;
    static constexpr const char* CURRENCY_SYMBOL = "¢"; // U+00A2; the game's font draws it as the coin sign
    static constexpr const char* PLACEHOLDER = "[x]";

    // Key → text for one language. Transparent hashing lets look-ups take a
    // string_view without building a temporary std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using StringMap = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    // ---- Life cycle ---------------------------------------------------------
    LocalizationDatabase() = default;
    // Null (or a JSON null) is a missing document: logs "Localization recieved invalid JSON object".
    explicit LocalizationDatabase(const Engine::Json* json);

    // ---- Filling --------------------------------------------------------------
    // Adds every text of a localization document: the children of an array or
    // object, each {"key", "en", "fr", "it", "de", "es", "pt"}. May be called
    // again to add more. Malformed elements are skipped with a warning; a key
    // seen again replaces the earlier text (last wins).
    void AddDataFromJSON(const Engine::Json* json);
    // Creates the language's map if needed; an existing key is replaced.
    void AddLocalizedString(Languages language, std::string_view key, std::string_view value);

    // ---- Look-up ------------------------------------------------------------
    // The text of `key` in CurrentLanguage, formatted. A key the language lacks
    // gives "::" + key; a language without any text gives
    // "<Language> localization error. Cannot find key <key>". No English fall-back.
    std::string GetLocalizedString(std::string_view key) const; // LocStringFormatting
    std::string GetLocalizedString(std::string_view key, Formatting format) const;
    std::string GetLocalizedStringNoFormatting(std::string_view key) const;
    // As above, then every placeholder replaced by `substitute`, which keeps its
    // own case. The placeholder is matched as formatted: "[X]" under ALLCAPS.
    std::string GetLocalizedStringWithSubtitution(std::string_view key, std::string_view substitute,
                                                  Formatting format) const;
    std::string GetLocalizedStringWithSubtitution(std::string_view key, std::string_view substitute) const;

    // Null means the language has no text yet.
    const StringMap* LanguageStrings(Languages language) const;

    // ---- Formatting -----------------------------------------------------------
    // NONE: unchanged. LOWERCASE: lower case, then backslash-n / backslash-r
    // pairs become line feed / carriage return. ALLCAPS: upper case, then
    // backslash-N / backslash-R pairs do.
    static std::string FormatString(std::string_view str, Formatting format);
    std::string FormatStringWithCurrentFormatting(std::string_view str) const;

    // Whole number, rounded half away from zero, grouped by thousands with the
    // device locale's separator ("N0"): 12345.6 → "12,346" in English.
    static std::string FormatNumber(double num);
    static std::string FormatCurrencyNumber(double num); // "¢" + FormatNumber
    static bool HasCurrencySymbol(std::string_view s);

    // The device locale for digit grouping, e.g. "en_US.UTF-8", "de_DE", "fr".
    // English and unknown locales group with ","; German, Spanish, Italian and
    // Portuguese with "."; French with a narrow no-break space (U+202F).
    static void SetNumberLocale(std::string_view localeName);
    static std::string_view NumberGroupSeparator();

    // ---- Languages ------------------------------------------------------------
    // Accepts an English language name ("French"), an ISO 639 code ("fr",
    // "fra") or a POSIX/BCP 47 locale ("fr_CA.UTF-8", "pt-BR"), any case.
    // Every other device language is English.
    static Languages ConvertSystemLanguage(std::string_view sysLang);
    // The file member of a language: "en", "fr", "it", "de", "es", "pt".
    static const char* LanguageCode(Languages language);

    // ---- Settings (read and set freely) ----------------------------------------
    Formatting LocStringFormatting = Formatting::NONE; // AppMain sets LOWERCASE after each load
    Languages CurrentLanguage = Languages::English;

private:
    // Null substitute: no placeholder replacement.
    std::string Lookup(std::string_view key, Formatting format, const std::string_view* substitute) const;

    // Indexed by Languages; an empty optional means no text of that language was added.
    std::array<std::optional<StringMap>, LANGUAGE_COUNT> mLanguageStrings;
};

// "English", "French", "Italian", "German", "Spanish", "Portugese".
const char* EnumName(LocalizationDatabase::Languages language);
// Exactly one of those names (case-sensitive, as the game writes them); anything else is empty.
std::optional<LocalizationDatabase::Languages> ParseLanguage(std::string_view name);

} // namespace Tinmoth::Toolbox

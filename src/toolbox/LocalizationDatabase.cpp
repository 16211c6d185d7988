/*
 * Keeps one text map per language, answers look-ups in the current language, and writes numbers
 * with a locale's digit grouping. AddDataFromJSON fills the maps through AddLocalizedString, which
 * creates a map at its language's first text. The GetLocalizedString variants meet in Lookup,
 * which formats the text and then puts in the substitute. Number output depends on one file-wide
 * separator that SetNumberLocale sets without touching CurrentLanguage, so the two have to be set
 * separately.
 */
#include "toolbox/LocalizationDatabase.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "toolbox/Utf8Case.h"

namespace Tinmoth::Toolbox {

namespace {

using Languages = LocalizationDatabase::Languages;
using Formatting = LocalizationDatabase::Formatting;

// LanguageCode and EnumName take a row by the enum's numeric value, so a row must stand at the
// position its language has in the enum; reordering rows or enum values alone would mix up names
// and codes.
struct LanguageInfo {
    Languages language;
    const char* name;
    const char* code;      // member name in the localization file
    const char* upperCode; // as the missing-text warning writes it
};

// File member order: the load walks the languages in this order.
constexpr std::array<LanguageInfo, LocalizationDatabase::LANGUAGE_COUNT> LANGUAGES = {{
    {Languages::English, "English", "en", "EN"},
    {Languages::French, "French", "fr", "FR"},
    {Languages::Italian, "Italian", "it", "IT"},
    {Languages::German, "German", "de", "DE"},
    {Languages::Spanish, "Spanish", "es", "ES"},
    {Languages::Portugese, "Portugese", "pt", "PT"},
}};

// Gives the slot in both LANGUAGES and mLanguageStrings. A negative value turns into a huge size_t
// and so also lands on 0.
size_t IndexOf(Languages language) {
    const size_t i = static_cast<size_t>(language);
    return i < LANGUAGES.size() ? i : 0; // a value cast from bad data reads as English
}

constexpr const char* GROUP_COMMA = ",";
constexpr const char* GROUP_DOT = ".";
constexpr const char* GROUP_NARROW_NBSP = "\xE2\x80\xAF"; // U+202F, as French typesetting groups digits
// Shared by all databases and read at each FormatNumber call, so a change affects the next number
// written.
const char* sGroupSeparator = GROUP_COMMA;

// Backslash pairs become control characters, in place (the text only shrinks).
void ReplaceEscapePairs(std::string& text, size_t from, char lineFeedLetter, char returnLetter) {
    // write never passes read, so no unread character is overwritten, and text before from stays
    // untouched. A backslash that starts no known pair is copied alone: two backslashes and an n
    // give one backslash and a line feed.
    size_t write = from;
    for (size_t read = from; read < text.size();) {
        if (text[read] == '\\' && read + 1 < text.size()) {
            const char next = text[read + 1];
            if (next == lineFeedLetter || next == returnLetter) {
                text[write++] = next == lineFeedLetter ? '\n' : '\r';
                read += 2;
                continue;
            }
        }
        text[write++] = text[read++];
    }
    text.resize(write);
}

// Casing runs first and changes the escape letters too, which is why ALLCAPS looks for N and R.
// NONE leaves the backslash pairs in the text as they are.
void AppendFormatted(std::string& out, std::string_view text, Formatting format) {
    const size_t start = out.size();
    switch (format) {
    case Formatting::LOWERCASE:
        Utf8Case::AppendLower(out, text);
        ReplaceEscapePairs(out, start, 'n', 'r');
        return;
    case Formatting::ALLCAPS:
        Utf8Case::AppendUpper(out, text);
        ReplaceEscapePairs(out, start, 'N', 'R');
        return;
    case Formatting::NONE:
        break;
    }
    out.append(text);
}

// Both spellings: casing may have turned one into the other before substitution.
size_t CountPlaceholdersAnyCase(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i + 2 < text.size(); ++i)
        if (text[i] == '[' && (text[i + 1] == 'x' || text[i + 1] == 'X') && text[i + 2] == ']') ++count;
    return count;
}

// The search resumes behind the inserted text, so a substitute that itself contains the
// placeholder is not expanded again and the loop ends.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The language part of a name or locale, ASCII lower-cased: "pt_BR.UTF-8" → "pt".
std::string_view LanguagePart(std::string_view text, std::array<char, 32>& buffer) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The result points into buffer, which must outlive it. Only A to Z are lowered, so "Français"
    // matches its alias but "FRANÇAIS" does not.
    size_t length = 0;
    for (char c : text) {
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ' ' || c == '\t') break;
        if (length == buffer.size()) return {}; // longer than any name we know
        buffer[length++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::string_view(buffer.data(), length);
}

// Aliases are compared with LanguagePart's output, so a new one must be lower-case, at most 32
// bytes long, and free of the characters that end a part, such as "_" or "-". English needs no
// row, being the answer when nothing matches.
struct LanguageAlias {
    const char* alias;
    Languages language;
};

constexpr LanguageAlias LANGUAGE_ALIASES[] = {
    {"french", Languages::French},        {"fr", Languages::French},         {"fra", Languages::French},
    {"fre", Languages::French},           {"français", Languages::French},   {"francais", Languages::French},
    {"italian", Languages::Italian},      {"it", Languages::Italian},        {"ita", Languages::Italian},
    {"italiano", Languages::Italian},     {"german", Languages::German},     {"de", Languages::German},
    {"deu", Languages::German},           {"ger", Languages::German},        {"deutsch", Languages::German},
    {"spanish", Languages::Spanish},      {"es", Languages::Spanish},        {"spa", Languages::Spanish},
    {"español", Languages::Spanish},      {"espanol", Languages::Spanish},   {"portuguese", Languages::Portugese},
    {"portugese", Languages::Portugese},  {"pt", Languages::Portugese},      {"por", Languages::Portugese},
    {"português", Languages::Portugese},  {"portugues", Languages::Portugese},
};

} // namespace

// ---- Life cycle -------------------------------------------------------------------

LocalizationDatabase::LocalizationDatabase(const Engine::Json* json) { AddDataFromJSON(json); }

// ---- Filling ------------------------------------------------------------------------

void LocalizationDatabase::AddDataFromJSON(const Engine::Json* json) {
    if (!json || json->is_null()) {
        Engine::Log::Error("Localization recieved invalid JSON object");
        return;
    }
    if (!json->is_array() && !json->is_object()) {
        Engine::Log::Warning("Localization document has no elements, not an array or object");
        return;
    }
    size_t index = 0;
    Engine::JsonReader::ForEachChild(*json, [&](const Engine::Json& child) {
        const size_t at = index++;
        const Engine::Json* keyMember = Engine::JsonReader::Member(child, "key");
        if (!keyMember || !keyMember->is_string()) {
            Engine::Log::Warning("Localization element skipped, no string key: element " + std::to_string(at));
            return;
        }
        const std::string& key = keyMember->get_ref<const std::string&>();
        // The languages are handled one by one, so a missing or wrong-typed text costs only that
        // language; the other texts of the key are still stored.
        for (const LanguageInfo& info : LANGUAGES) {
            const Engine::Json* text = Engine::JsonReader::Member(child, info.code);
            if (!text) {
                Engine::Log::Warning(std::string("AddDataFromJSON(): WARNING - No ") + info.upperCode +
                                     " translation for key " + key);
            } else if (!text->is_string()) {
                Engine::Log::Warning(std::string("Localization text skipped, not a string: key ") + key +
                                     ", language " + info.code);
            } else {
                AddLocalizedString(info.language, key, text->get_ref<const std::string&>());
            }
        }
    });
}

void LocalizationDatabase::AddLocalizedString(Languages language, std::string_view key, std::string_view value) {
    // The map comes into being with the first text. Lookup relies on this to tell a language with
    // no data from a key that is missing in a loaded language.
    std::optional<StringMap>& strings = mLanguageStrings[IndexOf(language)];
    if (!strings) strings.emplace();
    auto it = strings->find(key);
    if (it != strings->end())
        it->second.assign(value);
    else
        strings->emplace(std::string(key), std::string(value));
}

// ---- Look-up ------------------------------------------------------------------------

std::string LocalizationDatabase::Lookup(std::string_view key, Formatting format,
                                         const std::string_view* substitute) const {
    // A language without a map gives the error sentence, and a missing key gives "::" and the key,
    // so "play" reads "::play", or "::PLAY" in ALLCAPS. The format applies to these fallbacks too.
    std::string out;
    const std::optional<StringMap>& strings = mLanguageStrings[IndexOf(CurrentLanguage)];
    if (!strings) {
        // Formatting the pieces one by one equals formatting the joined text:
        // no piece ends in a backslash.
        AppendFormatted(out, EnumName(CurrentLanguage), format);
        AppendFormatted(out, " localization error. Cannot find key ", format);
        AppendFormatted(out, key, format);
    } else if (auto it = strings->find(key); it == strings->end()) {
        out.reserve(key.size() + 2);
        AppendFormatted(out, "::", format);
        AppendFormatted(out, key, format);
    } else {
        // One allocation for the answer: casing never lengthens the text, and
        // the substitutes are counted before they go in.
        size_t growth = 0;
        // A placeholder is three bytes, so two of them and a ten-byte substitute add 2 * (10 - 3)
        // = 14. The size test keeps the unsigned subtraction from wrapping for shorter
        // substitutes.
        if (substitute && substitute->size() > 3)
            growth = CountPlaceholdersAnyCase(it->second) * (substitute->size() - 3);
        out.reserve(it->second.size() + growth);
        AppendFormatted(out, it->second, format);
    }
    // Substitution comes after formatting, so the substitute keeps its own case and backslash
    // pairs. ALLCAPS has by then turned "[x]" into "[X]", hence the other search text. The
    // fallback texts pass through here as well, so a placeholder inside a key is replaced too.
    if (substitute) ReplaceAll(out, format == Formatting::ALLCAPS ? "[X]" : PLACEHOLDER, *substitute);
    return out;
}

std::string LocalizationDatabase::GetLocalizedString(std::string_view key) const {
    return Lookup(key, LocStringFormatting, nullptr);
}

std::string LocalizationDatabase::GetLocalizedString(std::string_view key, Formatting format) const {
    return Lookup(key, format, nullptr);
}

std::string LocalizationDatabase::GetLocalizedStringNoFormatting(std::string_view key) const {
    return Lookup(key, Formatting::NONE, nullptr);
}

std::string LocalizationDatabase::GetLocalizedStringWithSubtitution(std::string_view key, std::string_view substitute,
                                                                    Formatting format) const {
    return Lookup(key, format, &substitute);
}

std::string LocalizationDatabase::GetLocalizedStringWithSubtitution(std::string_view key,
                                                                    std::string_view substitute) const {
    return Lookup(key, LocStringFormatting, &substitute);
}

const LocalizationDatabase::StringMap* LocalizationDatabase::LanguageStrings(Languages language) const {
    const std::optional<StringMap>& strings = mLanguageStrings[IndexOf(language)];
    return strings ? &*strings : nullptr;
}

// ---- Formatting ---------------------------------------------------------------------

std::string LocalizationDatabase::FormatString(std::string_view str, Formatting format) {
    std::string out;
    out.reserve(str.size());
    AppendFormatted(out, str, format);
    return out;
}

std::string LocalizationDatabase::FormatStringWithCurrentFormatting(std::string_view str) const {
    return FormatString(str, LocStringFormatting);
}

// Rounds to a whole number, collects digits from the right, then writes them from the left.
// 1234567.5 becomes 1234568; a separator follows the digits at i = 6 and i = 3, giving "1,234,568"
// with a comma.
std::string LocalizationDatabase::FormatNumber(double num) {
    // Not a number shows as nothing earned rather than as "nan" on a coin counter.
    if (!std::isfinite(num)) return "0";
    double rounded = std::round(num); // half away from zero, as "N0" does
    constexpr double LIMIT = 9.2e18;  // inside int64
    // Clamping keeps the cast below defined and leaves room for negating whole, since the limit
    // lies inside both ends of int64.
    if (rounded > LIMIT) rounded = LIMIT;
    if (rounded < -LIMIT) rounded = -LIMIT;
    const std::int64_t whole = static_cast<std::int64_t>(rounded);
    std::uint64_t magnitude = whole < 0 ? static_cast<std::uint64_t>(-whole) : static_cast<std::uint64_t>(whole);

    char digits[24];
    int count = 0;
    // The body runs once even for zero, so 0 gives "0". The largest magnitude has 19 digits, which
    // fits the buffer.
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);

    const std::string_view separator = sGroupSeparator;
    std::string out;
    out.reserve(static_cast<size_t>(count) + static_cast<size_t>(count / 3) * separator.size() + 1);
    // Tested on the rounded value, so -0.4 gives "0" and not "-0".
    if (whole < 0) out.push_back('-');
    for (int i = count - 1; i >= 0; --i) {
        out.push_back(digits[i]);
        if (i > 0 && i % 3 == 0) out.append(separator);
    }
    return out;
}

// The symbol goes ahead of the sign, so a negative amount reads symbol, minus, digits.
std::string LocalizationDatabase::FormatCurrencyNumber(double num) { return CURRENCY_SYMBOL + FormatNumber(num); }

bool LocalizationDatabase::HasCurrencySymbol(std::string_view s) {
    return s.find(CURRENCY_SYMBOL) != std::string_view::npos;
}

// Only the language part counts: "de_DE" and "de" both choose the dot. An unknown or empty name
// reads as English and brings back the comma.
void LocalizationDatabase::SetNumberLocale(std::string_view localeName) {
    switch (ConvertSystemLanguage(localeName)) {
    case Languages::German:
    case Languages::Spanish:
    case Languages::Italian:
    case Languages::Portugese:
        sGroupSeparator = GROUP_DOT;
        break;
    case Languages::French:
        sGroupSeparator = GROUP_NARROW_NBSP;
        break;
    case Languages::English:
        sGroupSeparator = GROUP_COMMA;
        break;
    }
}

std::string_view LocalizationDatabase::NumberGroupSeparator() { return sGroupSeparator; }

// ---- Languages ----------------------------------------------------------------------

LocalizationDatabase::Languages LocalizationDatabase::ConvertSystemLanguage(std::string_view sysLang) {
    std::array<char, 32> buffer{};
    const std::string_view part = LanguagePart(sysLang, buffer);
    for (const LanguageAlias& alias : LANGUAGE_ALIASES)
        if (part == alias.alias) return alias.language;
    return Languages::English;
}

const char* LocalizationDatabase::LanguageCode(Languages language) { return LANGUAGES[IndexOf(language)].code; }

const char* EnumName(LocalizationDatabase::Languages language) { return LANGUAGES[IndexOf(language)].name; }

// Takes exactly the spellings EnumName returns, letter case included: "French" parses, while
// "french" gives nullopt although ConvertSystemLanguage accepts it.
std::optional<LocalizationDatabase::Languages> ParseLanguage(std::string_view name) {
    for (const LanguageInfo& info : LANGUAGES)
        if (name == info.name) return info.language;
    return std::nullopt;
}

} // namespace Tinmoth::Toolbox

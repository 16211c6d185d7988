// Look-ups, formatting, number formatting and language choice of the localization database.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/Utf8Case.h"

using Engine::Json;
using Engine::JsonEscapes;
using Engine::JsonReader;
using Engine::LogLevel;
using Tinmoth::Toolbox::LocalizationDatabase;
using Tinmoth::Toolbox::Utf8Case;
using Languages = LocalizationDatabase::Languages;
using Formatting = LocalizationDatabase::Formatting;

namespace {

// Uses EXPECT because ASSERT cannot return from a function with a result. After a parse failure
// the caller gets JSON null, which the database reports as an invalid document.
Json ParseData(std::string_view text) {
    auto r = JsonReader::Parse(text, JsonEscapes::AsWritten);
    EXPECT_TRUE(r.value) << r.error;
    return r.value ? *r.value : Json();
}

// The number locale is process-wide; every test starts and ends in English.
class LocalizationDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetPrintToStderr(false);
        LocalizationDatabase::SetNumberLocale("en_US.UTF-8");
    }
    void TearDown() override {
        LocalizationDatabase::SetNumberLocale("en_US.UTF-8");
        Engine::Log::SetPrintToStderr(true);
    }
};

using OnlyEnglishAndFrench = LocalizationDatabaseTest;

} // namespace

TEST_F(OnlyEnglishAndFrench, WarnsOncePerMissingLanguageAndKeepsTheOthers) {
    // Declared before the database, whose constructor already logs.
    Engine::LogCapture capture;
    Json json = ParseData(R"([{"key":"ui_ok","en":"OK","fr":"D'accord"}])");
    LocalizationDatabase db(&json);

    for (const char* code : {"IT", "DE", "ES", "PT"}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(capture.HasExact(LogLevel::Warning,
                                     std::string("AddDataFromJSON(): WARNING - No ") + code + " translation for key ui_ok"));
    }
    // Six languages less the two given leaves four warnings, and HasExact alone would not notice
    // an extra one.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 4);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    EXPECT_EQ(db.GetLocalizedString("ui_ok"), "OK");
    db.CurrentLanguage = Languages::French;
    EXPECT_EQ(db.GetLocalizedString("ui_ok"), "D'accord");

    // No Italian text at all: the language itself is reported.
    db.CurrentLanguage = Languages::Italian;
    EXPECT_EQ(db.LanguageStrings(Languages::Italian), nullptr);
    EXPECT_EQ(db.GetLocalizedString("ui_ok"), "Italian localization error. Cannot find key ui_ok");

    // Once Italian has any text, a missing key is "::" + key; English is never used instead.
    db.AddLocalizedString(Languages::Italian, "ui_play", "Gioca");
    EXPECT_EQ(db.GetLocalizedString("ui_ok"), "::ui_ok");
    EXPECT_EQ(db.GetLocalizedString("ui_play"), "Gioca");
}

// A missing text is either "::" and the key or the language's error sentence, and it is formatted
// in the same way as a found text. The key takes part in that: UI_Title becomes "::ui_title" in
// lower case. The look-up itself uses the key as given, which is why UI_OK does not find ui_ok.
TEST_F(LocalizationDatabaseTest, MissingTextsAreFormattedLikeTexts) {
    LocalizationDatabase db;
    db.AddLocalizedString(Languages::English, "ui_ok", "OK");
    // French needs one text of some kind, so that its answer for ui_ok is "::ui_ok" and not the
    // sentence for a language without texts.
    db.AddLocalizedString(Languages::French, "ui_other", "Autre");

    struct Case {
        const char* name;
        Languages language;
        const char* key;
        Formatting format;
        std::string expected;
    };
    const Case cases[] = {
        {"missing key, lower case", Languages::English, "UI_Title", Formatting::LOWERCASE, "::ui_title"},
        {"missing key, all caps", Languages::English, "UI_Title", Formatting::ALLCAPS, "::UI_TITLE"},
        {"missing key, as written", Languages::English, "UI_Title", Formatting::NONE, "::UI_Title"},
        {"no English fall-back", Languages::French, "ui_ok", Formatting::NONE, "::ui_ok"},
        {"language without texts", Languages::German, "ui_ok", Formatting::NONE,
         "German localization error. Cannot find key ui_ok"},
        {"language without texts, lower case", Languages::German, "UI_OK", Formatting::LOWERCASE,
         "german localization error. cannot find key ui_ok"},
        {"language without texts, all caps", Languages::Portugese, "ui_ok", Formatting::ALLCAPS,
         "PORTUGESE LOCALIZATION ERROR. CANNOT FIND KEY UI_OK"},
        {"keys are case-sensitive", Languages::English, "UI_OK", Formatting::NONE, "::UI_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.CurrentLanguage = c.language;
        EXPECT_EQ(db.GetLocalizedString(c.key, c.format), c.expected);
    }
}

// The inputs hold a backslash and a letter, not a real line break. Small and capital letters both
// count in a pair, whatever the format. That matters when casing runs first, since ALLCAPS turns
// \n into \N before pairs are replaced: "one\ntwo" goes to "ONE\NTWO" and then to two lines. NONE
// skips both steps.
TEST_F(LocalizationDatabaseTest, FormattingCasesTextThenTurnsEscapePairsIntoLineBreaks) {
    struct Case {
        const char* name;
        std::string input;
        Formatting format;
        std::string expected;
    };
    // Some rows pin down the limits. A backslash with no letter after it, or with one other than n
    // or r, stays. Sharp s becomes two letters in capitals, so "Straße" grows from 6 to 7
    // characters, and casing must not assume an equal count. In "A\xFF\xC3Z" neither byte forms a
    // valid sequence, so both are kept while A and Z are still lowered.
    const Case cases[] = {
        {"lower case line feed", "Hello\\nWorld", Formatting::LOWERCASE, "hello\nworld"},
        {"as written keeps the pair", "Hello\\nWorld", Formatting::NONE, "Hello\\nWorld"},
        {"lower case carriage return", "A\\rB", Formatting::LOWERCASE, "a\rb"},
        {"capital pair under lower case", "Line\\NEnd", Formatting::LOWERCASE, "line\nend"},
        {"all caps line feed", "One\\NTwo", Formatting::ALLCAPS, "ONE\nTWO"},
        {"small pair under all caps", "one\\ntwo\\rthree", Formatting::ALLCAPS, "ONE\nTWO\rTHREE"},
        {"lone trailing backslash", "end\\", Formatting::LOWERCASE, "end\\"},
        {"other escapes stay", "tab\\there", Formatting::LOWERCASE, "tab\\there"},
        {"French accents down", "ÉCOLE ÇA ÀÈÙ ÂÊÎÔÛ ËÏ Œ", Formatting::LOWERCASE, "école ça àèù âêîôû ëï œ"},
        {"French accents up", "élève garçon où cœur", Formatting::ALLCAPS, "ÉLÈVE GARÇON OÙ CŒUR"},
        {"Spanish", "¡Ñandú Año!", Formatting::LOWERCASE, "¡ñandú año!"},
        {"Spanish up", "¿señor?", Formatting::ALLCAPS, "¿SEÑOR?"},
        {"German umlauts", "ÜBER ÄÖ", Formatting::LOWERCASE, "über äö"},
        {"sharp s in capitals", "Straße", Formatting::ALLCAPS, "STRASSE"},
        {"sharp s stays small", "Straße", Formatting::LOWERCASE, "straße"},
        {"Portuguese", "Ação São", Formatting::ALLCAPS, "AÇÃO SÃO"},
        {"Latin Extended-A", "Łódź ĞÜŞ Ÿ", Formatting::LOWERCASE, "łódź ğüş ÿ"},
        {"Latin Extended-A up", "łódź žluťoučký ÿ", Formatting::ALLCAPS, "ŁÓDŹ ŽLUŤOUČKÝ Ÿ"},
        {"coin sign, digits, punctuation", "¢1,500 × 2 ÷ 3! «»", Formatting::ALLCAPS, "¢1,500 × 2 ÷ 3! «»"},
        {"coin sign lower", "WIN ¢200.", Formatting::LOWERCASE, "win ¢200."},
        {"malformed bytes kept", "A\xFF\xC3Z", Formatting::LOWERCASE, "a\xFF\xC3z"},
        {"empty", "", Formatting::ALLCAPS, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalizationDatabase::FormatString(c.input, c.format), c.expected);
    }
}

TEST_F(LocalizationDatabaseTest, CasingLeavesOtherScriptsAlone) {
    // Greek and Cyrillic have cases, but outside our six languages we promise nothing but no damage.
    const std::string text = "Ωμέγα Привет 日本 😀";
    // Equality in both directions shows that Greek and Cyrillic letters are left as they are, and
    // that the four-byte emoji comes through whole.
    EXPECT_EQ(Utf8Case::ToLower(text), text);
    EXPECT_EQ(Utf8Case::ToUpper(text), text);
    EXPECT_TRUE(Utf8Case::IsValid(text));
    EXPECT_FALSE(Utf8Case::IsValid("\xC0\xAF"));     // overlong slash
    EXPECT_FALSE(Utf8Case::IsValid("\xED\xA0\x80")); // surrogate
    EXPECT_FALSE(Utf8Case::IsValid("\xE2\x82"));     // cut short
}

// The text is formatted first and the substitute put in afterwards, so "Win [x] Coins" in lower
// case becomes "win [x] coins" and then "win ABC coins". Formatting last would lower the ABC as
// well.
TEST_F(LocalizationDatabaseTest, SubstitutionHappensAfterFormattingAndKeepsItsCase) {
    LocalizationDatabase db;
    db.AddLocalizedString(Languages::English, "ui_win", "Win [x] Coins");
    db.AddLocalizedString(Languages::English, "ui_twice", "[x] and [x]\\nDone");
    db.AddLocalizedString(Languages::English, "ui_none", "No Placeholder");

    struct Case {
        const char* name;
        const char* key;
        std::string substitute;
        Formatting format;
        std::string expected;
    };
    // The "[x][x]" row shows that inserted text is not searched again; otherwise a substitute
    // holding the placeholder would be replaced without end. In the ui_twice rows both
    // placeholders are replaced, and an empty substitute simply removes them, leaving " and "
    // before the pair that NONE keeps.
    const Case cases[] = {
        {"lower case", "ui_win", "ABC", Formatting::LOWERCASE, "win ABC coins"},
        {"all caps", "ui_win", "aBc", Formatting::ALLCAPS, "WIN aBc COINS"},
        {"as written", "ui_win", "aBc", Formatting::NONE, "Win aBc Coins"},
        {"every placeholder", "ui_twice", "¢1,500", Formatting::LOWERCASE, "¢1,500 and ¢1,500\ndone"},
        {"substitute holding the placeholder", "ui_win", "[x][x]", Formatting::NONE, "Win [x][x] Coins"},
        {"shorter substitute", "ui_twice", "", Formatting::NONE, " and \\nDone"},
        {"no placeholder", "ui_none", "ABC", Formatting::LOWERCASE, "no placeholder"},
        {"missing key", "ui_gone", "ABC", Formatting::LOWERCASE, "::ui_gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db.GetLocalizedStringWithSubtitution(c.key, c.substitute, c.format), c.expected);
    }

    // Without a format argument the call falls back on LocStringFormatting.
    db.LocStringFormatting = Formatting::LOWERCASE;
    EXPECT_EQ(db.GetLocalizedStringWithSubtitution("ui_win", "XY"), "win XY coins");
}

TEST_F(LocalizationDatabaseTest, DefaultFormattingAppliesExceptForNoFormatting) {
    LocalizationDatabase db;
    db.AddLocalizedString(Languages::English, "notification_gift_body", "Your Gift\\nIs Ready");
    // Texts come out as stored until the formatting is set, so line break pairs stay visible as
    // two characters by default.
    EXPECT_EQ(db.LocStringFormatting, Formatting::NONE);
    EXPECT_EQ(db.GetLocalizedString("notification_gift_body"), "Your Gift\\nIs Ready");

    db.LocStringFormatting = Formatting::LOWERCASE;
    EXPECT_EQ(db.GetLocalizedString("notification_gift_body"), "your gift\nis ready");
    // Ignores the LOWERCASE set above, so the capitals and the raw pair are both still there.
    EXPECT_EQ(db.GetLocalizedStringNoFormatting("notification_gift_body"), "Your Gift\\nIs Ready");
    EXPECT_EQ(db.FormatStringWithCurrentFormatting("ABC\\n"), "abc\n");

    db.LocStringFormatting = Formatting::ALLCAPS;
    EXPECT_EQ(db.GetLocalizedString("notification_gift_body"), "YOUR GIFT\nIS READY");
}

TEST_F(LocalizationDatabaseTest, NumbersAreWholeAndGroupedByThousands) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double input;
        std::string expected;
    };
    // Halves go away from zero, so 2.5 gives 3 and not the even neighbour 2. A value that rounds
    // to zero loses its minus sign: -0.4 gives "0", not "-0". Not-a-number also gives "0". Very
    // large input stops at 9.2e18, just under the int64 maximum of about 9.22e18, so 1e30 shows
    // that ceiling and not its own digits.
    const Case cases[] = {
        {"zero", 0, "0"},
        {"below a thousand", 999, "999"},
        {"a thousand", 1000, "1,000"},
        {"five digits", 12345, "12,345"},
        {"rounds up", 12345.6, "12,346"},
        {"rounds down", 12345.4, "12,345"},
        {"half away from zero", 2.5, "3"},
        {"negative half away from zero", -2.5, "-3"},
        {"millions", 1234567, "1,234,567"},
        {"negative keeps its sign", -1234, "-1,234"},
        {"tiny negative is zero", -0.4, "0"},
        {"large", 1e12, "1,000,000,000,000"},
        {"not a number", nan, "0"},
        {"beyond int64 is clamped", 1e30, "9,200,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalizationDatabase::FormatNumber(c.input), c.expected);
    }
    EXPECT_EQ(LocalizationDatabase::FormatCurrencyNumber(1500), "¢1,500");
    EXPECT_EQ(LocalizationDatabase::FormatCurrencyNumber(0), "¢0");
}

// The language part of the locale decides the separator, whatever region or encoding follows it
// and whether "_" or "-" joins them: "fr" and "fr_CA.UTF-8" behave alike. C, empty and unknown
// locales such as ja_JP get the comma.
TEST_F(LocalizationDatabaseTest, DeviceLocaleChoosesTheGroupSeparator) {
    struct Case {
        const char* name;
        const char* locale;
        std::string expected;
    };
    const Case cases[] = {
        {"US English", "en_US.UTF-8", "1,234,567"},
        {"German", "de_DE", "1.234.567"},
        {"Spanish", "es", "1.234.567"},
        {"Italian", "it_IT.UTF-8", "1.234.567"},
        {"Brazilian Portuguese", "pt-BR", "1.234.567"},
        {"French", "fr", "1\u202F234\u202F567"},
        {"Canadian French", "fr_CA.UTF-8", "1\u202F234\u202F567"},
        {"C locale", "C", "1,234,567"},
        {"unknown locale", "ja_JP", "1,234,567"},
        {"empty", "", "1,234,567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each call replaces the previous choice, so no reset is needed between rows; TearDown
        // restores English for later tests.
        LocalizationDatabase::SetNumberLocale(c.locale);
        EXPECT_EQ(LocalizationDatabase::FormatNumber(1234567), c.expected);
    }
    LocalizationDatabase::SetNumberLocale("de_DE");
    EXPECT_EQ(LocalizationDatabase::FormatCurrencyNumber(-1500), "¢-1.500");
}

// The first row feeds FormatCurrencyNumber's own output back in, so writing and recognising the
// sign cannot drift apart.
TEST_F(LocalizationDatabaseTest, CurrencySymbolIsFoundAnywhere) {
    struct Case {
        const char* name;
        std::string input;
        bool expected;
    };
    // In UTF-8 the sign is the two bytes C2 A2. C2 alone also starts other characters, so only the
    // full pair may count.
    const Case cases[] = {
        {"formatted price", LocalizationDatabase::FormatCurrencyNumber(100000), true},
        {"inside a label", "Buy for ¢5", true},
        {"plain number", "1,500", false},
        {"empty", "", false},
        {"half a coin sign", "\xC2", false},
        {"cent-like letters", "c/", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalizationDatabase::HasCurrencySymbol(c.input), c.expected);
    }
}

// Device languages may arrive as names, as short codes in either case, or as codes followed by a
// region. Text that is not recognised ends as English, so the caller has no failure to deal with.
TEST_F(LocalizationDatabaseTest, DeviceLanguageMapsToOneOfSix) {
    struct Case {
        const char* name;
        const char* input;
        Languages expected;
    };
    // The last three rows guard against loose matching. "f" is only part of a code, while
    // "frisian" and the long run of "fr" start with one but have no separator after it, so all
    // three give English. In "fr_CA.UTF-8" the underscore ends the code.
    const Case cases[] = {
        {"name French", "French", Languages::French},
        {"code fr", "fr", Languages::French},
        {"upper-case code", "FR", Languages::French},
        {"POSIX Canadian French", "fr_CA.UTF-8", Languages::French},
        {"name German", "German", Languages::German},
        {"code de", "de", Languages::German},
        {"native German name", "Deutsch", Languages::German},
        {"name Italian", "Italian", Languages::Italian},
        {"POSIX Italian", "it_IT.UTF-8", Languages::Italian},
        {"name Spanish", "Spanish", Languages::Spanish},
        {"BCP 47 Mexican Spanish", "es-MX", Languages::Spanish},
        {"name Portuguese", "Portuguese", Languages::Portugese},
        {"the game's own spelling", "Portugese", Languages::Portugese},
        {"POSIX Brazilian", "pt_BR", Languages::Portugese},
        {"ISO 639-2 code", "por", Languages::Portugese},
        {"Japanese", "Japanese", Languages::English},
        {"Japanese locale", "ja_JP", Languages::English},
        {"English", "English", Languages::English},
        {"C locale", "C", Languages::English},
        {"empty", "", Languages::English},
        {"prefix of a code", "f", Languages::English},
        {"a name starting like one", "frisian", Languages::English},
        {"very long text", "frfrfrfrfrfrfrfrfrfrfrfrfrfrfrfrfrfrfrfr", Languages::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalizationDatabase::ConvertSystemLanguage(c.input), c.expected);
    }
}

TEST_F(LocalizationDatabaseTest, LanguageNamesRoundTripExactly) {
    // The order is that of the enum values, as the loop casts the index. "Portugese" is the
    // spelling the enum name has, so changing it here alone would break the round trip.
    const char* names[] = {"English", "French", "Italian", "German", "Spanish", "Portugese"};
    for (int i = 0; i < LocalizationDatabase::LANGUAGE_COUNT; ++i) {
        SCOPED_TRACE(names[i]);
        const Languages language = static_cast<Languages>(i);
        EXPECT_STREQ(Tinmoth::Toolbox::EnumName(language), names[i]);
        EXPECT_EQ(Tinmoth::Toolbox::ParseLanguage(names[i]), language);
    }
    // Unlike ConvertSystemLanguage, ParseLanguage accepts exact names alone: no other case, no
    // trailing space and no other spelling. It returns an empty optional instead of falling back
    // to English.
    for (const char* bad : {"Portuguese", "german", "", "English "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Tinmoth::Toolbox::ParseLanguage(bad).has_value());
    }
}

TEST_F(LocalizationDatabaseTest, MissingDocumentIsAnErrorAndLeavesItEmpty) {
    struct Case {
        const char* name;
        std::optional<Json> json; // empty: no document at all
    };
    const Case cases[] = {{"no document", std::nullopt}, {"JSON null", Json()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        LocalizationDatabase db(c.json ? &*c.json : nullptr);
        EXPECT_TRUE(capture.HasExact(LogLevel::Error, "Localization recieved invalid JSON object"));
        for (int i = 0; i < LocalizationDatabase::LANGUAGE_COUNT; ++i)
            EXPECT_EQ(db.LanguageStrings(static_cast<Languages>(i)), nullptr);
        // CurrentLanguage was not set, so this also shows that a new database starts in English.
        EXPECT_EQ(db.GetLocalizedString("ui_ok"), "English localization error. Cannot find key ui_ok");
    }
}

// Damage costs no more than the part it touches: an element without a string key is skipped as a
// whole with one warning, while in an element with a good key each bad member is skipped by
// itself.
TEST_F(LocalizationDatabaseTest, MalformedElementsAreSkippedAndTheRestLoads) {
    const char* text = R"([
        {"key":"ui_first","en":"First","fr":"Premier","it":"Primo","de":"Erster","es":"Primero","pt":"Primeiro"},
        {"key":5,"en":"Number key"},
        "just a string",
        {"en":"No key at all"},
        {"key":"ui_mixed","en":"Mixed","fr":7,"it":null,"de":["x"],"es":"Mixto","pt":"Misto"},
        {"key":"ui_first","en":"First again","fr":"Encore","it":"Ancora","de":"Nochmal","es":"Otra","pt":"Outra"}
    ])";
    Json json = ParseData(text);
    Engine::LogCapture capture;
    LocalizationDatabase db(&json);

    // These are the number key, the bare string and the object without a key. The good "en" text
    // beside the number key is lost too.
    EXPECT_EQ(capture.CountContaining("Localization element skipped, no string key"), 3);
    for (const char* line : {"Localization text skipped, not a string: key ui_mixed, language fr",
                             "Localization text skipped, not a string: key ui_mixed, language it",
                             "Localization text skipped, not a string: key ui_mixed, language de"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(capture.HasExact(LogLevel::Warning, line));
    }
    // Three skipped elements and three skipped texts in ui_mixed make 6. Repeating ui_first adds
    // no warning.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 6);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    struct Case {
        const char* name;
        Languages language;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"a repeated key: the last wins", Languages::English, "ui_first", "First again"},
        {"last wins in every language", Languages::German, "ui_first", "Nochmal"},
        {"good members of a mixed element", Languages::Spanish, "ui_mixed", "Mixto"},
        {"bad members are left out", Languages::French, "ui_mixed", "::ui_mixed"},
        {"null member is left out", Languages::Italian, "ui_mixed", "::ui_mixed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.CurrentLanguage = c.language;
        EXPECT_EQ(db.GetLocalizedString(c.key), c.expected);
    }
    ASSERT_NE(db.LanguageStrings(Languages::English), nullptr);
    // Two entries, ui_first and ui_mixed, since the repeat replaced a text and did not add one.
    EXPECT_EQ(db.LanguageStrings(Languages::English)->size(), 2u);
}

TEST_F(LocalizationDatabaseTest, ObjectDocumentsAndRepeatedLoadsAddTexts) {
    // In an object document the outer name, here "a", plays no part in the look-up; the text is
    // stored under the inner "key".
    Json first = ParseData(R"({"a":{"key":"ui_play","en":"Play","fr":"Jouer","it":"Gioca","de":"Spielen","es":"Jugar","pt":"Jogar"}})");
    Json second = ParseData(R"([{"key":"ui_exit","en":"Exit","fr":"Quitter","it":"Esci","de":"Beenden","es":"Salir","pt":"Sair"}])");
    LocalizationDatabase db(&first);
    // A second load adds to what is there, so ui_play stays readable after it.
    db.AddDataFromJSON(&second);
    db.CurrentLanguage = Languages::German;
    EXPECT_EQ(db.GetLocalizedString("ui_play"), "Spielen");
    EXPECT_EQ(db.GetLocalizedString("ui_exit"), "Beenden");
}

TEST_F(LocalizationDatabaseTest, ADocumentWithoutElementsAddsNothing) {
    // These are valid JSON without children. They bring a warning, unlike null, which is an error.
    for (const char* text : {"42", "\"ui_ok\"", "true"}) {
        SCOPED_TRACE(text);
        Json json = ParseData(text);
        Engine::LogCapture capture;
        LocalizationDatabase db(&json);
        EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "Localization document has no elements, not an array or object"));
        EXPECT_EQ(db.LanguageStrings(Languages::English), nullptr);
    }
}

// Random damage to the shipped localization file, fed through the JSON reader
// into the database: it must never crash, must log each bad element, and must
// still hold every good text. Set FROSTRUN_FUZZ_SECONDS to run longer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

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

constexpr int DEFAULT_ITERATIONS = 200;
// The position of each code is also its Languages value, both in Expect and in LoadsAsExpected, so
// the order must follow the enum.
constexpr const char* CODES[] = {"en", "fr", "it", "de", "es", "pt"};

std::string ReadShippedFile() {
    std::ifstream in(FROSTRUN_ASSET_DIR "/data/localization.json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a load of `doc` must give, worked out straight from the document.
struct Expectation {
    std::array<std::map<std::string, std::string>, LocalizationDatabase::LANGUAGE_COUNT> texts;
    int warnings = 0;
    int errors = 0;
};

// Returning null for a value that is not an object lets Expect handle a bare string or number like
// an element without a key.
const Json* Find(const Json& object, const char* name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Restates the loader's rules without using the loader: one error for no document or null, one
// warning for a plain value, one for each child without a string key, and one for each text that
// is missing or not a string. An element with a good key, no "fr" and a number under "it" thus
// gives 2 warnings and 4 texts.
Expectation Expect(const Json* doc) {
    Expectation e;
    if (!doc || doc->is_null()) {
        e.errors = 1;
        return e;
    }
    if (!doc->is_array() && !doc->is_object()) {
        e.warnings = 1;
        return e;
    }
    // Iterating an object visits its member values, so an object document is treated like an
    // array.
    for (const Json& child : *doc) {
        const Json* key = Find(child, "key");
        if (!key || !key->is_string()) {
            ++e.warnings;
            continue;
        }
        // The map's operator[] overwrites, so for a repeated key the later text is the expected
        // one.
        for (size_t i = 0; i < std::size(CODES); ++i) {
            const Json* text = Find(child, CODES[i]);
            if (!text || !text->is_string())
                ++e.warnings;
            else
                e.texts[i][key->get<std::string>()] = text->get<std::string>();
        }
    }
    return e;
}

Json RandomWrongValue(std::mt19937& rng) {
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
    case 0: return Json(42.5f);
    case 1: return Json(nullptr);
    case 2: return Json::array({1, "two", nullptr});
    case 3: return Json::object({{"en", "nested"}});
    case 4: return Json(true);
    // Not a wrong type but a string of zero to three backslashes, which feeds empty texts and lone
    // or doubled backslashes to the formatter.
    default: return Json(std::string(std::uniform_int_distribution<int>(0, 3)(rng), '\\'));
    }
}

char RandomByte(std::mt19937& rng) {
    static const char interesting[] = "\"{}[],:\\nNrR[x]0 \x80\xC3\xE2\xFF";
    // Half of the draws come from characters that matter to JSON, placeholders or UTF-8. The
    // bounds are inclusive and sizeof counts the closing zero, so sizeof - 2 is the index of the
    // last listed byte.
    if (std::uniform_int_distribution<int>(0, 1)(rng) == 0)
        return interesting[std::uniform_int_distribution<size_t>(0, sizeof(interesting) - 2)(rng)];
    return static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
}

// Damaged text; the reader may or may not accept it.
std::string MutateText(const std::string& original, std::mt19937& rng) {
    std::string text = original;
    // Worked out afresh at each call, so the range grows with insertions. The text must not be
    // empty, or size() - 1 would wrap round.
    auto position = [&]() { return std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng); };
    switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
    // At least one byte is cut, and possibly all.
    case 0: text.resize(std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng)); break;
    case 1:
        for (int n = std::uniform_int_distribution<int>(1, 8)(rng); n > 0; --n) text[position()] = RandomByte(rng);
        break;
    default:
        for (int n = std::uniform_int_distribution<int>(1, 8)(rng); n > 0; --n)
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(position()), RandomByte(rng));
        break;
    }
    return text;
}

// A well-formed document with elements of the wrong shape.
Json MutateStructure(Json doc, std::mt19937& rng) {
    // An empty document ends the loop, because size() - 1 would wrap below.
    for (int n = std::uniform_int_distribution<int>(1, 6)(rng); n > 0 && !doc.empty(); --n) {
        const size_t at = std::uniform_int_distribution<size_t>(0, doc.size() - 1)(rng);
        Json& element = doc[at];
        const char* member = std::uniform_int_distribution<int>(0, 2)(rng) == 0
                                 ? "key"
                                 : CODES[std::uniform_int_distribution<size_t>(0, std::size(CODES) - 1)(rng)];
        switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
        case 0:
            if (element.is_object()) element[member] = RandomWrongValue(rng);
            break;
        case 1:
            if (element.is_object()) element.erase(member);
            break;
        case 2: element = RandomWrongValue(rng); break;
        case 3: { // a repeated key with a new text: the later one must win
            // A copy, since push_back may move the array's storage and would leave a reference
            // into it dangling.
            Json repeat = doc[at];
            // When the choice fell on "key", "en" is changed instead, so the copy keeps the key it
            // is to repeat.
            if (repeat.is_object()) repeat[member == std::string_view("key") ? "en" : member] = "Later Text";
            doc.push_back(std::move(repeat));
            break;
        }
        // Returns at once, as the new value may not be an array and the next round could not index
        // it.
        default: doc = RandomWrongValue(rng); return doc; // the whole document
        }
    }
    return doc;
}

// Checks one load; returns false after the first mismatch so a bad run stays readable.
bool LoadsAsExpected(const Json* doc) {
    const Expectation expected = Expect(doc);
    // The constructor does the loading and logging, so the capture has to exist first.
    Engine::LogCapture capture;
    // Held in an optional so that it can be built inside EXPECT_NO_THROW and used afterwards; if
    // the constructor throws, it stays empty.
    std::optional<LocalizationDatabase> db;
    EXPECT_NO_THROW(db.emplace(doc));
    if (!db) return false;
    EXPECT_EQ(capture.Count(LogLevel::Warning), expected.warnings);
    EXPECT_EQ(capture.Count(LogLevel::Error), expected.errors);

    for (int i = 0; i < LocalizationDatabase::LANGUAGE_COUNT; ++i) {
        const Languages language = static_cast<Languages>(i);
        const auto& texts = expected.texts[static_cast<size_t>(i)];
        const LocalizationDatabase::StringMap* strings = db->LanguageStrings(language);
        // A language without texts has no map at all rather than an empty one.
        EXPECT_EQ(strings == nullptr, texts.empty()) << CODES[i];
        EXPECT_EQ(strings ? strings->size() : 0u, texts.size()) << CODES[i];
        db->CurrentLanguage = language;
        for (const auto& [key, value] : texts) {
            EXPECT_EQ(db->GetLocalizedString(key, Formatting::NONE), value) << CODES[i] << " " << key;
            for (Formatting format : {Formatting::LOWERCASE, Formatting::ALLCAPS}) {
                const std::string shown = db->GetLocalizedStringWithSubtitution(key, "¢1,500", format);
                EXPECT_TRUE(Utf8Case::IsValid(shown)) << CODES[i] << " " << key;
            }
            if (::testing::Test::HasFailure()) return false;
        }
        EXPECT_EQ(db->GetLocalizedString("no_such_key_anywhere", Formatting::NONE),
                  texts.empty() ? std::string(Tinmoth::Toolbox::EnumName(language)) +
                                      " localization error. Cannot find key no_such_key_anywhere"
                                : std::string("::no_such_key_anywhere"));
    }
    return !::testing::Test::HasFailure();
}

class LocalizationRandomized : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetPrintToStderr(false);
        mText = ReadShippedFile();
        ASSERT_FALSE(mText.empty());
        auto parsed = JsonReader::Parse(mText, JsonEscapes::AsWritten);
        ASSERT_TRUE(parsed.value) << parsed.error;
        mJson = std::move(*parsed.value);
    }
    void TearDown() override { Engine::Log::SetPrintToStderr(true); }

    // Iterations by default; with FROSTRUN_FUZZ_SECONDS, for that long with a fresh seed.
    template <typename F>
    void Run(F&& oneCase) {
        const char* seconds = std::getenv("FROSTRUN_FUZZ_SECONDS");
        // atof gives 0 for text that is not a number, so such a setting falls back to the fixed
        // number of cases.
        const double budget = seconds ? std::atof(seconds) : 0.0;
        const unsigned baseSeed = budget > 0 ? std::random_device{}() : 20240611u;
        const auto start = std::chrono::steady_clock::now();
        for (unsigned i = 0;; ++i) {
            if (budget > 0) {
                std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                if (spent.count() >= budget) break;
            } else if (i >= DEFAULT_ITERATIONS) {
                break;
            }
            // Each case seeds its own generator, so the seed shown in a failure is enough to
            // repeat that case alone.
            const unsigned seed = baseSeed + i;
            SCOPED_TRACE("seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            if (!oneCase(rng)) return;
        }
    }

    std::string mText;
    Json mJson;
};

} // namespace

TEST_F(LocalizationRandomized, DamagedTextNeverCrashesTheLoad) {
    Run([&](std::mt19937& rng) {
        const std::string text = MutateText(mText, rng);
        auto parsed = JsonReader::Parse(text, JsonEscapes::AsWritten);
        if (!parsed.value) {
            EXPECT_FALSE(parsed.error.empty());
            return LoadsAsExpected(nullptr); // what the game does with an unreadable file
        }
        // Damage inside a text can still leave valid JSON, so the expectation is taken from the
        // parsed result and not from the shipped file.
        return LoadsAsExpected(&*parsed.value);
    });
}

TEST_F(LocalizationRandomized, WrongShapesAreSkippedAndTheRestLoads) {
    Run([&](std::mt19937& rng) {
        // mJson is passed by value, so each case starts from the undamaged document.
        const Json doc = MutateStructure(mJson, rng);
        return LoadsAsExpected(&doc);
    });
}

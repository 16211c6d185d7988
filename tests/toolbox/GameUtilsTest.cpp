/*
 * Checks the helpers for hashing, names and screen units. The hash tests compare UTF-8 and UTF-16
 * input against one small reference, HashOfUnits, so both forms of a name must lead to the same
 * key. The name tests cut clone suffixes and folder paths from strings. The unit tests depend on a
 * current device shared by the whole program, which their fixture installs and removes around each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/Log.h"
#include "platform/DeviceInfo.h"
#include "toolbox/GameUtils.h"

using Frostrun::GameUtils;
using Frostrun::Platform::DeviceInfo;

namespace {

// FNV-1a over an explicit list of 16-bit units, the way the save files were keyed.
std::uint32_t HashOfUnits(std::initializer_list<std::uint32_t> units) {
    // Starts at the FNV offset basis, so an empty list gives exactly that number. The
    // multiplication relies on unsigned 32-bit arithmetic wrapping around, and a wider type would
    // give other hashes.
    std::uint32_t hash = 2166136261u;
    for (std::uint32_t unit : units) hash = (hash ^ unit) * 16777619u;
    return hash;
}

} // namespace

// Evaluated while compiling, so the hash has to stay usable in constant expressions for both kinds
// of literal.
static_assert(GameUtils::FNV32Hash("") == 2166136261u);
static_assert(GameUtils::FNV32Hash("CoinsPerSpin") == GameUtils::FNV32Hash(u"CoinsPerSpin"));

TEST(GameUtilsHash, KnownValues) {
    EXPECT_EQ(GameUtils::FNV32Hash(""), 2166136261u);
    EXPECT_EQ(GameUtils::FNV32Hash("a"), ((2166136261u ^ 97u) * 16777619u));
    EXPECT_EQ(GameUtils::FNV32Hash("a"), 0xE40C292Cu);     // the published FNV-1a vector
    EXPECT_EQ(GameUtils::FNV32Hash("foobar"), 0xBF9CF968u); // ASCII units equal its bytes
    EXPECT_EQ(GameUtils::FNV32Hash(u""), 2166136261u);
}

// The unit is 16 bits wide and is mixed in one step, so e acute counts as the single 0xE9 and not
// as its two UTF-8 bytes. Characters above U+FFFF become a pair: U+1F600 less 0x10000 is 0xF600,
// whose upper ten bits give 0xD83D and lower ten 0xDE00. The NUL row passes its length explicitly,
// as a plain literal would end at the NUL.
TEST(GameUtilsHash, Utf8IsHashedAsUtf16Units) {
    struct Case { const char* name; std::string utf8; std::u16string utf16; std::uint32_t expected; };
    const Case cases[] = {
        {"e acute is one unit", "\xC3\xA9", u"\u00E9", HashOfUnits({0xE9})},
        {"euro sign is one unit", "\xE2\x82\xAC", u"\u20AC", HashOfUnits({0x20AC})},
        {"emoji is two surrogates", "\xF0\x9F\x98\x80", u"\U0001F600", HashOfUnits({0xD83D, 0xDE00})},
        {"highest character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", HashOfUnits({0xDBFF, 0xDFFF})},
        {"mixed name", "Caf\xC3\xA9(Clone)", u"Caf\u00E9(Clone)",
         HashOfUnits({'C', 'a', 'f', 0xE9, '(', 'C', 'l', 'o', 'n', 'e', ')'})},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3), HashOfUnits({'a', 0, 'b'})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameUtils::FNV32Hash(c.utf8), c.expected);
        EXPECT_EQ(GameUtils::FNV32Hash(c.utf16), c.expected);
    }
}

// A sequence that starts well but is cut short counts as one U+FFFD, so E2 82 gives one. When the
// second byte already cannot follow the lead, as in overlong forms, surrogates and values past
// U+10FFFF, each byte gives its own: C0 AF gives two. The byte that breaks a sequence is read
// again as a new start, so C3 C3 A9 gives U+FFFD and then 0xE9.
TEST(GameUtilsHash, InvalidUtf8CountsAsReplacementCharacters) {
    struct Case { const char* name; std::string utf8; std::uint32_t expected; };
    const Case cases[] = {
        {"lone continuation", "\x80", HashOfUnits({0xFFFD})},
        {"byte never used", "a\xFF" "b", HashOfUnits({'a', 0xFFFD, 'b'})},
        {"truncated euro at end", "\xE2\x82", HashOfUnits({0xFFFD})},
        {"truncated euro then ASCII", "\xE2\x82z", HashOfUnits({0xFFFD, 'z'})},
        {"overlong slash", "\xC0\xAF", HashOfUnits({0xFFFD, 0xFFFD})},
        {"overlong three bytes", "\xE0\x80\xAF", HashOfUnits({0xFFFD, 0xFFFD, 0xFFFD})},
        {"encoded surrogate", "\xED\xA0\x80", HashOfUnits({0xFFFD, 0xFFFD, 0xFFFD})},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", HashOfUnits({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD})},
        {"truncated emoji", "\xF0\x9F\x98", HashOfUnits({0xFFFD})},
        {"lead byte then new lead", "\xC3\xC3\xA9", HashOfUnits({0xFFFD, 0xE9})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameUtils::FNV32Hash(c.utf8), c.expected);
    }
}

// Everything from the first parenthesis on is removed, so two suffixes go at once. The blank
// before it stays, and "Gate (1)" gives "Gate " with its trailing space.
TEST(GameUtilsNames, BaseNameFromClone) {
    struct Case { const char* name; const char* input; const char* expected; };
    const Case cases[] = {
        {"clone", "CoinBig(Clone)", "CoinBig"},
        {"no parenthesis", "CoinBig", "CoinBig"},
        {"starts with parenthesis", "(Clone)", ""},
        {"two suffixes", "Log(Clone)(Clone)", "Log"},
        {"space before suffix", "Gate (1)", "Gate "},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameUtils::GetGameObjectBaseNameFromClone(c.input), c.expected);
    }
}

TEST(GameUtilsNames, BaseNameFromAnythingNamed) {
    // A local type with nothing but Name() is enough, so the helper does not depend on a
    // particular object class.
    struct Named {
        std::string mName;
        const std::string& Name() const { return mName; }
    };
    EXPECT_EQ(GameUtils::GetGameObjectBaseNameFromClone(Named{"Magnet(Clone)"}), "Magnet");
}

// Keeps what follows the last slash, which is nothing when the path ends in one.
TEST(GameUtilsNames, RemoveDirectoryPath) {
    struct Case { const char* name; const char* input; const char* expected; };
    const Case cases[] = {
        {"nested", "_ui/icons/icon_coin", "icon_coin"},
        {"no folder", "icon_coin", "icon_coin"},
        {"trailing slash", "_ui/icons/", ""},
        {"leading slash", "/icon_coin", "icon_coin"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameUtils::RemoveDirectoryPath(c.input), c.expected);
    }
}

// The current device is replaced for each test and put back afterwards.
class DeviceWithDensity : public ::testing::Test {
protected:
    void SetUp() override { DeviceInfo::SetCurrent(&mDevice); }
    // The shared pointer refers to a member of this fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { DeviceInfo::SetCurrent(nullptr); }
    DeviceInfo mDevice;
};

TEST_F(DeviceWithDensity, UnknownDensityWarnsEveryCallAndUses326) {
    // A density of 0 means unknown. The conversions then use 326: 0.5 * 326 = 163 pixels, and 652
    // / 326 = 2 inches.
    mDevice.SetScreen(1280, 720, 0.0f);
    Engine::LogCapture capture;
    EXPECT_FLOAT_EQ(GameUtils::InchesToPixels(0.5f), 163.0f);
    EXPECT_FLOAT_EQ(GameUtils::PixelsToInches(652.0f), 2.0f);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Cannot determine DPI for current device"));
    // One warning for each of the two conversions; it is not limited to the first.
    EXPECT_EQ(capture.CountContaining("Cannot determine DPI for current device"), 2);
}

TEST_F(DeviceWithDensity, KnownDensityConvertsSilently) {
    mDevice.SetScreen(1280, 720, 160.0f);
    Engine::LogCapture capture;
    // 0.5 * 160 = 80, and 400 / 160 = 2.5 below, so the device's own density is used and not the
    // fallback.
    EXPECT_FLOAT_EQ(GameUtils::InchesToPixels(0.5f), 80.0f);
    EXPECT_FLOAT_EQ(GameUtils::PixelsToInches(400.0f), 2.5f);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 0);
}

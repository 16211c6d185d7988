// The enum name tables: each name parses to its value and back, anything else
// (other case, padding, an empty text, a value past the end) does not.
#include <gtest/gtest.h>

#include "engine/core/EnumNames.h"
#include "toolbox/AppState.h"

namespace {

// The values run from 0 without gaps, so a value is also the position of its name in the list
// below.
enum class Weather { Clear, Snow, Blizzard };
// The names are parted by a space in one place and by a newline plus a space in the other, so the
// splitting has to cope with runs of mixed white space.
constexpr auto WEATHER = Engine::MakeEnumNames<Weather, 3>("Clear Snow\n Blizzard");

static_assert(WEATHER.Parse("Snow") == Weather::Snow, "tables work at compile time");

TEST(EnumNames, NamesAndValuesRoundTrip) {
    struct Case {
        const char* text;
        std::optional<Weather> expected;
    };
    const Case cases[] = {
        {"Clear", Weather::Clear}, {"Snow", Weather::Snow}, {"Blizzard", Weather::Blizzard},
        {"snow", std::nullopt},    {"Snow ", std::nullopt}, {"", std::nullopt},
        {"Sno", std::nullopt},     {"ClearSnow", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WEATHER.Parse(c.text), c.expected);
        if (c.expected) {
            EXPECT_STREQ(WEATHER.Name(*c.expected), c.text);
        }
    }
    // 3 is the first value past the end and gives the default "?"; the second call shows that the
    // caller can choose another fallback.
    EXPECT_STREQ(WEATHER.Name(static_cast<Weather>(3)), "?");
    EXPECT_STREQ(WEATHER.Name(static_cast<Weather>(7), ""), "");
}

TEST(EnumNames, EveryAppStateAndCommandNameParsesBackToItself) {
    // Gift is the upper bound of both loops, so a value placed after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Frostrun::AppState::Gift); ++i) {
        const auto state = static_cast<Frostrun::AppState>(i);
        SCOPED_TRACE(Frostrun::EnumName(state));
        EXPECT_EQ(Frostrun::ParseAppState(Frostrun::EnumName(state)), state);
    }
    for (int i = 0; i <= static_cast<int>(Frostrun::AppCommand::Gift); ++i) {
        const auto command = static_cast<Frostrun::AppCommand>(i);
        SCOPED_TRACE(Frostrun::EnumName(command));
        EXPECT_EQ(Frostrun::ParseAppCommand(Frostrun::EnumName(command)), command);
    }
    // A round trip would also pass if names were swapped consistently, so two spellings are pinned
    // here.
    EXPECT_STREQ(Frostrun::EnumName(Frostrun::AppState::LevelComplete), "LevelComplete");
    EXPECT_STREQ(Frostrun::EnumName(Frostrun::AppCommand::ViewGiftAd), "ViewGiftAd");
}

} // namespace

/*
 * Checks how DeviceInfo settles on a language, a screen size and density, a current instance and a
 * platform name. Language tests go from cleaning one locale string, through choosing among
 * environment variables, to the override that beats both. Tests that touch the environment share a
 * fixture that starts them with the locale variables unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "platform/DeviceInfo.h"

using Frostrun::Platform::DeviceInfo;

namespace {

// Sets locale variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
protected:
    // The position in this list ties each name to its saved value in mSaved, so both loops must
    // walk it in the same order.
    static constexpr const char* VARIABLES[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (const char* name : VARIABLES) {
            const char* value = std::getenv(name);
            // The value is copied into a string before the unset, since the pointer from getenv
            // may not stay valid after the environment changes.
            mSaved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < mSaved.size(); ++i) {
            if (mSaved[i]) ::setenv(VARIABLES[i], mSaved[i]->c_str(), 1);
            else ::unsetenv(VARIABLES[i]);
        }
    }

    // An empty optional means the variable was not set, which differs from set to an empty string,
    // and TearDown restores the two differently.
    std::vector<std::optional<std::string>> mSaved;
};

} // namespace

// Encoding and modifier are cut off, so the hyphens in ISO-8859-1 never reach the result, while
// the one in it-IT becomes an underscore. Empty text stays empty instead of becoming en.
TEST(DeviceInfoLanguage, LocaleTextIsNormalised) {
    struct Case { const char* name; const char* raw; const char* expected; };
    const Case cases[] = {
        {"language and country", "fr_FR", "fr_FR"},
        {"with encoding", "de_DE.UTF-8", "de_DE"},
        {"with modifier", "es_ES@euro", "es_ES"},
        {"encoding and modifier", "pt_PT.ISO-8859-1@euro", "pt_PT"},
        {"BCP 47 hyphen", "it-IT", "it_IT"},
        {"language only", "it", "it"},
        {"C", "C", "en"},
        {"C with encoding", "C.UTF-8", "en"},
        {"POSIX", "POSIX", "en"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DeviceInfo::NormaliseLocale(c.raw), c.expected);
    }
}

// Each step sets a stronger variable while the weaker ones stay set, so the result shows
// precedence.
TEST_F(LocaleEnvironment, EnvironmentIsReadInPosixOrder) {
    EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), "");
    ::setenv("LANG", "it_IT.UTF-8", 1);
    EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), "it_IT");
    ::setenv("LC_MESSAGES", "es_ES", 1);
    EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), "es_ES");
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), "fr_FR");
    ::setenv("LC_ALL", "", 1); // an empty variable does not count
    EXPECT_EQ(DeviceInfo::LanguageFromEnvironment(), "es_ES");
}

TEST_F(LocaleEnvironment, OverrideWinsOverTheSystemLanguage) {
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    DeviceInfo info;
    EXPECT_EQ(info.Language(), "de_DE");
    // The override comes back exactly as given, with no locale clean-up, and an empty one removes
    // it.
    info.SetLanguageOverride("French");
    EXPECT_EQ(info.Language(), "French");
    info.SetLanguageOverride("");
    EXPECT_EQ(info.Language(), "de_DE");
}

TEST_F(LocaleEnvironment, PlainCLocaleIsEnglish) {
    ::setenv("LANG", "C", 1);
    EXPECT_EQ(DeviceInfo().Language(), "en");
    ::unsetenv("LANG");
    // With nothing set the environment lookup gives an empty string, and Language() turns that
    // into en.
    EXPECT_EQ(DeviceInfo().Language(), "en");
}

TEST(DeviceInfoScreen, HeadlessDefaultsAndHostSettings) {
    DeviceInfo info;
    EXPECT_EQ(info.ScreenWidth(), 1280);
    EXPECT_EQ(info.ScreenHeight(), 720);
    EXPECT_EQ(info.Dpi(), 0.0f);
    EXPECT_FALSE(info.RefreshFromDisplay()) << "SDL video is not running in tests";
    // A failed refresh must leave the earlier size in place.
    EXPECT_EQ(info.ScreenWidth(), 1280);

    info.SetScreen(2436, 1125, 458.0f);
    EXPECT_EQ(info.ScreenWidth(), 2436);
    EXPECT_EQ(info.ScreenHeight(), 1125);
    EXPECT_EQ(info.Dpi(), 458.0f);
    info.SetScreen(800, 600, -5.0f); // nonsense density means unknown
    EXPECT_EQ(info.Dpi(), 0.0f);
}

TEST(DeviceInfoCurrent, InstalledInstanceIsCurrentUntilCleared) {
    DeviceInfo& builtIn = DeviceInfo::Current();
    DeviceInfo mine;
    mine.SetScreen(1, 2, 3.0f);
    DeviceInfo::SetCurrent(&mine);
    EXPECT_EQ(&DeviceInfo::Current(), &mine);
    // The pointer to the local object has to be cleared before that object goes out of scope.
    DeviceInfo::SetCurrent(nullptr);
    EXPECT_EQ(&DeviceInfo::Current(), &builtIn);
}

TEST(DeviceInfoPlatform, KindNamesAreDistinct) {
    using Frostrun::Platform::PlatformKind;
    const PlatformKind kinds[] = {PlatformKind::DesktopLinux, PlatformKind::DesktopWindows, PlatformKind::DesktopMac,
                                  PlatformKind::Android, PlatformKind::IOS};
    std::set<std::string> names;
    for (PlatformKind kind : kinds) names.insert(DeviceInfo::PlatformKindName(kind));
    // A set drops duplicates, so two kinds sharing a name would make it smaller than the array.
    EXPECT_EQ(names.size(), std::size(kinds));
    EXPECT_EQ(names.count("Unknown"), 0u);
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(DeviceInfo().Kind(), PlatformKind::DesktopLinux);
#endif
}

/*
 * Works out which platform the build targets, which language the player prefers and how large and
 * dense the screen is. Callers share one object through Current(), which SetCurrent() can swap for
 * another. The language is looked up afresh on each call: the override wins, then SDL's answer,
 * then the environment, and the system's values pass through NormaliseLocale() on the way.
 */
#include "platform/DeviceInfo.h"

#include <SDL.h>

#include <cstdlib>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace Frostrun::Platform {

namespace {

// Hands out the pointer by reference, so SetCurrent() assigns the same slot that Current() reads.
DeviceInfo*& InstalledInfo() {
    static DeviceInfo* installed = nullptr;
    return installed;
}

} // namespace

DeviceInfo::DeviceInfo() : mKind(BuildPlatformKind()) {}

DeviceInfo& DeviceInfo::Current() {
    static DeviceInfo builtIn;
    DeviceInfo* installed = InstalledInfo();
    return installed ? *installed : builtIn;
}

void DeviceInfo::SetCurrent(DeviceInfo* info) { InstalledInfo() = info; }

PlatformKind DeviceInfo::BuildPlatformKind() {
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return PlatformKind::IOS;
#else
    return PlatformKind::DesktopMac;
#endif
#elif defined(_WIN32)
    return PlatformKind::DesktopWindows;
#else
    return PlatformKind::DesktopLinux;
#endif
}

const char* DeviceInfo::PlatformKindName(PlatformKind kind) {
    switch (kind) {
    case PlatformKind::DesktopLinux: return "DesktopLinux";
    case PlatformKind::DesktopWindows: return "DesktopWindows";
    case PlatformKind::DesktopMac: return "DesktopMac";
    case PlatformKind::Android: return "Android";
    case PlatformKind::IOS: return "IOS";
    }
    return "Unknown";
}

std::string DeviceInfo::NormaliseLocale(std::string_view raw) {
    // With neither mark present, end is npos and substr keeps the whole text, so "de-DE" ends up
    // as "de_DE".
    size_t end = raw.find_first_of(".@");
    std::string_view name = raw.substr(0, end);
    if (name == "C" || name == "POSIX") return "en";
    std::string out(name);
    for (char& c : out)
        if (c == '-') c = '_';
    return out;
}

std::string DeviceInfo::LanguageFromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, and the search moves on.
        if (value && *value) return NormaliseLocale(value);
    }
    return {};
}

std::string DeviceInfo::Language() const {
    if (!mLanguageOverride.empty()) return mLanguageOverride;
#if SDL_VERSION_ATLEAST(2, 0, 14)
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string language;
        // SDL ends the list with an entry whose language is null, so a null here means an empty
        // list.
        if (locales[0].language) {
            language = locales[0].language;
            if (locales[0].country) language += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
        language = NormaliseLocale(language);
        if (!language.empty()) return language;
    }
#endif
    std::string language = LanguageFromEnvironment();
    return language.empty() ? "en" : language;
}

void DeviceInfo::SetScreen(int widthPixels, int heightPixels, float dotsPerInch) {
    mScreenWidth = widthPixels;
    mScreenHeight = heightPixels;
    // Zero, negative and NaN densities all fail this test and are stored as 0, unknown.
    mDpi = dotsPerInch > 0.0f ? dotsPerInch : 0.0f;
}

bool DeviceInfo::RefreshFromDisplay() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return false;
    float diagonal = 0.0f;
    // A missing density does not fail the refresh; the size is still stored.
    if (SDL_GetDisplayDPI(0, &diagonal, nullptr, nullptr) != 0) diagonal = 0.0f;
    SetScreen(mode.w, mode.h, diagonal);
    return true;
}

} // namespace Frostrun::Platform

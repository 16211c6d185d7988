// What the game knows about the device: platform kind, language, screen size
// and density. The app fills it from flags and SDL; the touch controls, the
// localization and the notifications read the process-wide Current() instance.
#pragma once

#include <string>
#include <string_view>

namespace Frostrun::Platform {

enum class PlatformKind { DesktopLinux, DesktopWindows, DesktopMac, Android, IOS };

class DeviceInfo {
public:
    static constexpr int HEADLESS_WIDTH = 1280;  // pixels
    static constexpr int HEADLESS_HEIGHT = 720;  // pixels
    // A desktop monitor's density: what a headless run, or a window whose display
    // tells none, measures inches in (so touch sizes in inches behave as in a window).
    static constexpr float NOMINAL_DPI = 96.0f;

    // The platform this build runs on, a 1280x720 screen of unknown density, no override.
    DeviceInfo();

    // ---- process-wide instance
    static DeviceInfo& Current();
    // Tests and the app install their own; null restores the built-in instance.
    // The installed object must outlive its use as Current().
    static void SetCurrent(DeviceInfo* info);

    // ---- platform
    PlatformKind Kind() const { return mKind; }
    void SetKind(PlatformKind kind) { mKind = kind; }
    static PlatformKind BuildPlatformKind();
    static const char* PlatformKindName(PlatformKind kind);
    // A headless run is still on its platform; this only says no window exists.
    bool IsHeadless() const { return mbHeadless; }
    void SetHeadless(bool bHeadless) { mbHeadless = bHeadless; }

    // ---- language
    // The --language flag; empty clears it.
    void SetLanguageOverride(std::string_view name) { mLanguageOverride = name; }
    // The override, else SDL's first preferred locale, else LC_ALL / LC_MESSAGES /
    // LANG, as "fr_FR" or "fr"; a "C" or "POSIX" locale and no locale at all give "en".
    std::string Language() const;
    static std::string LanguageFromEnvironment();
    // "fr_FR.UTF-8@euro" -> "fr_FR"; "C" and "POSIX" -> "en"; "" stays "".
    static std::string NormaliseLocale(std::string_view raw);

    // ---- screen
    // Set by the host (window size, headless configuration, tests). dpi 0 means unknown.
    void SetScreen(int widthPixels, int heightPixels, float dotsPerInch);
    // Reads display 0 when SDL video is initialised; false (nothing changed) otherwise.
    bool RefreshFromDisplay();
    int ScreenWidth() const { return mScreenWidth; }
    int ScreenHeight() const { return mScreenHeight; }
    float Dpi() const { return mDpi; }

private:
    PlatformKind mKind;
    bool mbHeadless = false;
    std::string mLanguageOverride; // empty: ask the system
    int mScreenWidth = HEADLESS_WIDTH;   // pixels
    int mScreenHeight = HEADLESS_HEIGHT; // pixels
    float mDpi = 0.0f;                   // dots per inch; 0 means unknown
};

} // namespace Frostrun::Platform

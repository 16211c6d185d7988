// Every preference key the game stores, and the defaults it writes. The store,
// mixer and localization it works on are bound once by the application
// controller (Bind); tests bind their own.
#pragma once

namespace Engine { class AudioMixer; }
namespace Tinmoth::Toolbox { class LocalizationDatabase; }

namespace Frostrun {

namespace Platform { class PreferenceStore; }

class PlayerPrefUtils {
public:
    static constexpr const char* MUSIC_VOL_PLAYERPREF_FIELD = "MusicVolume";
    static constexpr const char* MUSIC_MUTED_PLAYERPREF_FIELD = "MusicVolumeMuted";
    static constexpr const char* SFX_VOL_PLAYERPREF_FIELD = "SFXVolume";
    static constexpr const char* SFX_MUTED_PLAYERPREF_FIELD = "SFXVolumeMuted";
    static constexpr const char* NOTIFICATIONS_PLAYERPREF_FIELD = "NotificationToggle";
    static constexpr const char* LOWPOWERMODE_PLAYERPREF_FIELD = "LowPowerModeToggle";
    static constexpr const char* CURR_SELECTED_WORLD_ID_KEY = "CurrSelectedWorldId";
    static constexpr const char* CURR_SELECTED_LEVEL_ID_KEY = "CurrSelectedLevelId";
    static constexpr const char* FIRST_TIME_TUTORIAL = "FirstTimeTutorial";
    static constexpr const char* GIFTMAN_TIME_INDEX = "GiftManTimeIndex";
    static constexpr const char* GIFTMAN_PAYOUT_INDEX = "GiftManPayoutIndex";
    static constexpr const char* GIFTMAN_ADVERT_PAYOUT_INDEX = "GiftManAdvertPayoutIndex";
    static constexpr const char* GIFTMAN_DATETIME_REMAINING = "GiftManDateTimeRemaining";
    static constexpr const char* CURR_SELECTED_CHARACTER = "CurrSelectedCharacter";
    static constexpr const char* CURR_SELECTED_LANG = "CurrSelectedLanguage";

    struct Bindings {
        Platform::PreferenceStore* prefs = nullptr;
        const Engine::AudioMixer* mixer = nullptr;                    // null: volumes default to 0 dB
        Tinmoth::Toolbox::LocalizationDatabase* localization = nullptr; // null: language is stored only
        const char* deviceLanguage = nullptr;                         // null: the device's own
    };
    static void Bind(const Bindings& bindings);
    static const Bindings& Bound() { return sBindings; }
    static Platform::PreferenceStore* Prefs() { return sBindings.prefs; }

    static void SetAudioDefaults();
    static void SetNotificationDefaultPref();
    // The default (on) only where the player has not chosen yet: a choice outlives launches.
    static void KeepNotificationPrefOrDefault();
    // The player's choice; on while none is stored.
    static bool NotificationsOn();
    static void SetDefaultLanguage();
    static void ResetPlayerPrefsToDefault();

    // True only when "FirstTimeTutorial" is exactly 1.
    static bool PlayedFirstTimeTutorial();

private:
    static Bindings sBindings;
};

} // namespace Frostrun

/*
 * Writes the game's default preferences and reads a few of them back, all through the pointers
 * handed to Bind. Until Bind has run those pointers are null, so writes are skipped and the two
 * queries answer with fixed values. ResetPlayerPrefsToDefault chains the audio, notification and
 * language defaults and adds its own.
 */
#include "toolbox/PlayerPrefUtils.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "platform/DeviceInfo.h"
#include "platform/PreferenceStore.h"
#include "toolbox/LocalizationDatabase.h"

namespace Frostrun {

PlayerPrefUtils::Bindings PlayerPrefUtils::sBindings;

// Copies the pointers, not the objects, so whatever they point to must stay alive until the next
// Bind.
void PlayerPrefUtils::Bind(const Bindings& bindings) { sBindings = bindings; }

namespace {

float MixerLevel(const Engine::AudioMixer* mixer, const char* parameter) {
    float dB = 0.0f;
    // Sets 0 dB again after a failed read, so nothing GetFloat may have left in dB gets stored.
    if (mixer && !mixer->GetFloat(parameter, dB)) dB = 0.0f;
    return dB;
}

} // namespace

void PlayerPrefUtils::SetAudioDefaults() {
    Platform::PreferenceStore* prefs = sBindings.prefs;
    if (!prefs) return;
    prefs->SetInt(MUSIC_MUTED_PLAYERPREF_FIELD, 0);
    prefs->SetInt(SFX_MUTED_PLAYERPREF_FIELD, 0);
    prefs->SetFloat(SFX_VOL_PLAYERPREF_FIELD, MixerLevel(sBindings.mixer, "SoundFXVolume"));
    prefs->SetFloat(MUSIC_VOL_PLAYERPREF_FIELD, MixerLevel(sBindings.mixer, "MusicChannelVolume"));
}

void PlayerPrefUtils::SetNotificationDefaultPref() {
    if (sBindings.prefs) sBindings.prefs->SetInt(NOTIFICATIONS_PLAYERPREF_FIELD, 1);
}

void PlayerPrefUtils::KeepNotificationPrefOrDefault() {
    if (sBindings.prefs && !sBindings.prefs->HasKey(NOTIFICATIONS_PLAYERPREF_FIELD)) SetNotificationDefaultPref();
}

bool PlayerPrefUtils::NotificationsOn() {
    return !sBindings.prefs || sBindings.prefs->GetInt(NOTIFICATIONS_PLAYERPREF_FIELD, 1) != 0;
}

void PlayerPrefUtils::SetDefaultLanguage() {
    using Tinmoth::Toolbox::LocalizationDatabase;
    // A bound "fr_CA.UTF-8" gives French and is stored as "French", the spelling ParseLanguage
    // accepts, not as "fr". An earlier choice is overwritten.
    std::string device = sBindings.deviceLanguage ? std::string(sBindings.deviceLanguage)
                                                  : Platform::DeviceInfo::Current().Language();
    LocalizationDatabase::Languages language = LocalizationDatabase::ConvertSystemLanguage(device);
    if (sBindings.prefs) sBindings.prefs->SetString(CURR_SELECTED_LANG, Tinmoth::Toolbox::EnumName(language));
    if (sBindings.localization) sBindings.localization->CurrentLanguage = language;
}

void PlayerPrefUtils::ResetPlayerPrefsToDefault() {
    SetAudioDefaults();
    SetNotificationDefaultPref();
    if (Platform::PreferenceStore* prefs = sBindings.prefs) {
        prefs->SetInt(LOWPOWERMODE_PLAYERPREF_FIELD, 0);
        prefs->SetInt(CURR_SELECTED_WORLD_ID_KEY, 1);
        prefs->SetInt(CURR_SELECTED_LEVEL_ID_KEY, 1);
        prefs->SetInt(FIRST_TIME_TUTORIAL, 0);
    }
    // Outside the block above because a bound localization switches language even when there is no
    // store.
    SetDefaultLanguage();
}

bool PlayerPrefUtils::PlayedFirstTimeTutorial() {
    return sBindings.prefs && sBindings.prefs->GetInt(FIRST_TIME_TUTORIAL, 0) == 1;
}

} // namespace Frostrun

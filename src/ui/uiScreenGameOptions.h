// The options screen: sound and music volume sliders with their mute toggles,
// notifications, low-power mode, the language list and the game reset with
// its confirmation. Everything it sets lives in the preference store and the
// audio mixer; it keeps only its two pooled dialogs.
#pragma once

#include "engine/core/GameObjectId.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiSlider; class UiText; class UiToggle; }

namespace Frostrun {

class uiModalDialog;

class uiScreenGameOptions : public uiBASE {
public:
    static constexpr const char* SFX_MIXER_VOL = "SoundFXVolume";
    static constexpr const char* MUSIC_MIXER_VOL = "MusicChannelVolume";
    static constexpr float VOL_OFF_DB = -80.0f; // silent

    // Fields (relative paths): "btnOK", "btnResetGame", "btnLanguages", "txtTitle",
    // "notificationsText", "lowPowerModeText", "SFXVolumeSlider", "MusicVolumeSlider",
    // "SFXMuteToggle", "MusicMuteToggle", "NotificationsToggle", "LowPowerModeToggle",
    // "sfxLabel", "musicLabel", "TelemetryToggle", "telemetryText".
    uiScreenGameOptions();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override;
    void InitUI(bool bSetActive) override;     // the widgets from the preferences, no change events
    void ShutUIDown(bool bSetActive) override; // both dialogs back to the pool
    void RefreshLocalizedFields() override;

    // ---- operations ----
    // The pause menu's options leave the reset out (a run is under way).
    void ShowResetButton(bool bShow);
    void SetSfxVolume(float level);   // decibels
    void SetMusicVolume(float level); // decibels
    void SetSfxMuted(bool bMuted);
    void SetMusicMuted(bool bMuted);
    void SetNotifications(bool bOn);
    void SetLowPowerMode(bool bOn);
    // Usage statistics on or off; the choice is kept across launches.
    void SetTelemetry(bool bOn);
    // The reset's confirmation, then the "game reset" notice.
    void AskResetGame();
    // The dialog now shown (confirmation or notice); null when none.
    uiModalDialog* ShownDialog() const;

    Engine::UiButton* btnOK = nullptr;
    Engine::UiButton* btnResetGame = nullptr;
    Engine::UiButton* btnLanguages = nullptr;
    Engine::UiText* txtTitle = nullptr;
    Engine::UiText* notificationsText = nullptr;
    Engine::UiText* lowPowerModeText = nullptr;
    Engine::UiText* sfxLabel = nullptr;
    Engine::UiText* musicLabel = nullptr;
    Engine::UiSlider* SFXVolumeSlider = nullptr;
    Engine::UiSlider* MusicVolumeSlider = nullptr;
    Engine::UiToggle* SFXMuteToggle = nullptr;   // on: the sound is heard
    Engine::UiToggle* MusicMuteToggle = nullptr; // on: the music is heard
    Engine::UiToggle* NotificationsToggle = nullptr;
    Engine::UiToggle* LowPowerModeToggle = nullptr;
    Engine::UiToggle* TelemetryToggle = nullptr;
    Engine::UiText* telemetryText = nullptr;

private:
    struct Channel {
        const char* mixerParameter;
        const char* volumeKey;
        const char* mutedKey;
    };
    static constexpr Channel SFX_CHANNEL = {SFX_MIXER_VOL, "SFXVolume", "SFXVolumeMuted"};
    static constexpr Channel MUSIC_CHANNEL = {MUSIC_MIXER_VOL, "MusicVolume", "MusicVolumeMuted"};
    static void SetVolume(const Channel& channel, float level);
    static void SetMuted(const Channel& channel, bool bMuted);
    void WriteToggleTexts();
    void ResetAnswered(bool bAccepted);

    ScreenReferences mRefs;
    Engine::GameObjectId mModalDialog;        // the reset confirmation; null while none is held
    Engine::GameObjectId mModalResetOKDialog; // the notice after a reset; null while none is held
};

} // namespace Frostrun

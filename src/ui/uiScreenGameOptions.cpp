/*
 * Shows the stored game options and carries each change to the preference store and to the service
 * concerned. InitUI fills the widgets from the preferences without firing listeners; after that
 * the listeners tied in Awake pass user changes to the Set methods, which act and save at once, so
 * there is no separate confirm step. Sound and music share one pair of routines, told apart by a
 * Channel. The reset runs through two pooled dialogs in turn, a question and a notice, whose ids
 * tell whether one is held.
 */
#include "ui/uiScreenGameOptions.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "platform/PreferenceStore.h"
#include "services/TelemetryManager.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/MenuServices.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiModalDialog.h"

namespace Frostrun {

using P = PlayerPrefUtils;

uiScreenGameOptions::uiScreenGameOptions() {
    mRefs.Declare("btnOK", btnOK);
    mRefs.Declare("btnResetGame", btnResetGame);
    mRefs.Declare("btnLanguages", btnLanguages);
    mRefs.Declare("txtTitle", txtTitle);
    mRefs.Declare("notificationsText", notificationsText);
    mRefs.Declare("lowPowerModeText", lowPowerModeText);
    mRefs.Declare("sfxLabel", sfxLabel);
    mRefs.Declare("musicLabel", musicLabel);
    mRefs.Declare("SFXVolumeSlider", SFXVolumeSlider);
    mRefs.Declare("MusicVolumeSlider", MusicVolumeSlider);
    mRefs.Declare("SFXMuteToggle", SFXMuteToggle);
    mRefs.Declare("MusicMuteToggle", MusicMuteToggle);
    mRefs.Declare("NotificationsToggle", NotificationsToggle);
    mRefs.Declare("LowPowerModeToggle", LowPowerModeToggle);
    mRefs.Declare("TelemetryToggle", TelemetryToggle);
    mRefs.Declare("telemetryText", telemetryText);
}

void uiScreenGameOptions::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiScreenGameOptions::Awake() {
    mRefs.Resolve(*this);
    if (btnOK) btnOK->AddClickListener([] { ScreenCommand::Send(AppCommand::Back); });
    if (btnLanguages) btnLanguages->AddClickListener([] { ScreenCommand::Send(AppCommand::Language); });
    if (btnResetGame) btnResetGame->AddClickListener([this] { AskResetGame(); });
    if (SFXVolumeSlider) SFXVolumeSlider->AddValueListener([this](float v) { SetSfxVolume(v); });
    if (MusicVolumeSlider) MusicVolumeSlider->AddValueListener([this](float v) { SetMusicVolume(v); });
    // These two toggles are on while the channel is heard, but the setters take the muted state,
    // so the value is negated here. InitUI compares with != 1 for the same reason.
    if (SFXMuteToggle) SFXMuteToggle->AddValueListener([this](bool bOn) { SetSfxMuted(!bOn); });
    if (MusicMuteToggle) MusicMuteToggle->AddValueListener([this](bool bOn) { SetMusicMuted(!bOn); });
    if (NotificationsToggle) NotificationsToggle->AddValueListener([this](bool bOn) { SetNotifications(bOn); });
    if (LowPowerModeToggle) LowPowerModeToggle->AddValueListener([this](bool bOn) { SetLowPowerMode(bOn); });
    if (TelemetryToggle) TelemetryToggle->AddValueListener([this](bool bOn) { SetTelemetry(bOn); });
}

// ---- screen hooks ----

void uiScreenGameOptions::enableInteractables(bool enable) {
    for (Engine::UiButton* b : {btnOK, btnResetGame, btnLanguages})
        if (b) b->SetInteractable(enable);
}

void uiScreenGameOptions::InitUI(bool) {
    MenuServices services = MenuServices::Resolved();
    // The reset button is hidden only if the hook is bound and reports a run; an unbound hook
    // counts as no run.
    ShowResetButton(!(services.optionsFromRun && services.optionsFromRun()));
    Platform::PreferenceStore* prefs = services.prefs;
    // The fallbacks apply when nothing is stored yet or there is no preference store:
    // notifications and telemetry on, low power off, nothing muted and both volumes at 0 dB, which
    // is unity gain.
    auto intPref = [prefs](const char* key, int fallback) { return prefs ? prefs->GetInt(key, fallback) : fallback; };
    auto floatPref = [prefs](const char* key) { return prefs ? prefs->GetFloat(key, 0.0f) : 0.0f; };
    // Showing the stored state is not a change: no listener may run (a mute handler
    // would otherwise store the silent mixer level as the volume to restore).
    if (NotificationsToggle) NotificationsToggle->SetIsOn(intPref(P::NOTIFICATIONS_PLAYERPREF_FIELD, 1) == 1, false);
    if (LowPowerModeToggle) LowPowerModeToggle->SetIsOn(intPref(P::LOWPOWERMODE_PLAYERPREF_FIELD, 0) == 1, false);
    if (TelemetryToggle) TelemetryToggle->SetIsOn(intPref(TelemetryManager::TELEMETRY_PLAYERPREF_FIELD, 1) != 0, false);
    // The mute and volume keys here must name the same entries as SFX_CHANNEL and MUSIC_CHANNEL,
    // or the screen would show other values than SetVolume and SetMuted store.
    if (MusicMuteToggle) MusicMuteToggle->SetIsOn(intPref(P::MUSIC_MUTED_PLAYERPREF_FIELD, 0) != 1, false);
    if (SFXMuteToggle) SFXMuteToggle->SetIsOn(intPref(P::SFX_MUTED_PLAYERPREF_FIELD, 0) != 1, false);
    if (SFXVolumeSlider) SFXVolumeSlider->SetValue(floatPref(P::SFX_VOL_PLAYERPREF_FIELD), false);
    if (MusicVolumeSlider) MusicVolumeSlider->SetValue(floatPref(P::MUSIC_VOL_PLAYERPREF_FIELD), false);
    WriteToggleTexts();
}

// Giving both dialogs back clears the held ids, so an answer that comes after closing finds
// mModalDialog null and is dropped by ResetAnswered.
void uiScreenGameOptions::ShutUIDown(bool) {
    ReturnPooledDialog(mModalDialog);
    ReturnPooledDialog(mModalResetOKDialog);
}

void uiScreenGameOptions::RefreshLocalizedFields() {
    if (txtTitle) txtTitle->SetText(ScreenServices::GetLocString("ui_options"));
    if (btnOK) setButtonLabel(btnOK, ScreenServices::GetLocString("ui_ok"));
    if (btnResetGame) setButtonLabel(btnResetGame, ScreenServices::GetLocString("ui_reset_game"));
    if (btnLanguages) setButtonLabel(btnLanguages, ScreenServices::GetLocString("ui_select_language"));
    if (sfxLabel) sfxLabel->SetText(ScreenServices::GetLocString("ui_sound"));
    if (musicLabel) musicLabel->SetText(ScreenServices::GetLocString("ui_music"));
    WriteToggleTexts();
}

// Reads the toggles and not the preferences, so a toggle must have its new state before this runs.
// RefreshLocalizedFields calls it too, because the on and off wordings are localized.
void uiScreenGameOptions::WriteToggleTexts() {
    if (notificationsText && NotificationsToggle)
        notificationsText->SetText(
            ScreenServices::GetLocString(NotificationsToggle->IsOn() ? "ui_notification_on" : "ui_notification_off"));
    if (lowPowerModeText && LowPowerModeToggle)
        lowPowerModeText->SetText(
            ScreenServices::GetLocString(LowPowerModeToggle->IsOn() ? "ui_lowpower_on" : "ui_lowpower_off"));
    if (telemetryText && TelemetryToggle)
        telemetryText->SetText(
            ScreenServices::GetLocString(TelemetryToggle->IsOn() ? "ui_telemetry_on" : "ui_telemetry_off"));
}

void uiScreenGameOptions::ShowResetButton(bool bShow) {
    if (btnResetGame) btnResetGame->gameObject()->SetActive(bShow);
}

// ---- sound ----

void uiScreenGameOptions::SetVolume(const Channel& channel, float level) {
    MenuServices services = MenuServices::Resolved();
    Platform::PreferenceStore* prefs = services.prefs;
    const bool bMuted = prefs && prefs->GetInt(channel.mutedKey, 0) == 1;
    if (!bMuted && services.mixer) services.mixer->SetFloat(channel.mixerParameter, level);
    if (!prefs) return;
    prefs->SetFloat(channel.volumeKey, level);
    prefs->Save();
}

// Muting stores the level now heard and drops the mixer to VOL_OFF_DB; unmuting puts the stored
// level back. Example: at -10, muting stores -10 and sets -80; a second mute reads -80, which is
// not above VOL_OFF_DB, so -10 survives for the unmute.
void uiScreenGameOptions::SetMuted(const Channel& channel, bool bMuted) {
    MenuServices services = MenuServices::Resolved();
    Platform::PreferenceStore* prefs = services.prefs;
    if (bMuted) {
        float level = VOL_OFF_DB;
        // A mixer that is already silent has no level worth restoring: keep the stored one.
        if (prefs && services.mixer && services.mixer->GetFloat(channel.mixerParameter, level) && level > VOL_OFF_DB)
            prefs->SetFloat(channel.volumeKey, level);
        if (services.mixer) services.mixer->SetFloat(channel.mixerParameter, VOL_OFF_DB);
    } else if (services.mixer) {
        float restore = prefs ? prefs->GetFloat(channel.volumeKey, 0.0f) : 0.0f;
        services.mixer->SetFloat(channel.mixerParameter, restore);
    }
    if (!prefs) return;
    prefs->SetInt(channel.mutedKey, bMuted ? 1 : 0);
    prefs->Save();
}

void uiScreenGameOptions::SetSfxVolume(float level) { SetVolume(SFX_CHANNEL, level); }
void uiScreenGameOptions::SetMusicVolume(float level) { SetVolume(MUSIC_CHANNEL, level); }
void uiScreenGameOptions::SetSfxMuted(bool bMuted) { SetMuted(SFX_CHANNEL, bMuted); }
void uiScreenGameOptions::SetMusicMuted(bool bMuted) { SetMuted(MUSIC_CHANNEL, bMuted); }

// ---- notifications and power ----

void uiScreenGameOptions::SetNotifications(bool bOn) {
    MenuServices services = MenuServices::Resolved();
    // Switching off also clears notifications through the service; switching on just records the
    // choice.
    if (!bOn && services.clearNotifications) services.clearNotifications();
    if (services.prefs) {
        services.prefs->SetInt(P::NOTIFICATIONS_PLAYERPREF_FIELD, bOn ? 1 : 0);
        services.prefs->Save();
    }
    WriteToggleTexts();
}

void uiScreenGameOptions::SetLowPowerMode(bool bOn) {
    MenuServices services = MenuServices::Resolved();
    if (services.prefs) {
        services.prefs->SetInt(P::LOWPOWERMODE_PLAYERPREF_FIELD, bOn ? 1 : 0);
        services.prefs->Save();
    }
    WriteToggleTexts();
    // Called after the save, so whatever this switches would already read the new preference.
    if (services.setLowPowerMode) services.setLowPowerMode(bOn);
}

// ---- reset ----

void uiScreenGameOptions::AskResetGame() {
    uiModalDialog* dialog = TakePooledDialog<uiModalDialog>(mModalDialog, MODAL_DIALOG_TEMPLATE);
    if (!dialog) return;
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
    dialog->SetupOkCancelDialogBox(ScreenServices::GetLocString("ui_reset_game_modal_title"),
                                   ScreenServices::GetLocString("ui_reset_game_modal_msg"),
                                   [this](uiModalDialog::ModalAnswer answer) {
                                       ResetAnswered(answer == uiModalDialog::ModalAnswer::ACCEPT);
                                   });
}

void uiScreenGameOptions::ResetAnswered(bool bAccepted) {
    // A null id means the question was already answered or the screen was shut down, so a repeated
    // answer cannot reset the game twice.
    if (mModalDialog.IsNull()) return;
    // Given back before the notice is taken: ShownDialog looks at the confirmation first, so
    // holding on to it could hide the notice from callers.
    ReturnPooledDialog(mModalDialog);
    if (!bAccepted) {
        ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BACK);
        return;
    }
    if (MenuServices services = MenuServices::Resolved(); services.resetGameData) services.resetGameData();
    uiModalDialog* notice = TakePooledDialog<uiModalDialog>(mModalResetOKDialog, MODAL_DIALOG_TEMPLATE);
    if (!notice) {
        // With no notice to press, Done is sent at once; otherwise it waits until the notice is
        // answered.
        ScreenCommand::Send(AppCommand::Done);
        return;
    }
    notice->SetupOKDialogBox("", ScreenServices::GetLocString("ui_game_reset"), [this](uiModalDialog::ModalAnswer) {
        ReturnPooledDialog(mModalResetOKDialog);
        ScreenCommand::Send(AppCommand::Done);
    });
}

uiModalDialog* uiScreenGameOptions::ShownDialog() const {
    for (Engine::GameObjectId id : {mModalDialog, mModalResetOKDialog}) {
        // An id can outlast its object, and a held dialog can be inactive, so each is resolved and
        // tested before it counts as shown.
        Engine::GameObject* dialog = gameObject()->GetScene().Resolve(id);
        if (dialog && !dialog->IsDestroyed() && dialog->ActiveSelf()) return dialog->GetComponent<uiModalDialog>();
    }
    return nullptr;
}

void uiScreenGameOptions::SetTelemetry(bool bOn) {
    MenuServices services = MenuServices::Resolved();
    // A bound hook takes the choice itself; the preference is written here only when there is
    // none. The save below runs either way, so a value the hook may have put into the store is
    // written out too.
    if (services.setTelemetry) {
        services.setTelemetry(bOn);
    } else if (services.prefs) {
        services.prefs->SetInt(TelemetryManager::TELEMETRY_PLAYERPREF_FIELD, bOn ? 1 : 0);
    }
    if (services.prefs) services.prefs->Save();
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
    WriteToggleTexts();
}

} // namespace Frostrun

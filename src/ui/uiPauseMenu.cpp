/*
 * Turns presses on the pause menu's buttons into application commands. Awake resolves the
 * references and binds the buttons: resume, options, controls and debug send their command at
 * once, while restart, level select and exit go through Confirm. Confirm takes a dialog from the
 * pool, tracks it by its id in _ModalDialog and sends the command only on ACCEPT. ShutUIDown
 * returns a dialog that is still held.
 */
#include "ui/uiPauseMenu.h"

#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

uiPauseMenu::uiPauseMenu() {
    mRefs.Declare("btnUnpause", btnUnpause);
    mRefs.Declare("btnPlay", btnPlay);
    mRefs.Declare("btnOptions", btnOptions);
    mRefs.Declare("btnGameCenter", btnGameCenter);
    mRefs.Declare("btnGameCenterAchievements", btnGameCenterAchievements);
    mRefs.Declare("btnLevelSelect", btnLevelSelect);
    mRefs.Declare("btnExit", btnExit);
    mRefs.Declare("btnDebug", btnDebug);
    mRefs.Declare("btnReset", btnReset);
    mRefs.Declare("btnControlOptions", btnControlOptions);
    mRefs.Declare("titleField", titleField);
}

void uiPauseMenu::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiPauseMenu::Bind(Engine::UiButton* button, std::function<void()> action) {
    // A button the template leaves out is null and simply gets no listener.
    if (button) button->AddClickListener(std::move(action));
}

void uiPauseMenu::Awake() {
    // Must come before the bindings, because Bind skips null pointers and an unresolved button
    // would stay dead without any message.
    mRefs.Resolve(*this);
    Bind(btnUnpause, [] { ScreenCommand::Send(AppCommand::Resume); });
    Bind(btnPlay, [] { ScreenCommand::Send(AppCommand::Resume); });
    Bind(btnOptions, [] { ScreenCommand::Send(AppCommand::Options); });
    Bind(btnControlOptions, [] { ScreenCommand::Send(AppCommand::Controls); });
    Bind(btnDebug, [] { ScreenCommand::Send(AppCommand::Debug); });
    Bind(btnReset, [this] { Confirm("ui_restart_level_Q", "ui_restart_level_again", AppCommand::New); });
    Bind(btnLevelSelect, [this] { Confirm("ui_exit_Q", "ui_return_to_lvl_select", AppCommand::Select); });
    Bind(btnExit, [this] { Confirm("ui_exit_Q", "ui_return_to_main_menu", AppCommand::Back); });
    // The game-services boards exist on phones only; on the desktop they would do nothing.
    for (Engine::UiButton* board : {btnGameCenter, btnGameCenterAchievements})
        if (board) board->gameObject()->SetActive(false);
    // Awake hides the button, so a ShowDebugButton(true) made before it would be undone.
    ShowDebugButton(false);
}

void uiPauseMenu::ShowDebugButton(bool bShow) {
    if (btnDebug) btnDebug->gameObject()->SetActive(bShow);
}

// ---- screen hooks ----

void uiPauseMenu::enableInteractables(bool enable) {
    if (btnUnpause) btnUnpause->SetInteractable(enable);
}

// The callback of an open confirmation captures this menu, so the dialog must not stay up once the
// menu is shut.
void uiPauseMenu::ShutUIDown(bool) { ReturnPooledDialog(_ModalDialog); }

void uiPauseMenu::RefreshLocalizedFields() {
    auto label = [](Engine::UiButton* button, const char* key) {
        if (button) setButtonLabel(button, ScreenServices::GetLocString(key));
    };
    label(btnExit, "ui_main_menu");
    label(btnUnpause, "ui_resume");
    label(btnReset, "ui_restart");
    label(btnOptions, "ui_options");
    label(btnControlOptions, "ui_control_options");
    label(btnLevelSelect, "ui_level_select");
    if (titleField) titleField->SetText(ScreenServices::GetLocString("ui_paused"));
}

// ---- confirmations ----

void uiPauseMenu::Confirm(const char* titleKey, const char* messageKey, AppCommand command) {
    uiModalDialog* dialog = TakePooledDialog<uiModalDialog>(_ModalDialog, MODAL_DIALOG_TEMPLATE);
    // When the pool yields no dialog nothing is sent, so the run is not left without the player's
    // consent.
    if (!dialog) return;
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
    dialog->SetupOkCancelDialogBox(ScreenServices::GetLocString(titleKey), ScreenServices::GetLocString(messageKey),
                                   [this, command](uiModalDialog::ModalAnswer answer) {
                                       // The dialog goes back before the command is sent, since
                                       // the command may shut this menu and ShutUIDown returns a
                                       // held dialog too.
                                       ReturnPooledDialog(_ModalDialog);
                                       if (answer == uiModalDialog::ModalAnswer::ACCEPT) ScreenCommand::Send(command);
                                       else ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BACK);
                                   });
}

uiModalDialog* uiPauseMenu::Confirmation() const {
    Engine::GameObject* dialog = gameObject()->GetScene().Resolve(_ModalDialog);
    // An id can still resolve to a dialog that is being destroyed or has been hidden; both count
    // as none shown.
    if (!dialog || dialog->IsDestroyed() || !dialog->ActiveSelf()) return nullptr;
    return dialog->GetComponent<uiModalDialog>();
}

} // namespace Frostrun

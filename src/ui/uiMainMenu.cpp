/*
 * Connects the main menu's buttons to the application and shows an update message over the menu.
 * Awake wires the fixed buttons to ScreenCommand, while each InitUI decides afresh whether the
 * leaderboard button shows. DisplayUpdateMessage can be called while the menu is inactive: it then
 * keeps the message, and the next InitUI hands it over again. The dialog it opens is held as a
 * pooled reference, which the back key tries to close before quitting and ShutUIDown gives back.
 */
#include "ui/uiMainMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "server/TrackedBundleVersion.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/MenuServices.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiTextMessageDialog.h"

namespace Frostrun {

uiMainMenu::uiMainMenu() {
    mRefs.Declare("btnNewGame", btnNewGame);
    mRefs.Declare("btnCredits", btnCredits);
    mRefs.Declare("btnOptions", btnOptions);
    mRefs.Declare("btnQuit", btnQuit);
    mRefs.Declare("btnLeaderboards", btnLeaderboards);
    mRefs.DeclareObject("btnGift", btnGift);
    mRefs.Declare("textAppVersion", textAppVersion);
    mRefs.DeclareObject("footerArea", footerArea);
}

void uiMainMenu::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    mSfxSplashIntro = Engine::JsonReader::GetInt(fields, "sfxSplashIntro", mSfxSplashIntro);
}

void uiMainMenu::Awake() {
    mRefs.Resolve(*this);
    if (btnNewGame) btnNewGame->AddClickListener([] { ScreenCommand::Send(AppCommand::Select); });
    if (btnCredits) btnCredits->AddClickListener([] { ScreenCommand::Send(AppCommand::Info); });
    if (btnOptions) btnOptions->AddClickListener([] { ScreenCommand::Send(AppCommand::Options); });
    // A desktop window closes itself; the quit button is for devices without one and never shown here.
    if (btnQuit) btnQuit->gameObject()->SetActive(false);
    if (btnLeaderboards) btnLeaderboards->gameObject()->SetActive(false);
}

void uiMainMenu::Start() {
    mbPlayFirstTime = false;
    if (textAppVersion) textAppVersion->SetText(VersionLabel(VelmoraServer::TrackedBundleVersion::Current().version));
    ResizeFooter();
}

void uiMainMenu::OnEnable() { mBackKey.Listen([this] { BackKey(); }); }

void uiMainMenu::OnDisable() { mBackKey.Stop(); }

void uiMainMenu::BackKey() {
    // An open message takes the key first. Only when there is no dialog, or its exit button does
    // not accept the click, does the key quit.
    if (uiTextMessageDialog* dialog = UpdateDialog(); dialog && dialog->btnExit && dialog->btnExit->Click()) return;
    if (MenuServices services = MenuServices::Resolved(); services.quitGame) services.quitGame();
}

std::string uiMainMenu::VersionLabel(std::string_view version) {
    std::string label = "ver. ";
    for (char c : version) {
        // Through a signed char, bytes of 0x80 and up would be negative and dropped as control
        // characters, which would damage UTF-8 text. A version of "1.2" followed by a line break
        // gives "ver. 1.2".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) continue;
        label += c;
    }
    return label;
}

// ---- screen hooks ----

void uiMainMenu::enableInteractables(bool enable) {
    if (btnNewGame) btnNewGame->SetInteractable(enable);
    if (btnGift)
        if (auto* gift = btnGift->GetComponentInChildren<Engine::UiButton>(true)) gift->SetInteractable(enable);
}

void uiMainMenu::InitUI(bool) {
    if (textAppVersion) textAppVersion->SetText(VersionLabel(VelmoraServer::TrackedBundleVersion::Current().version));
    ResizeFooter();
    ShowLeaderBoardButton();
    if (mPendingMessage) {
        const Engine::Json message = std::move(*mPendingMessage);
        // Emptied before the display call, because that call stores the message again if the menu
        // is still inactive, and a later reset would lose it.
        mPendingMessage.reset();
        DisplayUpdateMessage(&message);
    }
}

void uiMainMenu::ShutUIDown(bool) { ReturnPooledDialog(mTextDialog); }

void uiMainMenu::RefreshLocalizedFields() {
    if (btnNewGame) setButtonLabel(btnNewGame, ScreenServices::GetLocString("ui_play"));
    if (btnQuit) setButtonLabel(btnQuit, ScreenServices::GetLocString("ui_exit"));
    if (btnCredits) setButtonLabel(btnCredits, ScreenServices::GetLocString("ui_credits"));
    if (btnOptions) setButtonLabel(btnOptions, ScreenServices::GetLocString("ui_options"));
    if (btnLeaderboards) setButtonLabel(btnLeaderboards, ScreenServices::GetLocString("ui_leaderboard"));
}

// ---- operations ----

void uiMainMenu::ShowLeaderBoardButton() {
    if (!btnLeaderboards) return;
    // InitUI can run more than once; without this, each run would add a listener and one click
    // would open the board several times.
    btnLeaderboards->RemoveAllClickListeners();
    MenuServices services = MenuServices::Resolved();
    const bool bShow = services.openLeaderBoard && PlayerPrefUtils::PlayedFirstTimeTutorial();
    // The function is copied into the listener, since services is gone when the click comes.
    if (bShow) btnLeaderboards->AddClickListener([open = services.openLeaderBoard] { open(); });
    btnLeaderboards->gameObject()->SetActive(bShow);
}

void uiMainMenu::ShowGiftButton(bool bSetActive) {
    if (btnGift) btnGift->SetActive(bSetActive);
    ResizeFooter();
}

void uiMainMenu::ResizeFooter() {
    if (!footerArea) return;
    auto* rect = footerArea->GetComponent<Engine::RectTransform>();
    if (!rect) return;
    // Only the height changes, and it follows the quit button's own active flag. Awake turns that
    // button off, so the footer gets FOOTER_HEIGHT unless something turns it on again.
    const bool bQuit = btnQuit && btnQuit->gameObject()->ActiveSelf();
    rect->SetSizeDelta({rect->SizeDelta().x, bQuit ? FOOTER_HEIGHT_WITH_QUIT : FOOTER_HEIGHT});
}

// An empty result means the message is unusable, so all four fields must be present, even the
// title, which goes to the dialog's heading and not into this text. A usable message is never
// empty, as it starts with line breaks.
std::string uiMainMenu::UpdateMessageText(const Engine::Json& message) {
    if (!message.is_object()) return {};
    for (const char* field : {UPDATE_MSG_AUTHOR, UPDATE_MSG_DATE, UPDATE_MSG_TITLE, UPDATE_MSG_BODY})
        if (!message.contains(field)) return {};
    return "\n\n\n" + Engine::JsonReader::GetString(message, UPDATE_MSG_AUTHOR) + "\n" +
           Engine::JsonReader::GetString(message, UPDATE_MSG_DATE) + "\n" +
           Engine::JsonReader::GetString(message, UPDATE_MSG_BODY);
}

void uiMainMenu::DisplayUpdateMessage(const Engine::Json* msgObj) {
    if (!msgObj || !msgObj->is_array() || msgObj->empty()) return;
    if (!gameObject()->ActiveInHierarchy()) {
        // The whole array is copied, as the caller's may be gone when InitUI shows it. A later
        // message replaces one still waiting.
        mPendingMessage = *msgObj;
        return;
    }
    const Engine::Json& first = (*msgObj)[0];
    const std::string message = UpdateMessageText(first);
    if (message.empty()) return;
    uiTextMessageDialog* dialog = TakePooledDialog<uiTextMessageDialog>(mTextDialog, TEXT_DIALOG_TEMPLATE);
    if (!dialog) return;
    std::string title = Engine::JsonReader::GetString(first, UPDATE_MSG_TITLE);
    if (title.empty()) title = ScreenServices::GetLocString("ui_default_update_title");
    dialog->SetupDialog(title, message, ScreenServices::GetLocString("ui_ok"), false);
}

uiTextMessageDialog* uiMainMenu::UpdateDialog() const {
    Engine::GameObject* dialog = gameObject()->GetScene().Resolve(mTextDialog);
    if (!dialog || dialog->IsDestroyed() || !dialog->ActiveSelf()) return nullptr;
    return dialog->GetComponent<uiTextMessageDialog>();
}

void uiMainMenu::onTweenStart() {
    // A negative number means no sound.
    if (mSfxSplashIntro >= 0) ScreenCommand::PlaySound(static_cast<SoundBank::SoundFX>(mSfxSplashIntro));
}

void uiMainMenu::onTweenComplete() { mbPlayFirstTime = true; }

} // namespace Frostrun

/*
 * Keeps a button in step with the gift manager's mode and answers its presses. Update polls the
 * manager each frame, rewriting the label or the visibility, and also plays the short swell that
 * clickGift starts through mPunch. A press either sends the Gift command or, where adverts exist,
 * runs a connection check that ends in a pooled dialog. Accepting the video offer records the
 * current screen in the gift manager and then sends ViewGiftAd.
 */
#include "ui/uiGiftButton.h"

#include <algorithm>

#include "app/AppMain.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "platform/PreferenceStore.h"
#include "progression/GiftManager.h"
#include "server/Server.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiModalDialog.h"

namespace Frostrun {

using Mode = GiftManager::GiftMode;

uiGiftButton::uiGiftButton() {
    mRefs.Declare("btnGift", btnGift);
    mRefs.Declare("txtLabel", txtLabel);
    SetTicks(Engine::Tick::Update);
}

void uiGiftButton::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiGiftButton::Awake() {
    mRefs.Resolve(*this);
    if (!btnGift) btnGift = GetComponent<Engine::UiButton>();
    if (btnGift) btnGift->AddClickListener([this] { clickGift(); });
}

void uiGiftButton::Start() { RefreshGiftButton(); }

GiftManager* uiGiftButton::Gifts() const {
    // A manager given through SetGiftManager wins; the controller's is looked up at each call and
    // is not stored.
    if (mGifts) return mGifts;
    return AppMain::global ? AppMain::global->GiftMan() : nullptr;
}

bool uiGiftButton::IsShown() const { return btnGift && btnGift->gameObject()->ActiveSelf(); }

void uiGiftButton::InitUI(bool) { RefreshGiftButton(); }

void uiGiftButton::ShutUIDown(bool) {
    ReturnPooledDialog(mDialog);
    // Hiding can cut a swell short, so both the timer and the scale are reset; otherwise the
    // button would come back enlarged.
    mPunch = 0.0f;
    gameObject()->GetTransform().SetLocalScale({1, 1, 1});
}

void uiGiftButton::RefreshGiftButton() {
    if (!btnGift) return;
    const GiftManager* gifts = Gifts();
    const Platform::PreferenceStore* prefs = PlayerPrefUtils::Prefs();
    // Without a preference store the tutorial counts as not played, and the button stays hidden.
    const bool bTutorialPlayed = prefs && prefs->GetInt(PlayerPrefUtils::FIRST_TIME_TUTORIAL, 0) == 1;
    const bool bShow = gifts && gifts->Mode() != Mode::NONE && bTutorialPlayed;
    btnGift->gameObject()->SetActive(bShow);
    if (bShow) WriteLabel();
}

void uiGiftButton::WriteLabel() {
    const GiftManager* gifts = Gifts();
    if (!gifts || !txtLabel) return;
    txtLabel->SetText(gifts->Mode() == Mode::GIFT_AVAILABLE ? ScreenServices::GetLocString("ui_gift_available")
                                                            : gifts->GetTimeRemaining());
}

void uiGiftButton::Update() {
    if (mPunch > 0.0f) {
        // Clamped at 0 so that the last step computes a scale of exactly 1 and leaves no remainder
        // of the swell.
        mPunch = std::max(0.0f, mPunch - Engine::Time::UnscaledDeltaTime());
        // A quick swell and back: the press was heard but nothing is ready.
        const float t = mPunch / PUNCH_SECONDS;
        // The factor 4t(1 - t) is 0 at both ends and 1 in the middle. With t = 1 or 0 the scale is
        // 1, with t = 0.5 (0.125 seconds left) it peaks at 1.12, and with t = 0.25 it is 1.09.
        const float s = 1.0f + 0.12f * t * (1.0f - t) * 4.0f;
        gameObject()->GetTransform().SetLocalScale({s, s, 1});
    }
    const GiftManager* gifts = Gifts();
    if (!gifts || !btnGift) return;
    // A ready gift needs just its label; in the other modes the full refresh also decides again
    // whether the button shows, and renews the remaining time.
    if (gifts->Mode() == Mode::GIFT_AVAILABLE) WriteLabel();
    else RefreshGiftButton();
}

void uiGiftButton::EnableGiftButton(bool enable) {
    if (btnGift) btnGift->SetInteractable(enable);
}

void uiGiftButton::clickGift() {
    const GiftManager* gifts = Gifts();
    if (gifts && gifts->Mode() == Mode::GIFT_AVAILABLE) {
        ScreenCommand::Send(AppCommand::Gift);
        return;
    }
    mPunch = PUNCH_SECONDS;
    if (!AppMain::global || !AppMain::global->OffersVideoAds()) {
        ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BACK); // no early gift without adverts
        return;
    }
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_FORWARD);
    StartRoutine(OfferGiftVideo());
}

Engine::Routine uiGiftButton::OfferGiftVideo() {
    // Lives in the routine's own frame, so the reference held by the callback stays valid while
    // the routine waits. Without a server it stays false and the no-connection message is shown.
    bool bOnline = false;
    if (VelmoraServer::Server* server = AppMain::global ? AppMain::global->Server() : nullptr)
        co_await server->HasInternet([&bOnline](bool bAnswer) { bOnline = bAnswer; });
    if (bOnline) ShowDialog("ui_watchadforgift_title", "ui_watchadforgift_body", true);
    else ShowDialog("ui_modal_no_internet_title", "ui_modal_no_internet", false);
}

void uiGiftButton::ShowDialog(const char* titleKey, const char* messageKey, bool bAskToWatch) {
    uiModalDialog* dialog = TakePooledDialog<uiModalDialog>(mDialog, MODAL_DIALOG_TEMPLATE);
    if (!dialog) return;
    auto answered = [this, bAskToWatch](uiModalDialog::ModalAnswer answer) {
        // The dialog goes back to the pool whatever the answer; the plain message has nothing more
        // to do after that.
        ReturnPooledDialog(mDialog);
        if (!bAskToWatch || answer != uiModalDialog::ModalAnswer::ACCEPT || !AppMain::global) return;
        // Stored before the command changes screens. After the advert the gift box sees Ad as its
        // previous state and uses this value to return: a press on LevelComplete leads to
        // BackToLevelComplete.
        if (GiftManager* gifts = Gifts()) gifts->SetCallingState(AppMain::global->GetCurrentUIState());
        ScreenCommand::Send(AppCommand::ViewGiftAd);
    };
    if (bAskToWatch)
        dialog->SetupOkCancelDialogBox(ScreenServices::GetLocString(titleKey), ScreenServices::GetLocString(messageKey), answered);
    else
        dialog->SetupOKDialogBox(ScreenServices::GetLocString(titleKey), ScreenServices::GetLocString(messageKey), answered);
}

} // namespace Frostrun

/*
 * Runs the game-over screen and its second-chance offer in endless levels. BuildDialog takes the
 * offer from the dialog pool, and finalChanceCallback turns the answer into a video request, a
 * coin payment or the end of the run. The screen changes no state itself but sends commands
 * through ScreenCommand. If a choice fails, ShowMessage explains why and ShowOfferAgain brings the
 * same offer back with its remaining seconds. SetSources has to be called first: without a
 * GameWorld there is no offer and no payment.
 */
#include "ui/uiGameOverExtraTry.h"

#include "app/AppMain.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "progression/LevelInfo.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "server/Server.h"
#include "toolbox/GameInit.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiFinalChanceDialog.h"
#include "ui/uiModalDialog.h"
#include "ui/uiWidgetTextEffect.h"

namespace Frostrun {

using Tinmoth::Toolbox::LocalizationDatabase;
using Answer = uiIconButtonDialog::DialogAnswer;

uiGameOverExtraTry::uiGameOverExtraTry() {
    mRefs.Declare("CoinTextField", CoinTextField);
    mRefs.DeclareObject("mTextEffect", mTextEffect);
    mRefs.Declare("txtTitle", txtTitle);
    mRefs.Declare("btnRestart", btnRestart);
    mRefs.Declare("btnLevelSelect", btnLevelSelect);
    mRefs.Declare("btnContinue", btnContinue);
    mRefs.Declare("btnWatchVideo", btnWatchVideo);
}

void uiGameOverExtraTry::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiGameOverExtraTry::Awake() {
    mRefs.Resolve(*this);
    if (btnRestart) btnRestart->AddClickListener([this] { clickRestartGame(); });
    if (btnLevelSelect) btnLevelSelect->AddClickListener([this] { clickLevelSelect(); });
    if (btnContinue) btnContinue->AddClickListener([this] { continueGame(); });
    if (btnWatchVideo) {
        btnWatchVideo->AddClickListener([this] { watchVideoAd(); });
        // Hidden from the start, until InitUI has asked whether videos are offered.
        btnWatchVideo->gameObject()->SetActive(false);
    }
}

bool uiGameOverExtraTry::OffersVideo() { return AppMain::global && AppMain::global->OffersVideoAds(); }

void uiGameOverExtraTry::SetSources(GameWorld* gameWorld, GameMetrics* metrics, const GameInit* gameInit) {
    mGameWorld = gameWorld;
    mMetrics = metrics;
    mGameInit = gameInit;
}

// ---- screen hooks ----

void uiGameOverExtraTry::InitUI(bool) {
    UpdateBankCoinTotal();
    if (btnWatchVideo) btnWatchVideo->gameObject()->SetActive(OffersVideo());
}

void uiGameOverExtraTry::ShutUIDown(bool) {
    // Both dialogs are pooled and not part of this screen, so they are handed back when it shuts
    // down.
    ReturnPooledDialog(mFinalChanceDialog);
    ReturnPooledDialog(mModalDialog);
    if (mTextEffect)
        if (auto* effect = mTextEffect->GetComponent<uiWidgetTextEffect>()) effect->ShutUIDown(false);
}

void uiGameOverExtraTry::enableInteractables(bool enable) {
    // btnWatchVideo is not covered here; InitUI shows or hides its whole object instead.
    for (Engine::UiButton* b : {btnRestart, btnLevelSelect, btnContinue})
        if (b) b->SetInteractable(enable);
}

void uiGameOverExtraTry::RefreshLocalizedFields() {
    if (txtTitle) txtTitle->SetText(ScreenServices::GetLocString("ui_gameover"));
    if (btnRestart) setButtonLabel(btnRestart, ScreenServices::GetLocString("ui_restart"));
    if (btnLevelSelect) setButtonLabel(btnLevelSelect, ScreenServices::GetLocString("ui_level_select"));
}

void uiGameOverExtraTry::UpdateBankCoinTotal() {
    if (CoinTextField && mGameWorld) CoinTextField->SetText(LocalizationDatabase::FormatNumber(mGameWorld->GetBankedCoinAmt()));
}

int uiGameOverExtraTry::SecondChancePrice() const {
    // The built-in price goes in as the starting value and is what remains when no GameInit is
    // set.
    int price = GameWorld::COIN_PRICE_FINAL_CHANCE;
    if (mGameInit) mGameInit->GetGameInitValue(PRICE_GAMEINIT_KEY, price);
    return price;
}

uiFinalChanceDialog* uiGameOverExtraTry::FinalChanceDialog() const {
    // The dialog is looked up through its scene handle on each call, not kept as a pointer, so one
    // that has since been destroyed gives null here.
    Engine::GameObject* dialog = gameObject()->GetScene().Resolve(mFinalChanceDialog);
    return dialog && !dialog->IsDestroyed() ? dialog->GetComponent<uiFinalChanceDialog>() : nullptr;
}

// ---- the offer ----

void uiGameOverExtraTry::BuildDialog() {
    // No offer outside endless levels or when the world grants no further chance; the null test
    // has to come first, as the other two call into the world.
    if (!mGameWorld || !mGameWorld->IsCurrentWorldLevelEndless() || !mGameWorld->GiveUserFinalChance()) return;
    uiFinalChanceDialog* dialog = TakePooledDialog<uiFinalChanceDialog>(mFinalChanceDialog, FINAL_CHANCE_TEMPLATE);
    if (!dialog) return;
    const bool bVideo = OffersVideo();
    // The texts and the icons depend on whether a video can be offered, but the button order does
    // not: button 0 is the video and button 1 the coins, and finalChanceCallback relies on that.
    dialog->SetupDialogBox(ScreenServices::GetLocString("ui_finalchance"),
                           ScreenServices::GetLocString(bVideo ? OFFER_VIDEO_MESSAGE_KEY : OFFER_MESSAGE_KEY),
                           ICON_HEART, ICON_AD, "", true, ICON_COIN,
                           LocalizationDatabase::FormatNumber(SecondChancePrice()), true,
                           [this](Answer answer) { finalChanceCallback(answer); });
    // Has to follow SetupDialogBox, which is given true for this button. Without videos, paying
    // and closing remain.
    if (dialog->btn0) dialog->btn0->gameObject()->SetActive(bVideo);
    // The chance is used up when the offer is made, whatever the answer. It comes after the early
    // returns, so a dialog that could not be taken costs no chance.
    mGameWorld->DecrementFinalChance();
}

void uiGameOverExtraTry::finalChanceCallback(Answer answer) {
    switch (answer) {
    // Whether the device is online is known only after a wait, so this answer goes on in a
    // routine.
    case Answer::BUTTON_0: StartRoutine(WatchVideoIfOnline()); break;
    case Answer::BUTTON_1: {
        // The same lookup that labelled the button, so the price shown and the price charged agree
        // as long as the GameInit value stays the same.
        const int price = SecondChancePrice();
        // UseCoins both tests and pays: if it refuses, the run is not resumed, and the offer comes
        // back once the message is confirmed.
        if (!mGameWorld || !mGameWorld->UseCoins(price)) {
            ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BACK);
            ShowMessage("ui_not_enough_coins_title", "ui_not_enough_coins");
            break;
        }
        UpdateBankCoinTotal();
        if (mMetrics) {
            mMetrics->SaveUserMetrics();
            mMetrics->AddInt(GameMetrics::MetricContainer::MAIN, GameMetrics::AVATAR_LIVES, 1);
        }
        // Done before Resume is sent, so that the run goes on with its retries already reset.
        mGameWorld->ResetNumRetries();
        // The coins are spent once, here; the run goes on at once rather than after
        // the coin effect, whose callback a hidden screen would drop.
        ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BANK_COINS);
        ScreenCommand::Send(AppCommand::Resume);
        break;
    }
    // Also reached without a click, when the countdown gets to zero.
    case Answer::BUTTON_CLOSE: ScreenCommand::Send(AppCommand::Done); break;
    }
}

void uiGameOverExtraTry::ShowMessage(const char* titleKey, const char* messageKey) {
    uiModalDialog* dialog = TakePooledDialog<uiModalDialog>(mModalDialog, MODAL_DIALOG_TEMPLATE);
    if (!dialog) {
        // With no dialog for the message there is no OK button to bring the offer back, so it is
        // shown at once; otherwise the player would be left without it.
        ShowOfferAgain();
        return;
    }
    dialog->SetupOKDialogBox(ScreenServices::GetLocString(titleKey), ScreenServices::GetLocString(messageKey),
                             [this](uiModalDialog::ModalAnswer) {
                                 // The message goes back to the pool before the offer is shown, so
                                 // that the two do not overlap.
                                 ReturnPooledDialog(mModalDialog);
                                 ShowOfferAgain();
                             });
}

Engine::Routine uiGameOverExtraTry::WatchVideoIfOnline() {
    // Stays false when there is no server to ask, so that case ends in the no-internet message
    // like a negative answer. The callback writes to this local, which lives on in the routine
    // across the wait.
    bool bOnline = false;
    if (VelmoraServer::Server* server = AppMain::global ? AppMain::global->Server() : nullptr)
        co_await server->HasInternet([&bOnline](bool bAnswer) { bOnline = bAnswer; });
    if (bOnline) {
        watchVideoAd();
        co_return;
    }
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BACK);
    ShowMessage("ui_modal_no_internet_title", "ui_modal_no_internet");
}

void uiGameOverExtraTry::ShowOfferAgain() {
    // Show(true) resumes the countdown: an offer answered with 3 seconds left returns with 3, not
    // 5. If the dialog is gone by now, nothing is shown.
    if (uiFinalChanceDialog* dialog = FinalChanceDialog()) dialog->Show(true);
}

// ---- buttons ----

void uiGameOverExtraTry::clickRestartGame() { ScreenCommand::Send(AppCommand::New); }
void uiGameOverExtraTry::continueGame() { ScreenCommand::Send(AppCommand::Resume); }
void uiGameOverExtraTry::clickLevelSelect() { ScreenCommand::Send(AppCommand::Select); }
void uiGameOverExtraTry::watchVideoAd() { ScreenCommand::Send(AppCommand::ViewRewardAd); }

} // namespace Frostrun

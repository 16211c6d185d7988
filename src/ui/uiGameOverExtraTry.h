// The game-over screen of an endless run: the coin bank, restart and level
// select, and the second-chance offer (a life for coins, or for a video where
// adverts exist) while the run still grants one. The application controller
// shows it and calls BuildDialog.
#pragma once

#include "engine/core/GameObjectId.h"
#include "engine/routines/Routine.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"
#include "ui/uiIconButtonDialog.h"

namespace Engine { class UiButton; class UiText; }

namespace Frostrun {

class GameInit;
class GameMetrics;
class GameWorld;
class uiFinalChanceDialog;

class uiGameOverExtraTry : public uiBASE {
public:
    static constexpr const char* FINAL_CHANCE_TEMPLATE = "FinalChanceDialog";
    static constexpr const char* PRICE_GAMEINIT_KEY = "CoinPriceSecondChance";
    static constexpr const char* ICON_HEART = "_ui/icons/icon_heart";
    static constexpr const char* ICON_AD = "_ui/icons/icon_ad";
    static constexpr const char* ICON_COIN = "_ui/icons/icon_coin";
    // Without adverts the offer speaks of coins only.
    static constexpr const char* OFFER_MESSAGE_KEY = "ui_spendcoins_keep_riding";
    static constexpr const char* OFFER_VIDEO_MESSAGE_KEY = "ui_watchvideo";

    // Fields (relative paths): "CoinTextField", "mTextEffect", "txtTitle", "btnRestart",
    // "btnLevelSelect", "btnContinue", "btnWatchVideo".
    uiGameOverExtraTry();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- screen hooks ----
    void InitUI(bool bSetActive) override;   // the coin bank
    void ShutUIDown(bool bSetActive) override; // dialogs back to the pool, coin effect stopped
    void enableInteractables(bool enable) override;
    void RefreshLocalizedFields() override;

    // Offers the second chance on an endless level while the run grants one.
    void BuildDialog();
    void UpdateBankCoinTotal();
    // The second chance's price in coins.
    int SecondChancePrice() const;

    // ---- buttons ----
    void clickRestartGame();
    void continueGame();
    void clickLevelSelect();
    void watchVideoAd();
    void finalChanceCallback(uiIconButtonDialog::DialogAnswer answer);

    // ---- sources (the application wires them) ----
    void SetSources(GameWorld* gameWorld, GameMetrics* metrics, const GameInit* gameInit);

    // The offer now held; null when none.
    uiFinalChanceDialog* FinalChanceDialog() const;

    Engine::UiText* CoinTextField = nullptr;
    Engine::UiText* txtTitle = nullptr;
    Engine::GameObject* mTextEffect = nullptr;   // the coin text effect; null: none
    Engine::UiButton* btnRestart = nullptr;
    Engine::UiButton* btnLevelSelect = nullptr;
    Engine::UiButton* btnContinue = nullptr;
    Engine::UiButton* btnWatchVideo = nullptr;   // hidden while no advert can be offered
    Engine::GameObjectId mFinalChanceDialog;     // null while not shown
    Engine::GameObjectId mModalDialog;           // null while not shown

private:
    void ShowOfferAgain();
    void ShowMessage(const char* titleKey, const char* messageKey);
    static bool OffersVideo();
    // The connection check, then the video or the no-connection message.
    Engine::Routine WatchVideoIfOnline();

    ScreenReferences mRefs;
    GameWorld* mGameWorld = nullptr;       // null: no offer, no coins
    GameMetrics* mMetrics = nullptr;       // null: nothing saved
    const GameInit* mGameInit = nullptr;   // null: the default price
};

} // namespace Frostrun

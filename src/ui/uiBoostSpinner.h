// The boost spinner screen, between the character screen and the run: pay
// coins to spin one to three question-mark cubes, each landing on a boost for
// the next run; spin again (paid again), buy another cube, skip or play.
// Shown and hidden by the application controller; back sends Back, play and
// skip call AppMain::PlayLevel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObjectId.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "progression/BoostItem.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"
#include "ui/uiModalDialog.h"

namespace Engine { class AudioSource; class UiButton; class UiText; }

namespace Frostrun {

class GameInit;
class GameMetrics;
class GameWorld;
class ui3dSpinnerBlocks;
class uiWidgetTextEffect;

class uiBoostSpinner : public uiBASE {
public:
    enum class Layout { PRE_SPIN = 0, POST_SPIN = 1 };
    static constexpr int COINS_PER_SPIN = 200;                    // without "CoinsPerSpin"
    static constexpr int COINS_BOOST_SPINNER_PURCHASE = 100000;   // without "SpinnerBoostPrice1/2"
    static constexpr int MAX_SPINNERS = 3;
    // The buttons come back after this many real seconds even when a cube never reports.
    static constexpr float SPIN_TIME_LIMIT = 6.0f;
    static constexpr const char* SPIN_BLOCKS_NAME = "SpinnerBlocks"; // the cube row's scene object

    // Fields (relative paths): "CoinTextField", "TitleField", "PreSpinSubtitle", "PostSpinSubtitle",
    // "btnBack", "btnLevelSelect", "LayoutGroupPreSpin", "btnSpin", "btnSkip", "btnSpinnerBuy", "LayoutGroupPostSpin",
    // "btnPlay", "btnSpinAgain", "DescriptionFieldGroup", "DescriptionFields" (array), "sfxSpin",
    // "mTextEffect", "BtnLabelReroll", "BtnLabelSpin", "BtnLabelBuy".
    uiBoostSpinner();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override;
    void InitUI(bool bSetActive) override;
    void ShutUIDown(bool bSetActive) override;
    void RefreshLocalizedFields() override;

    // ---- sources: the controller's by default (AppMain::global) ----
    void SetSources(GameWorld* world, GameMetrics* metrics, const GameInit* gameInit);

    // ---- operations ----
    // Pays for a spin and spins. False (nothing charged, boosts kept) when the bank is short,
    // when the table gives nothing to draw, or when the charge is refused.
    bool CoinSpinItems();
    // Offers another cube (the confirmation dialog) or says the bank is short.
    void cbSpinnerBuy();
    // The confirmation's answer: on accept, buys the cube when the limit and the bank allow.
    bool OnSpinnerBuyAnswer(uiModalDialog::ModalAnswer answer);
    void clickPlay();
    void clickBack();
    int GetCoinPaymentAmount() const;

    // ---- state ----
    Layout CurrentLayout() const { return _currentLayout; }
    int NumSpinners() const { return mNumSpinners; }
    int SpinnerPrice() const { return mSpinnerPrice; }
    bool IsSpinning() const { return IsRoutineRunning(mSpin); }
    const std::vector<BoostItem>& LastSpin() const { return mBoostItems; }
    Engine::GameObjectId HeldDialog() const { return mDialog; }

    Engine::UiText* CoinTextField = nullptr;
    Engine::UiText* TitleField = nullptr;
    Engine::UiText* PreSpinSubtitle = nullptr;
    Engine::UiText* PostSpinSubtitle = nullptr;
    Engine::UiButton* btnBack = nullptr;
    Engine::UiButton* btnLevelSelect = nullptr; // to the level select (command Select)
    Engine::GameObject* LayoutGroupPreSpin = nullptr;
    Engine::UiButton* btnSpin = nullptr;
    Engine::UiButton* btnSkip = nullptr;
    Engine::UiButton* btnSpinnerBuy = nullptr;
    Engine::GameObject* LayoutGroupPostSpin = nullptr;
    Engine::UiButton* btnPlay = nullptr;
    Engine::UiButton* btnSpinAgain = nullptr;
    Engine::GameObject* DescriptionFieldGroup = nullptr;
    std::vector<Engine::UiText*> DescriptionFields;
    Engine::AudioSource* sfxSpin = nullptr;       // null: silent
    uiWidgetTextEffect* mTextEffect = nullptr;    // null: no coin effect
    Engine::UiText* BtnLabelReroll = nullptr;
    Engine::UiText* BtnLabelSpin = nullptr;  // the word over the spin price; null: none
    Engine::UiText* BtnLabelBuy = nullptr;   // the word over the cube price; null: none

private:
    void RefreshSpinnerCount();
    void SetLayout(Layout layout);
    void RefreshCoinText();
    void refreshDescriptionTextFields();
    std::string Describe(const BoostItem& boost) const;
    bool DrawSpin(std::vector<BoostItem>& drawn);
    void ShowNotEnoughCoins();
    void SetShown(Engine::GameObject* object, bool bShow);
    void FindSources();
    ui3dSpinnerBlocks* SpinBlocks() const;
    Engine::Routine SpinRoutine();

    ScreenReferences mRefs;
    GameWorld* mWorld = nullptr;          // null: no bank, nothing can be paid
    GameMetrics* mMetrics = nullptr;      // null: no table, nothing saved
    const GameInit* mGameInit = nullptr;  // null: the built-in prices
    Engine::GameObjectId mDialog;         // the pooled dialog; null until one is needed
    Engine::RoutineHandle mSpin;
    Layout _currentLayout = Layout::PRE_SPIN;
    int mNumSpinners = 1;
    int mSpinnerPrice = COINS_BOOST_SPINNER_PURCHASE;
    std::vector<BoostItem> mBoostItems;  // the last paid spin, one per cube
    bool mbCubesDone = false;
};

} // namespace Frostrun

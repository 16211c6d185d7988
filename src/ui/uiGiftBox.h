// The gift box screen: the box shakes open, the coin package shows the
// payout, the coins go to the bank. Its done button sends BackToLevelComplete,
// BackToCharSelect or Back by where the box was opened from. Runs on real
// time, so a paused game clock cannot hold it.
#pragma once

#include "engine/core/GameObjectId.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "toolbox/AppState.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class Animator; class AudioSource; class UiButton; class UiText; }

namespace Frostrun {

class GameMetrics;
class GameWorld;
class GiftManager;
class TransitionScaleOut;
class uiWidgetAnimatedFX;
class uiWidgetTextEffect;

class uiGiftBox : public uiBASE {
public:
    static constexpr const char* GIFT_BOX_3D_NAME = "GiftBox3D"; // the box's scene object (with its camera)
    static constexpr const char* CONFETTI_NAME = "Confetti";     // the canvas's confetti widget

    // Fields (relative paths): "CoinTextField", "TitleField", "CoinGiftAmountField",
    // "OpenGiftButton", "OpenGiftButtonInvisible", "DoneButton", "CoinPackageGroup",
    // "mTextEffect", "sfxGiftShakeOpen"; "CoinPackageDelay" (seconds).
    uiGiftBox();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    // The back key leaves as the done button does (after the gift, or before opening it).
    void OnEnable() override;
    void OnDisable() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override;
    void InitUI(bool bSetActive) override;
    void ShutUIDown(bool bSetActive) override;
    void RefreshLocalizedFields() override;

    // ---- sources: the controller's by default (AppMain::global) ----
    void SetSources(GameWorld* world, GameMetrics* metrics, GiftManager* gifts);

    // ---- operations ----
    // Opens the gift (a routine); ignored while opening or once paid.
    void cbShow();
    // Leaves for the screen the box was opened from.
    void cbFinish();
    // Where cbFinish goes for a previous state and a gift calling state.
    static AppCommand FinishCommand(AppState previous, AppState calling);

    // ---- state ----
    bool IsOpening() const { return IsRoutineRunning(mOpening); }
    bool IsPaid() const { return mbPaid; }
    int PaidCoins() const { return mPaidCoins; }

    Engine::UiText* CoinTextField = nullptr;
    Engine::UiText* TitleField = nullptr;
    Engine::UiText* CoinGiftAmountField = nullptr;
    Engine::UiButton* OpenGiftButton = nullptr;
    Engine::UiButton* OpenGiftButtonInvisible = nullptr;
    Engine::UiButton* DoneButton = nullptr;
    Engine::GameObject* CoinPackageGroup = nullptr;
    uiWidgetTextEffect* mTextEffect = nullptr;    // null: no coin effect
    Engine::AudioSource* sfxGiftShakeOpen = nullptr; // null: silent
    float CoinPackageDelay = 1.0f;                // real seconds between the shake and the package

private:
    Engine::Routine OpenRoutine();
    void ShowCoinPackage(bool bShow);
    void RefreshCoinText();
    void FindSources();
    Engine::GameObject* Box() const;
    uiWidgetAnimatedFX* Confetti() const;

    ScreenReferences mRefs;
    GameWorld* mWorld = nullptr;       // null: the payout cannot be banked
    GameMetrics* mMetrics = nullptr;   // null: nothing saved
    GiftManager* mGifts = nullptr;     // null: nothing to pay
    Engine::RoutineHandle mOpening;
    int mPaidCoins = 0;
    bool mbPaid = false;      // this showing has paid its gift
    bool mbFinished = false;  // cbFinish ran for this showing
    int mBackListener = 0;    // 0: none registered
};

} // namespace Frostrun

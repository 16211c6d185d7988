// The run's screens in the game scene: a component on the interface canvas
// that finds the HUD and its widgets, the level-complete, game-over, pause and
// tuning screens below it, hands them to the application controller as typed
// pointers, wires them to the controller's managers and the run controller,
// and gives the run controller its RunHud.
#pragma once

#include "engine/core/Component.h"
#include "run/RunHud.h"
#include "ui/uiDebug.h"

namespace Frostrun {

class AppMain;
class GameWorld;
class TuningManager;
class uiCharacterSelect;
class uiDebug;
class uiFTUE;
class uiGameOverExtraTry;
class uiHUD;
class uiLevelCompleteScreen;
class uiOverlayDeath;
class uiPauseMenu;
class uiPopups;
class uiTutorialDialog;
class uiWidgetAnimatedFX;
class uiWidgetCountdown;
class uiWidgetNPCDialog;
class uiWidgetTextEffect;

class RunScreens;

// RunHud over the scene's screens; missing screens make their calls do nothing
// (a countdown without its widget finishes at once).
class RunHudLink : public RunHud {
public:
    explicit RunHudLink(const RunScreens& screens) : mScreens(screens) {}
    void StartCountdown(std::function<void()> done) override;
    void ResetCountdown() override;
    void EnableGameHUD(bool bShow) override;
    void ResetHud() override;
    void TriggerPopUpText(Ramp::Zone zone) override;
    void TriggerPopUpText(const std::string& text, HudTextStyle style, float seconds) override;
    void PopText(const std::string& text) override;
    void PopCoinText(const std::string& text) override;
    void ShowDeathOverlay(bool bShow) override;
    void CancelDialogMessage() override;
    void TriggerDialogMessage(const std::string& message, const std::string& detail) override;
    void PlayConfetti() override;

private:
    const RunScreens& mScreens;
};

class RunScreens : public Engine::Component {
public:
    RunScreens();

    // Finds the screens below this object, inactive ones included.
    void Awake() override;
    // Wires them to AppMain::global and the scene's run controller (when there are).
    void Start() override;

    // ---- the screens (null when the scene has none) ----
    uiHUD* HUD() const { return mHud; }
    uiPopups* Popups() const { return mPopups; }
    uiWidgetCountdown* Countdown() const { return mCountdown; }
    uiOverlayDeath* DeathOverlay() const { return mDeath; }
    uiWidgetNPCDialog* SpeechBubble() const { return mSpeech; }
    uiFTUE* FTUEOverlay() const { return mFtue; }
    uiTutorialDialog* TutorialDialog() const { return mTutorial; }
    uiWidgetAnimatedFX* Confetti() const { return mConfetti; }
    uiLevelCompleteScreen* LevelComplete() const { return mLevelComplete; }
    uiGameOverExtraTry* GameOverScreen() const { return mGameOver; }
    uiPauseMenu* PauseMenu() const { return mPause; }
    uiDebug* DebugScreen() const { return mDebug; }
    uiCharacterSelect* CharacterSelect() const { return mCharSelect; }

    // What the run controller is handed (GameWorld::SetHud).
    RunHud& Hud() { return mLink; }

    // Hands the screens the controller's managers, the run controller and the tuning registry.
    void Wire(AppMain& app, GameWorld* gameWorld);
    // The tuning registry as the debug screen edits it (as the `tuning` script steps do).
    static uiDebug::TuningSource DebugSource(TuningManager& tuning);

private:
    RunHudLink mLink;
    uiHUD* mHud = nullptr;
    uiPopups* mPopups = nullptr;
    uiWidgetCountdown* mCountdown = nullptr;
    uiOverlayDeath* mDeath = nullptr;
    uiWidgetNPCDialog* mSpeech = nullptr;
    uiFTUE* mFtue = nullptr;
    uiTutorialDialog* mTutorial = nullptr;
    uiWidgetAnimatedFX* mConfetti = nullptr;
    uiLevelCompleteScreen* mLevelComplete = nullptr;
    uiGameOverExtraTry* mGameOver = nullptr;
    uiPauseMenu* mPause = nullptr;
    uiDebug* mDebug = nullptr;
    uiCharacterSelect* mCharSelect = nullptr;
};

} // namespace Frostrun

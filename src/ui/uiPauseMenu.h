// The pause menu: resume, restart, options, control options, level select,
// main menu and the developer's tuning screen. Leaving the run (restart,
// level select, main menu) asks first; Cancel keeps the game paused here.
#pragma once

#include "engine/core/GameObjectId.h"
#include "toolbox/AppState.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"
#include "ui/uiModalDialog.h"

namespace Engine { class UiButton; class UiText; }

namespace Frostrun {

class uiPauseMenu : public uiBASE {
public:
    // Fields (relative paths): "btnUnpause", "btnPlay", "btnOptions", "btnGameCenter",
    // "btnGameCenterAchievements", "btnLevelSelect", "btnExit", "btnDebug", "btnReset",
    // "btnControlOptions", "titleField".
    uiPauseMenu();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override; // the unpause button
    void ShutUIDown(bool bSetActive) override;      // gives a held confirmation back
    void RefreshLocalizedFields() override;

    // The tuning screen's button: hidden in normal play, shown for developers.
    void ShowDebugButton(bool bShow);
    // The confirmation now shown; null when none.
    uiModalDialog* Confirmation() const;

    Engine::UiButton* btnUnpause = nullptr;
    Engine::UiButton* btnPlay = nullptr;
    Engine::UiButton* btnOptions = nullptr;
    Engine::UiButton* btnGameCenter = nullptr;
    Engine::UiButton* btnGameCenterAchievements = nullptr;
    Engine::UiButton* btnLevelSelect = nullptr;
    Engine::UiButton* btnExit = nullptr;
    Engine::UiButton* btnDebug = nullptr;
    Engine::UiButton* btnReset = nullptr;
    Engine::UiButton* btnControlOptions = nullptr;
    Engine::UiText* titleField = nullptr;
    Engine::GameObjectId _ModalDialog; // the confirmation; null while none is shown

private:
    // OK/Cancel with localized texts; OK sends command. The dialog goes back to the pool either way.
    void Confirm(const char* titleKey, const char* messageKey, AppCommand command);
    static void Bind(Engine::UiButton* button, std::function<void()> action);

    ScreenReferences mRefs;
};

} // namespace Frostrun

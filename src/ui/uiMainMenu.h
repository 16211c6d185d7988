// The main menu: play, credits and options, the leaderboard button (only with a
// game-services client, once the first-time tutorial is played), the slot the
// gift button sits in, the version label and the game-data server's update
// message in a pooled text dialog.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObjectId.h"
#include "engine/resources/Json.h"
#include "ui/BackKeyHook.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiText; }

namespace Frostrun {

class uiMainMenu : public uiBASE {
public:
    static constexpr const char* UPDATE_MSG_AUTHOR = "author";
    static constexpr const char* UPDATE_MSG_DATE = "date";
    static constexpr const char* UPDATE_MSG_TITLE = "title";
    static constexpr const char* UPDATE_MSG_BODY = "body";
    static constexpr float FOOTER_HEIGHT_WITH_QUIT = 280.0f;
    static constexpr float FOOTER_HEIGHT = 160.0f;
    static constexpr const char* GIFT_BUTTON_SLOT = "GiftButtonSlot";

    // Fields (relative paths): "btnNewGame", "btnCredits", "btnOptions", "btnQuit",
    // "btnLeaderboards", "btnGift" (the gift button slot), "textAppVersion", "footerArea";
    // "sfxSplashIntro" (an interface sound of the sound bank by number, -1 for none).
    uiMainMenu();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;  // takes the back key
    void OnDisable() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override; // play and the gift button's slot
    void InitUI(bool bSetActive) override;
    void ShutUIDown(bool bSetActive) override;      // gives the update dialog back
    void RefreshLocalizedFields() override;

    // ---- operations for the controller ----
    // Shown only with a game-services client and the first-time tutorial played.
    void ShowLeaderBoardButton();
    // Shows or hides the gift button's slot and resizes the footer.
    void ShowGiftButton(bool bSetActive);
    // The server's "UpdateMessage" document: an array whose first element has
    // "author", "date", "title" and "body". Anything else shows nothing. While the
    // menu is hidden (a run is under way) it waits until the menu is shown.
    void DisplayUpdateMessage(const Engine::Json* msgObj);
    // Bound to the entry transition's start and end.
    void onTweenStart();
    void onTweenComplete();
    // The back key: closes the update message when it is shown, else quits the game.
    void BackKey();

    // "ver. " + version with control characters left out.
    static std::string VersionLabel(std::string_view version);
    // The dialog text of an update message; empty when a field is missing.
    static std::string UpdateMessageText(const Engine::Json& message);
    bool PlayedFirstTime() const { return mbPlayFirstTime; }
    // The update dialog now shown; null when none.
    class uiTextMessageDialog* UpdateDialog() const;

    Engine::UiButton* btnNewGame = nullptr;
    Engine::UiButton* btnCredits = nullptr;
    Engine::UiButton* btnOptions = nullptr;
    Engine::UiButton* btnQuit = nullptr;
    Engine::UiButton* btnLeaderboards = nullptr;
    Engine::GameObject* btnGift = nullptr; // the slot; the gift button widget goes inside
    Engine::UiText* textAppVersion = nullptr;
    Engine::GameObject* footerArea = nullptr;

private:
    void ResizeFooter();

    ScreenReferences mRefs;
    int mSfxSplashIntro = -1;        // SoundBank::SoundFX; -1 means none
    Engine::GameObjectId mTextDialog; // the update dialog; null while none is held
    std::optional<Engine::Json> mPendingMessage; // arrived while hidden; empty when none waits
    BackKeyHook mBackKey;
    bool mbPlayFirstTime = false;    // set once the entry animation has ended
};

} // namespace Frostrun

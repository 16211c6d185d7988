// The rating prompt after enough won levels: rate now (opens the store page),
// ask me later, or never. "GameRated" becomes rated only when the store page
// really opened; a failed open leaves it to be asked again.
#pragma once

#include <string>
#include <string_view>

#include "ui/BackKeyHook.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiText; }

namespace Frostrun {

class uiRateGame : public uiBASE {
public:
    static constexpr const char* STORE_URL_PREFIX = "market://details?id=";
    // Game-init values that override the template's store identifier and address.
    static constexpr const char* GAMEINIT_APP_ID = "GooglePlayAppId";
    static constexpr const char* GAMEINIT_STORE_URL = "StoreUrl";

    // Fields (relative paths): "titleField", "subTitleField", "btnRateNow", "btnRateNowText",
    // "btnAskMeLater", "btnAskMeLaterText", "btnCancel"; "GooglePlayAppId" (text).
    uiRateGame();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override; // writes the four texts
    void OnEnable() override; // the back key is "ask me later": no answer yet
    void OnDisable() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override; // the three buttons
    void RefreshLocalizedFields() override;

    // ---- the answers (the buttons call these) ----
    void RateNow();
    void AskMeLater();
    void Decline();

    // The store page: the game-init "StoreUrl", else the prefix and the identifier
    // (the game-init "GooglePlayAppId" or the template's).
    // A game-init address that is not a plain https one, or an identifier with
    // anything but letters, digits, "." and "_", is passed over.
    std::string StoreUrl() const;
    static bool IsAppId(std::string_view id);

    Engine::UiText* titleField = nullptr;
    Engine::UiText* subTitleField = nullptr;
    Engine::UiButton* btnRateNow = nullptr;
    Engine::UiText* btnRateNowText = nullptr;
    Engine::UiButton* btnAskMeLater = nullptr;
    Engine::UiText* btnAskMeLaterText = nullptr;
    Engine::UiButton* btnCancel = nullptr;
    std::string GooglePlayAppId;

private:
    static void KeepAnswer(int gameRated, bool bResetSessions);

    ScreenReferences mRefs;
    BackKeyHook mBackKey;
};

} // namespace Frostrun

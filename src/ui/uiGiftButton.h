// The gift button that the main menu, character select and level-complete
// screens host (in their "GiftButtonSlot"): the time left until the next gift,
// or "gift available" once it is ready, when the button sends Gift; before
// that, where adverts exist, it offers a gift for watching a video. Hidden
// before the first-time tutorial has been played and while no countdown runs.
#pragma once

#include "engine/core/GameObjectId.h"
#include "engine/routines/Routine.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiText; }

namespace Frostrun {

class GiftManager;

class uiGiftButton : public uiBASE {
public:
    static constexpr const char* GIFT_ICON = "_ui/icons/icon_gift";
    static constexpr float PUNCH_SECONDS = 0.25f; // the press answer while no gift is ready

    // Fields (relative paths): "btnGift" (this object's button when absent), "txtLabel".
    uiGiftButton();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- hooks its host forwards ----
    void InitUI(bool bSetActive) override;
    void ShutUIDown(bool bSetActive) override;
    void enableInteractables(bool enable) override { EnableGiftButton(enable); }

    // ---- operations ----
    void RefreshGiftButton();
    void EnableGiftButton(bool enable);
    // Gift when a gift is ready. Otherwise, where adverts exist and the connection is
    // there, the offer of a gift for a video (ViewGiftAd on OK); without a connection
    // the no-connection message; without adverts a sound and a nudge, nothing sent.
    void clickGift();

    void SetGiftManager(GiftManager* gifts) { mGifts = gifts; }
    bool IsShown() const;
    Engine::UiButton* btnGift = nullptr;
    Engine::UiText* txtLabel = nullptr;

private:
    GiftManager* Gifts() const;
    void WriteLabel();
    Engine::Routine OfferGiftVideo();
    void ShowDialog(const char* titleKey, const char* messageKey, bool bAskToWatch);

    ScreenReferences mRefs;
    GiftManager* mGifts = nullptr;        // null: the controller's
    float mPunch = 0.0f;                  // real seconds left of the press nudge
    Engine::GameObjectId mDialog;         // the offer or message shown; null while none
};

} // namespace Frostrun

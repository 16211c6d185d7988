// The cross-promotion screen shown every few completed levels: another game of
// the maker with a picture, a message and the buttons later, launch and cancel.
// The promotion comes from the cached "crosspromo.json" of the game-data
// server; without it (or when it names an unknown or unsafe promotion, or its
// picture fails) the built-in default with the maker's web site is shown. Every
// button resets "PlayCrossPromoCount" and goes on to the character screen.
#pragma once

#include <string>

#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "ui/CrossPromoAd.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiRawImage; class UiText; }

namespace Frostrun {

class uiCrossPromo : public uiBASE {
public:
    static constexpr const char* XPROMO_FIELD_SHOWAD_IOS_ID = "showidios";
    static constexpr const char* XPROMO_FIELD_SHOWAD_ANDROID_ID = "showidandroid";
    static constexpr const char* XPROMO_FIELD_SHOWAD_PC_ID = "showidpc";
    static constexpr const char* XPROMO_INITDATA_OBJ = "InitData";
    static constexpr const char* XPROMO_ADDATA_OBJ = "AdData";
    static constexpr const char* XPROMO_AD_FIELD_ID = "id";
    static constexpr const char* XPROMO_MESSAGE_FIELD_ID = "message";
    static constexpr const char* XPROMO_LINKURL_FIELD_ID = "linkurl";
    static constexpr const char* XPROMO_IMAGEURL_FIELD_ID = "imageurl";
    static constexpr const char* CROSSPROMO_JSON_FILENAME = "crosspromo.json";
    static constexpr int DEFAULT_AD_ID = 0;

    // Fields (relative paths): "btnCancel", "btnPostpone", "btnLaunch", "textTitle",
    // "textMessage", "promoImage" (a UiRawImage), "busyIndicator", "defaultArt"
    // (shown when the promotion has no picture); "DefaultUrl" (the maker's site).
    uiCrossPromo();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Update() override; // pulses the busy indicator
    // The back key answers "later" while the screen is up.
    void OnEnable() override;
    void OnDisable() override;

    // ---- screen hooks ----
    void InitUI(bool bSetActive) override;    // reads the cached file and shows its promotion
    void ShutUIDown(bool bSetActive) override; // stops the download, hides the busy indicator
    void RefreshLocalizedFields() override;
    void enableInteractables(bool enable) override;

    // ---- showing ----
    // The promotion id with its message, link and (id not 0) picture; an id the
    // screen does not hold shows the default.
    void ShowPromo(int id);

    // ---- buttons ----
    void cbCancel();
    void cbPostpone();
    void cbLaunch(); // opens the promotion's link first

    // ---- state ----
    int ShownPromoId() const { return mShownPromoId; }
    const std::string& LinkUrl() const { return UILinkURL; }
    bool IsBusy() const;
    const CrossPromoMap& Promotions() const { return mCrossPromoDic; }

    Engine::UiButton* btnCancel = nullptr;
    Engine::UiButton* btnPostpone = nullptr;
    Engine::UiButton* btnLaunch = nullptr;
    Engine::UiText* textTitle = nullptr;
    Engine::UiText* textMessage = nullptr;
    Engine::UiRawImage* promoImage = nullptr;
    Engine::GameObject* busyIndicator = nullptr; // null: no indicator
    Engine::GameObject* defaultArt = nullptr;    // null: nothing in place of a picture
    std::string DEFAULT_URL = "https://frostrun.example.org/";

private:
    Engine::Routine DownloadAndShowPromo(std::string text);
    void DisplayLoadingSpinner(bool bShow);
    void AddDefaultPromo();
    void ReplacePromotions(CrossPromoMap promotions);
    void Leave(bool bLaunch);

    ScreenReferences mRefs;
    CrossPromoMap mCrossPromoDic;
    std::string defaultMessage;
    std::string UILinkURL;  // the link of the promotion on screen; always passes IsSafeLink or is empty
    int mShowPromoId = 0;   // the id the data asks for
    int mShownPromoId = -1; // the id on screen; -1 before the first
    Engine::RoutineHandle mDownload;
    int mBackListener = 0; // 0: none registered
};

} // namespace Frostrun

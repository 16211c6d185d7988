/*
 * Picks one promotion, shows it and leaves the screen when a button is pressed. InitUI puts the
 * default in the map, reads the cached JSON and either shows the default at once or starts the
 * DownloadAndShowPromo routine, which parses the text, swaps the map and may wait for a picture.
 * The ways through that routine end in ShowPromo, which sets the message, link and art together
 * and hides the spinner. The buttons and the back key all meet in Leave. mDownload holds the
 * running routine, so it has to be stopped before a new one starts or the screen closes.
 */
#include "ui/uiCrossPromo.h"

#include <cmath>

#include "app/AppMain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/time/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "platform/UrlOpener.h"
#include "run/GameMetrics.h"
#include "server/Server.h"
#include "ui/MenuServices.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

uiCrossPromo::uiCrossPromo() {
    mRefs.Declare("btnCancel", btnCancel);
    mRefs.Declare("btnPostpone", btnPostpone);
    mRefs.Declare("btnLaunch", btnLaunch);
    mRefs.Declare("textTitle", textTitle);
    mRefs.Declare("textMessage", textMessage);
    mRefs.Declare("promoImage", promoImage);
    mRefs.DeclareObject("busyIndicator", busyIndicator);
    mRefs.DeclareObject("defaultArt", defaultArt);
}

void uiCrossPromo::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    DEFAULT_URL = Engine::JsonReader::GetString(fields, "DefaultUrl", DEFAULT_URL);
}

void uiCrossPromo::Awake() {
    mRefs.Resolve(*this);
    if (btnCancel) btnCancel->AddClickListener([this] { cbCancel(); });
    if (btnPostpone) btnPostpone->AddClickListener([this] { cbPostpone(); });
    if (btnLaunch) btnLaunch->AddClickListener([this] { cbLaunch(); });
    DisplayLoadingSpinner(false);
}

void uiCrossPromo::OnEnable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    // A nonzero id means the listener is already registered; a second OnEnable must not add
    // another, since OnDisable can remove just the one it remembers.
    if (!ui || mBackListener != 0) return;
    mBackListener = ui->Events().AddBackListener([this] {
        cbPostpone();
        return true;
    });
}

void uiCrossPromo::OnDisable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    if (ui && mBackListener != 0) ui->Events().RemoveBackListener(mBackListener);
    // The id is cleared even when there is no UI system left, so that the next OnEnable registers
    // afresh.
    mBackListener = 0;
}

void uiCrossPromo::Update() {
    // The game is paused behind this screen: the indicator runs on real time.
    if (busyIndicator && busyIndicator->ActiveSelf()) {
        // The scale swings between 0.6 and 1.0. At 6 radians a second one full pulse takes 2 pi /
        // 6, about 1.05 seconds.
        const float pulse = 0.8f + 0.2f * std::sin(static_cast<float>(Engine::Time::RealtimeSinceStartup()) * 6.0f);
        busyIndicator->GetTransform().SetLocalScale({pulse, pulse, 1});
    }
}

// ---- screen hooks ----

void uiCrossPromo::InitUI(bool) {
    if (promoImage) promoImage->gameObject()->SetActive(false);
    if (textMessage) textMessage->gameObject()->SetActive(false);
    // The default is there before anything is shown, so every way below can fall back on it.
    RefreshLocalizedFields();
    VelmoraServer::Server* server = AppMain::global ? AppMain::global->Server() : nullptr;
    std::string text = server ? server->LoadJSONFileFromDisk(VelmoraServer::Server::SERVER_GAMEDATA_BASE_URL,
                                                             CROSSPROMO_JSON_FILENAME)
                              : std::string();
    // A routine left from an earlier showing could still finish and put its promotion over the new
    // one, so it is stopped before anything else is chosen.
    StopRoutine(mDownload);
    mDownload = {};
    if (text.empty()) {
        ShowPromo(DEFAULT_AD_ID);
        return;
    }
    mDownload = StartRoutine(DownloadAndShowPromo(std::move(text)));
    // A null handle means there is no routine to rely on for showing something, so the default
    // goes up here.
    if (mDownload.IsNull()) ShowPromo(DEFAULT_AD_ID);
}

void uiCrossPromo::ShutUIDown(bool) {
    // Once stopped, the routine no longer reaches the ShowPromo call that would hide the spinner,
    // so it is hidden here.
    StopRoutine(mDownload);
    mDownload = {};
    DisplayLoadingSpinner(false);
}

void uiCrossPromo::RefreshLocalizedFields() {
    if (textTitle) textTitle->SetText(ScreenServices::GetLocString("ui_more_velmora"));
    if (btnPostpone) setButtonLabel(btnPostpone, ScreenServices::GetLocString("ui_later"));
    if (btnLaunch) setButtonLabel(btnLaunch, ScreenServices::GetLocString("ui_launch"));
    if (btnCancel) setButtonLabel(btnCancel, ScreenServices::GetLocString("ui_no_thanks"));
    defaultMessage = ScreenServices::GetLocString("ui_cross_promo_default");
    AddDefaultPromo();
    // The default's message follows the language when it is on screen.
    if (mShownPromoId == DEFAULT_AD_ID && textMessage) {
        auto found = mCrossPromoDic.find(DEFAULT_AD_ID);
        if (found != mCrossPromoDic.end()) textMessage->SetText(found->second->mMessage);
    }
}

void uiCrossPromo::enableInteractables(bool enable) {
    for (Engine::UiButton* b : {btnCancel, btnPostpone, btnLaunch})
        if (b) b->SetInteractable(enable);
}

// ---- showing ----

void uiCrossPromo::AddDefaultPromo() {
    // An entry already under the default id is kept, including one that came in with the file's
    // promotions. Callers can therefore call this freely to make sure the id exists.
    if (mCrossPromoDic.contains(DEFAULT_AD_ID)) return;
    // The site address is the build's, yet it is opened like any other link.
    const std::string link = CrossPromoAd::IsSafeLink(DEFAULT_URL) ? DEFAULT_URL : std::string();
    mCrossPromoDic[DEFAULT_AD_ID] = std::make_unique<CrossPromoAd>(DEFAULT_AD_ID, defaultMessage, link, std::string());
}

void uiCrossPromo::ReplacePromotions(CrossPromoMap promotions) {
    // The picture on screen belongs to an old promotion: let go of it before the old ones free theirs.
    if (promoImage) promoImage->SetTexture(0, 0, 0);
    // The old ads are torn down while the map still owns them; the move on the next line drops
    // them. The new map may lack the default id, so it is added again afterwards.
    for (auto& [id, ad] : mCrossPromoDic) ad->DestroyAd();
    mCrossPromoDic = std::move(promotions);
    AddDefaultPromo();
}

void uiCrossPromo::ShowPromo(int id) {
    // After this block "found" is valid whatever id was asked for: an unknown id is turned into
    // the default, which AddDefaultPromo guarantees to exist.
    auto found = mCrossPromoDic.find(id);
    if (found == mCrossPromoDic.end()) {
        Engine::Log::Warning("Cross-promotion " + std::to_string(id) + " is unknown, showing the default");
        AddDefaultPromo();
        found = mCrossPromoDic.find(DEFAULT_AD_ID);
        id = DEFAULT_AD_ID;
    }
    const CrossPromoAd& ad = *found->second;
    if (textMessage) textMessage->SetText(ad.mMessage);
    // The link is checked again here, whichever way the ad got into the map. An ad that fails
    // keeps its message and picture but leaves UILinkURL empty, and Leave then opens nothing.
    UILinkURL = CrossPromoAd::IsSafeLink(ad.mLinkURL) ? ad.mLinkURL : std::string();
    // The default id counts as having no picture even if a texture is loaded, so defaultArt stands
    // in for it.
    const bool bPicture = id != DEFAULT_AD_ID && ad.mTextureLoaded;
    if (promoImage) {
        if (bPicture) promoImage->SetTexture(ad.mTexture.Id(), ad.mTexture.Width(), ad.mTexture.Height());
        else promoImage->SetTexture(0, 0, 0);
    }
    if (defaultArt) defaultArt->SetActive(!bPicture);
    mShownPromoId = id;
    Engine::Log::Info("Cross-promotion shown: id " + std::to_string(id) +
                      (bPicture ? " with its picture " + std::to_string(ad.mTexture.Width()) + "x" +
                                      std::to_string(ad.mTexture.Height())
                                : std::string()));
    // Message, texture and art are set before the spinner goes and the objects are activated, so
    // the previous promotion's content does not appear in between.
    DisplayLoadingSpinner(false);
    if (promoImage) promoImage->gameObject()->SetActive(true);
    if (textMessage) textMessage->gameObject()->SetActive(true);
}

bool uiCrossPromo::IsBusy() const { return busyIndicator && busyIndicator->ActiveSelf(); }

void uiCrossPromo::DisplayLoadingSpinner(bool bShow) {
    if (busyIndicator) busyIndicator->SetActive(bShow);
    // While a picture loads, the place holds the indicator alone.
    if (bShow && defaultArt) defaultArt->SetActive(false);
}

// The text is taken by value so that it lives in the coroutine's frame; a reference could outlive
// InitUI's local string.
Engine::Routine uiCrossPromo::DownloadAndShowPromo(std::string text) {
    CrossPromoFile file = ParseCrossPromo(text);
    if (!file.bParsed) {
        ShowPromo(DEFAULT_AD_ID);
        co_return;
    }
    // A file that parses but names no promotion to show selects the default, the same as an
    // unreadable file does.
    mShowPromoId = file.bHasShowId ? file.showId : DEFAULT_AD_ID;
    ReplacePromotions(std::move(file.ads));
    auto found = mCrossPromoDic.find(mShowPromoId);
    // No download is needed for an unknown id, the default, a picture already loaded or an ad
    // without an image address. The end() test comes first because the later ones dereference the
    // iterator.
    if (found == mCrossPromoDic.end() || mShowPromoId == DEFAULT_AD_ID || found->second->mTextureLoaded ||
        found->second->mImageURL.empty()) {
        ShowPromo(mShowPromoId); // an unknown id falls back on the default there
        co_return;
    }
    VelmoraServer::Server* server = AppMain::global ? AppMain::global->Server() : nullptr;
    if (!server) {
        ShowPromo(DEFAULT_AD_ID);
        co_return;
    }
    DisplayLoadingSpinner(true);
    // A local copy of the id ties the picture to the ad it was requested for, as the member could
    // change while the routine waits.
    const int id = mShowPromoId;
    std::string bytes;
    // Set by the callback alone, this tells a body that arrived, even an empty one, from a request
    // that delivered nothing. An empty body goes on to the decoder; no body falls back on the
    // default.
    bool bArrived = false;
    co_await server->GetTexture(found->second->mImageURL, [&](const std::string& body) {
        bytes = body;
        bArrived = true;
    }, nullptr);
    if (!bArrived) {
        ShowPromo(DEFAULT_AD_ID);
        co_return;
    }
    std::string why;
    // The same side limit serves for width and height, next to the limit on encoded bytes.
    const Engine::ImageLimits limits{CrossPromoAd::MAX_IMAGE_BYTES, CrossPromoAd::MAX_IMAGE_SIDE, CrossPromoAd::MAX_IMAGE_SIDE};
    std::optional<Engine::DecodedImage> image = Engine::DecodeImage(bytes, limits, why);
    // The encoded bytes are no longer needed once decoded; clear alone would keep the capacity, so
    // shrink_to_fit asks for the memory back before the texture is made.
    bytes.clear();
    bytes.shrink_to_fit();
    // The map may have changed during the wait, which would make the earlier iterator invalid, so
    // the ad is looked up anew.
    found = mCrossPromoDic.find(id);
    if (!image || found == mCrossPromoDic.end()) {
        Engine::Log::Warning("Cross-promotion " + std::to_string(id) + " picture refused: " + (image ? "gone" : why));
        ShowPromo(DEFAULT_AD_ID);
        co_return;
    }
    // The texture is handed to the ad first because ShowPromo reads the picture from the ad, not
    // from this routine.
    found->second->SetTexture(Engine::Texture(image->width, image->height, image->rgba.data()));
    ShowPromo(id);
}

// ---- buttons ----

void uiCrossPromo::Leave(bool bLaunch) {
    // The link is opened before the counter is reset and the Select command sent. A launch without
    // a link or an opener logs a warning and still leaves the screen.
    MenuServices services = MenuServices::Resolved();
    if (bLaunch) {
        if (!UILinkURL.empty() && services.urlOpener) services.urlOpener->OpenUrl(UILinkURL);
        else Engine::Log::Warning("Cross-promotion: no link to open");
    }
    if (services.metrics) {
        // The reset has to come before the save, or the old count would be the one stored.
        services.metrics->ResetCrossPromoAdCounter();
        services.metrics->SaveUserMetrics();
    }
    ScreenCommand::Send(AppCommand::Select);
}

// Cancel and postpone behave alike: both reset the counter and leave without opening the link.
void uiCrossPromo::cbCancel() { Leave(false); }
void uiCrossPromo::cbPostpone() { Leave(false); }
void uiCrossPromo::cbLaunch() { Leave(true); }

} // namespace Frostrun

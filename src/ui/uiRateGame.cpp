/*
 * Asks the player to rate the game and keeps the answer in the user metrics. The constructor names
 * the widget references, ReadFields and Awake fill them, and Awake ties each button to an answer.
 * An answer is recorded through KeepAnswer, for rating only if the store page opened, and Back
 * then leaves the screen whatever came of it. Widgets and services may be absent, so they are
 * tested before use.
 */
#include "ui/uiRateGame.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "platform/UrlOpener.h"
#include "run/GameMetrics.h"
#include "ui/CrossPromoAd.h"
#include "ui/MenuServices.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

using MC = GameMetrics::MetricContainer;
using Rated = GameMetrics::GameRatedValueType;

uiRateGame::uiRateGame() {
    mRefs.Declare("titleField", titleField);
    mRefs.Declare("subTitleField", subTitleField);
    mRefs.Declare("btnRateNow", btnRateNow);
    mRefs.Declare("btnRateNowText", btnRateNowText);
    mRefs.Declare("btnAskMeLater", btnAskMeLater);
    mRefs.Declare("btnAskMeLaterText", btnAskMeLaterText);
    mRefs.Declare("btnCancel", btnCancel);
}

void uiRateGame::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    // The present value is the default, so a template without this entry leaves the identifier as
    // it was.
    GooglePlayAppId = Engine::JsonReader::GetString(fields, "GooglePlayAppId", GooglePlayAppId);
}

void uiRateGame::Awake() {
    mRefs.Resolve(*this);
    if (btnRateNow) btnRateNow->AddClickListener([this] { RateNow(); });
    if (btnAskMeLater) btnAskMeLater->AddClickListener([this] { AskMeLater(); });
    if (btnCancel) btnCancel->AddClickListener([this] { Decline(); });
}

void uiRateGame::Start() { RefreshLocalizedFields(); }

// Listening ends in OnDisable, so a disabled screen does not take the back key as an answer.
void uiRateGame::OnEnable() { mBackKey.Listen([this] { AskMeLater(); }); }

void uiRateGame::OnDisable() { mBackKey.Stop(); }

void uiRateGame::enableInteractables(bool enable) {
    for (Engine::UiButton* b : {btnRateNow, btnAskMeLater, btnCancel})
        if (b) b->SetInteractable(enable);
}

void uiRateGame::RefreshLocalizedFields() {
    if (titleField) titleField->SetText(ScreenServices::GetLocString("ui_rateustitle"));
    if (subTitleField) subTitleField->SetText(ScreenServices::GetLocString("ui_rateussubtitle"));
    if (btnRateNowText) btnRateNowText->SetText(ScreenServices::GetLocString("ui_ratenow"));
    if (btnAskMeLaterText) btnAskMeLaterText->SetText(ScreenServices::GetLocString("ui_askmelater"));
    if (btnCancel) setButtonLabel(btnCancel, ScreenServices::GetLocString("ui_no_thanks"));
}

// The length and character tests keep an identifier from adding anything to the store address:
// "com.sample.run2" passes, while "a&b=c" fails on the "&", which would start another query
// parameter. The empty test is needed because all_of is true for an empty range.
bool uiRateGame::IsAppId(std::string_view id) {
    return !id.empty() && id.size() <= 255 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    });
}

std::string uiRateGame::StoreUrl() const {
    MenuServices services = MenuServices::Resolved();
    // Game-init values may come from the server: an address or identifier that is
    // not plainly safe is passed over, never opened.
    if (services.gameInitText) {
        if (std::string url = services.gameInitText(GAMEINIT_STORE_URL); !url.empty()) {
            // A refused address does not end the search: the identifier is tried next, and the
            // template's own identifier stands last.
            if (CrossPromoAd::IsSafeLink(url)) return url;
            Engine::Log::Warning("Rate game: the game-init store address is not a plain https address, not used");
        }
        if (std::string id = services.gameInitText(GAMEINIT_APP_ID); !id.empty()) {
            if (IsAppId(id)) return STORE_URL_PREFIX + id;
            Engine::Log::Warning("Rate game: the game-init store identifier is not plain, not used");
        }
    }
    return STORE_URL_PREFIX + GooglePlayAppId;
}

// Both values are set before the one save, so the answer and the restarted count are written
// together. Without metrics nothing is kept, and the callers still close the screen.
void uiRateGame::KeepAnswer(int gameRated, bool bResetSessions) {
    GameMetrics* metrics = MenuServices::Resolved().metrics;
    if (!metrics) return;
    metrics->SetValue<int>(MC::MAIN, GameMetrics::GAME_RATED, gameRated);
    if (bResetSessions) metrics->SetValue<int>(MC::MAIN, GameMetrics::RATE_SESSIONS_WON, 0);
    metrics->SaveUserMetrics();
}

void uiRateGame::RateNow() {
    Platform::UrlOpener* opener = MenuServices::Resolved().urlOpener;
    // Built before the opener is tested, since the warning below names the address.
    const std::string url = StoreUrl();
    // Only a page that really opened counts as rated; otherwise the prompt may come again.
    if (opener && opener->OpenUrl(url)) KeepAnswer(static_cast<int>(Rated::USER_RATED_GAME), false);
    else Engine::Log::Warning("Rate game: the store page did not open: " + url);
    ScreenCommand::Send(AppCommand::Back);
}

void uiRateGame::AskMeLater() {
    // This is the one answer that zeroes RATE_SESSIONS_WON, so that count starts over after a
    // postponed prompt.
    KeepAnswer(static_cast<int>(Rated::USER_ASK_LATER), true);
    ScreenCommand::Send(AppCommand::Back);
}

void uiRateGame::Decline() {
    KeepAnswer(static_cast<int>(Rated::NEVER_ASK_AGAIN), false);
    ScreenCommand::Send(AppCommand::Back);
}

} // namespace Frostrun

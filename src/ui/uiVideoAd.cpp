/*
 * Runs one rewarded advert from request to outcome. InitUI obtains the video object, then StartAd
 * launches the PlayAd routine, which probes the connection, waits for the placement and hands over
 * to the advert service. Success, skip, failure and the back key all meet in
 * TriggerAppStateOnComplete, which sends a single command. mbEnded is the shared latch: StartAd
 * clears it, the first outcome sets it, and later callbacks return at once. InitUI has to come
 * before the first StartAd, or there is no video object to play.
 */
#include "ui/uiVideoAd.h"

#include <utility>

#include "app/AppMain.h"
#include "content/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "server/Server.h"
#include "services/AdVideoMobile.h"
#include "services/VideoAd.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/uiWidgetCountdown.h"

namespace Frostrun {

uiVideoAd::uiVideoAd() {
    mRefs.DeclareObject("mVideoAdPanel", mVideoAdPanel);
    mRefs.Declare("countdown", countdown);
    mRefs.Declare("title", title);
}

void uiVideoAd::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiVideoAd::Awake() { mRefs.Resolve(*this); }

void uiVideoAd::OnEnable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    // A non-zero id means a listener is already registered, so a repeated enable adds no second
    // one.
    if (!ui || mBackListener != 0) return;
    mBackListener = ui->Events().AddBackListener([this] { return OnBackKey(); });
}

void uiVideoAd::OnDisable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    if (ui && mBackListener != 0) ui->Events().RemoveBackListener(mBackListener);
    mBackListener = 0;
}

void uiVideoAd::OnDestroy() {
    // The handlers given to ShowAd capture this object, so they are dropped if the advert has had
    // no outcome yet.
    if (!mbEnded) AdVideoMobile::ForgetHandlers();
    mbEnded = true;
}

// ---- screen hooks ----

void uiVideoAd::InitUI(bool) {
    if (title) title->gameObject()->SetActive(true);
    // Once taken, the same object serves every later showing (also after it went back to the pool).
    Engine::GameObject* video = gameObject()->GetScene().Resolve(videoGO);
    if (!video || video->IsDestroyed()) {
        ObjectPool* pool = ScreenServices::Pool();
        video = pool ? pool->GetGameObject(UI_RESOURCE_FOLDER, AD_VIDEO_TEMPLATE, gameObject()) : nullptr;
    }
    videoGO = video ? video->Id() : Engine::GameObjectId{};
}

void uiVideoAd::ShutUIDown(bool) {
    StopWaiting();
    Engine::GameObject* video = gameObject()->GetScene().Resolve(videoGO);
    // Only an active object is recycled, and videoGO keeps its id so InitUI can find it again.
    if (video && !video->IsDestroyed() && video->ActiveSelf())
        if (ObjectPool* pool = ScreenServices::Pool()) pool->Recycle(video);
}

// ---- the advert ----

void uiVideoAd::StartAd(AdRewardType rewardType, std::string_view zoneId) {
    // The former advert's routines and countdown are stopped before its state is overwritten, and
    // clearing mbEnded arms the outcome for the new one.
    StopWaiting();
    mbSkipped = false;
    mbEnded = false;
    mAdRewardType = rewardType;
    ++mAdNumber;
    mPlayAd = StartRoutine(PlayAd(std::string(zoneId)));
}

// The zone is taken by value because the routine outlives the StartAd call and its string view.
Engine::Routine uiVideoAd::PlayAd(std::string zoneId) {
    Engine::GameObject* video = gameObject()->GetScene().Resolve(videoGO);
    VideoAd* videoAd = video && !video->IsDestroyed() ? video->GetComponent<VideoAd>() : nullptr;
    if (!videoAd) {
        ShowNoAd(NO_VIDEO_OBJECT_MESSAGE);
        co_return;
    }
    if (countdown) countdown->gameObject()->SetActive(false);
    if (title) title->SetText(ScreenServices::GetLocString("ui_ad_loading"));

    // The whole wait, probe and readiness together, is bounded in real time.
    double waited = 0.0;
    mProbe = Probe::Pending;
    VelmoraServer::Server* server = AppMain::global ? AppMain::global->Server() : nullptr;
    if (server) {
        const unsigned number = mAdNumber;
        mProbeRoutine = StartRoutine(server->HasInternet([this, number](bool bOnline) {
            if (number == mAdNumber) mProbe = bOnline ? Probe::Online : Probe::Offline;
        }));
    } else {
        mProbe = Probe::Offline;
    }
    // Both loops add to the same clock: if the probe takes 4 seconds, the placement has 6 left.
    while (mProbe == Probe::Pending && waited < READY_WAIT_SECONDS) {
        co_await Engine::NextFrame();
        waited += Engine::Time::UnscaledDeltaTime();
    }
    // Still Pending here means the time ran out, which ends the same way as being offline apart
    // from the log line.
    if (mProbe != Probe::Online) {
        Engine::Log::Info(mProbe == Probe::Offline ? "Video ad: no internet connection"
                                                   : "Video ad: the connection check did not answer in time");
        ShowNoAd(ScreenServices::GetLocString(NO_AD_MESSAGE_KEY));
        co_return;
    }

    AdVideoBase& ad = videoAd->Ad();
    // Readiness is tested before the clock, so a placement that is ready plays even if the probe
    // used up the whole time.
    while (!ad.IsReady(zoneId)) {
        if (waited >= READY_WAIT_SECONDS) {
            Engine::Log::Info("Video ad: the placement " + (zoneId.empty() ? std::string("default") : zoneId) +
                              " was not ready in time");
            ShowNoAd(ScreenServices::GetLocString(NO_AD_MESSAGE_KEY));
            co_return;
        }
        co_await Engine::NextFrame();
        waited += Engine::Time::UnscaledDeltaTime();
    }
    ad.ShowAd(zoneId, [this] { TriggerAppStateOnComplete(); }, [this] { onAdSkipped(); }, [this] { onAdFailed(); });
    co_await Engine::NextFrame();
    mPlayAd = {};
}

void uiVideoAd::ShowNoAd(const std::string& message) {
    if (title) {
        title->SetText(message);
        title->gameObject()->SetActive(true);
    }
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BACK);
    // Without a countdown there is nothing to delay the failure, so it is reported at once.
    if (!countdown) {
        onAdFailed();
        return;
    }
    countdown->gameObject()->SetActive(true);
    countdown->StartCountdown([this] { onAdFailed(); });
}

void uiVideoAd::StopWaiting() {
    StopRoutine(mPlayAd);
    StopRoutine(mProbeRoutine);
    mPlayAd = {};
    mProbeRoutine = {};
    if (countdown) countdown->Reset();
}

bool uiVideoAd::OnBackKey() {
    if (mbEnded) return false;
    // An advert on screen is the advert service's; its own skip ends it.
    Engine::GameObject* video = gameObject()->GetScene().Resolve(videoGO);
    const VideoAd* videoAd = video && !video->IsDestroyed() ? video->GetComponent<VideoAd>() : nullptr;
    if (videoAd && videoAd->Ad().IsShowingAd()) return true;
    StopWaiting();
    onAdSkipped();
    return true;
}

void uiVideoAd::onAdSkipped() {
    if (mbEnded) return;
    // Set before the outcome is sent, since that picks the command by this flag; the check above
    // keeps a late skip from altering an outcome already given.
    mbSkipped = true;
    TriggerAppStateOnComplete();
}

void uiVideoAd::onAdFailed() {
    if (mbEnded) return;
    Engine::Log::Info("Video ad failed");
    onAdSkipped();
}

void uiVideoAd::TriggerAppStateOnComplete() {
    if (mbEnded) return;
    // Latched first, so a callback raised by the steps below cannot produce a second outcome.
    mbEnded = true;
    StopWaiting();
    if (title) title->gameObject()->SetActive(false);
    AppCommand command = AppCommand::Select;
    switch (mAdRewardType) {
    case AdRewardType::EXTRA_LIFE:
        // A watched advert adds one life, resets the retry count and resumes the run; a skipped
        // one sends Done and changes neither.
        if (!mbSkipped) {
            AppMain* app = AppMain::global;
            if (GameMetrics* metrics = app ? app->Metrics() : nullptr)
                metrics->AddInt(GameMetrics::MetricContainer::MAIN, GameMetrics::AVATAR_LIVES, 1);
            if (GameWorld* world = app ? app->gameWorld() : nullptr) world->ResetNumRetries();
            command = AppCommand::Resume;
        } else {
            command = AppCommand::Done;
        }
        break;
    case AdRewardType::COIN_GIFT: command = mbSkipped ? AppCommand::Select : AppCommand::Gift; break;
    case AdRewardType::NONE: command = AppCommand::Select; break;
    }
    Engine::Log::Info(std::string("Video ad ended: ") + (mbSkipped ? "no reward" : "reward"));
    ScreenCommand::Send(command);
}

} // namespace Frostrun

// The advert screen: shown while a rewarded advert is fetched and played, then
// sends the command that grants or withholds the reward (an extra life, a gift,
// or nothing). The screen flow shows it and calls StartAd. An advert that
// cannot be had (no connection, nothing ready within 10 real seconds, the back
// key) counts as failed: it never grants the reward, and each advert ends once.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObjectId.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiText; }

namespace Frostrun {

class uiWidgetCountdown;

class uiVideoAd : public uiBASE {
public:
    enum class AdRewardType { NONE = 0, COIN_GIFT = 1, EXTRA_LIFE = 2 };

    static constexpr const char* AD_VIDEO_TEMPLATE = "AdVideo"; // in the pool's "_ui" folder
    static constexpr double READY_WAIT_SECONDS = 10.0;          // real seconds before giving up
    static constexpr const char* NO_VIDEO_OBJECT_MESSAGE = "no game object for video ad";
    static constexpr const char* NO_AD_MESSAGE_KEY = "ui_ad_failed";

    // Fields (relative paths): "mVideoAdPanel", "countdown", "title".
    uiVideoAd();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // An advert still under way cannot call back into a screen that is gone.
    void OnDestroy() override;

    // ---- screen hooks ----
    void InitUI(bool bSetActive) override;     // the title, and the pooled "AdVideo" object
    void ShutUIDown(bool bSetActive) override; // the "AdVideo" object back to the pool (still remembered)

    // ---- the advert ----
    void StartAd(AdRewardType rewardType, std::string_view zoneId);
    void onAdSkipped();
    void onAdFailed();
    // The advert's outcome as a command; only the first outcome of an advert counts.
    void TriggerAppStateOnComplete();

    AdRewardType RewardType() const { return mAdRewardType; }
    bool Skipped() const { return mbSkipped; }
    // The advert started last has had its outcome.
    bool HasEnded() const { return mbEnded; }

    Engine::GameObject* mVideoAdPanel = nullptr;
    uiWidgetCountdown* countdown = nullptr;
    Engine::UiText* title = nullptr;
    bool mbSkipped = false;
    AdRewardType mAdRewardType = AdRewardType::NONE;
    Engine::GameObjectId videoGO; // null until first shown

private:
    Engine::Routine PlayAd(std::string zoneId);
    // The message, the countdown, and at its end the failure.
    void ShowNoAd(const std::string& message);
    void StopWaiting();
    bool OnBackKey();

    enum class Probe { Pending, Online, Offline };

    ScreenReferences mRefs;
    Engine::RoutineHandle mPlayAd;
    Engine::RoutineHandle mProbeRoutine;
    Probe mProbe = Probe::Pending;
    unsigned mAdNumber = 0;   // counts StartAd calls, so a late probe answer is not taken for a newer advert's
    bool mbEnded = true;
    int mBackListener = 0;    // 0: none registered
};

} // namespace Frostrun

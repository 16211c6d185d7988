// AdVideoBase on the platform's advert service. One advert at a time: the
// handlers of the advert now showing are held here until its result comes,
// then cleared before exactly one of them runs (and onContinue after it).
#pragma once

#include "services/AdVideoBase.h"

namespace Frostrun {

namespace Platform { class AdvertService; enum class AdvertResult; }

class AdVideoMobile : public AdVideoBase {
public:
    // service null: no advert service; every advert fails.
    explicit AdVideoMobile(Platform::AdvertService* service) : mService(service) {}

    void Init() override {}
    bool IsReady() const override { return IsReady({}); }
    bool IsReady(std::string_view zoneId) const override;
    void ShowAd() override { ShowAd({}); }
    void ShowAd(std::string_view zoneId) override { ShowAd(zoneId, nullptr); }
    void ShowAd(std::string_view zoneId, Handler handleFinished) override {
        ShowAd(zoneId, std::move(handleFinished), nullptr);
    }
    void ShowAd(std::string_view zoneId, Handler handleFinished, Handler handleSkipped) override {
        ShowAd(zoneId, std::move(handleFinished), std::move(handleSkipped), nullptr);
    }
    void ShowAd(std::string_view zoneId, Handler handleFinished, Handler handleSkipped, Handler handleFailed) override {
        ShowAd(zoneId, std::move(handleFinished), std::move(handleSkipped), std::move(handleFailed), nullptr);
    }
    // While another advert shows this one is refused: its own handleFailed and
    // onContinue run at once, and the advert showing keeps its handlers.
    void ShowAd(std::string_view zoneId, Handler handleFinished, Handler handleSkipped, Handler handleFailed,
                Handler onContinue) override;

    bool IsShowingAd() const override;
    bool IsSupported() const override;
    bool IsInitialized() const override;

    // The service's result for the advert now showing.
    static void HandleShowResult(Platform::AdvertResult result);
    // Drops the held handlers unrun: whoever set them is going away.
    static void ForgetHandlers();

    // The handlers of the advert now showing; all empty while none shows.
    static inline Handler mHandleFinished;
    static inline Handler mHandleSkipped;
    static inline Handler mHandleFailed;
    static inline Handler mOnContinue;

private:
    static bool HandlersHeld();

    Platform::AdvertService* mService; // null: none; outlives us
};

} // namespace Frostrun

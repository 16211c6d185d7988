// The game's face of a rewarded-video advert service: readiness per placement
// and ShowAd with handlers for each way an advert ends. AdVideoMobile is the
// one on the platform's service; the advert screen reaches it through VideoAd.
#pragma once

#include <functional>
#include <string_view>

namespace Frostrun {

class AdVideoBase {
public:
    using Handler = std::function<void()>; // empty: nothing to do

    virtual ~AdVideoBase() = default;

    virtual void Init() = 0;
    // An empty placement is the service's default one.
    virtual bool IsReady() const = 0;
    virtual bool IsReady(std::string_view zoneId) const = 0;
    virtual void ShowAd() = 0;
    virtual void ShowAd(std::string_view zoneId) = 0;
    virtual void ShowAd(std::string_view zoneId, Handler handleFinished) = 0;
    virtual void ShowAd(std::string_view zoneId, Handler handleFinished, Handler handleSkipped) = 0;
    virtual void ShowAd(std::string_view zoneId, Handler handleFinished, Handler handleSkipped,
                        Handler handleFailed) = 0;
    virtual void ShowAd(std::string_view zoneId, Handler handleFinished, Handler handleSkipped, Handler handleFailed,
                        Handler onContinue) = 0;

    virtual bool IsShowingAd() const = 0;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
};

} // namespace Frostrun

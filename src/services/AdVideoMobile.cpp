/*
 * Shows adverts through the platform service and routes each result to the caller's handlers.
 * ShowAd stores the handlers, then asks the service to show; the answer comes back through
 * HandleShowResult, which empties the store and runs what fits. The store is static, so all
 * instances share it, and a handler held by one makes IsShowingAd true for the others.
 */
#include "services/AdVideoMobile.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "platform/AdvertService.h"

namespace Frostrun {

bool AdVideoMobile::HandlersHeld() { return mHandleFinished || mHandleSkipped || mHandleFailed || mOnContinue; }

bool AdVideoMobile::IsReady(std::string_view zoneId) const { return mService && mService->IsReady(zoneId); }
bool AdVideoMobile::IsShowingAd() const { return (mService && mService->IsShowing()) || HandlersHeld(); }
bool AdVideoMobile::IsSupported() const { return mService && mService->IsSupported(); }
bool AdVideoMobile::IsInitialized() const { return mService && mService->IsInitialized(); }

void AdVideoMobile::ShowAd(std::string_view zoneId, Handler handleFinished, Handler handleSkipped,
                           Handler handleFailed, Handler onContinue) {
    // A refusal runs the handlers passed in and leaves the static ones alone, since those may
    // belong to an advert still waiting for its result.
    if (IsShowingAd() || !mService) {
        Engine::Log::Warning(mService ? "Unable to show ad. Another ad is showing." : "Unable to show ad. No ad service.");
        if (handleFailed) handleFailed();
        if (onContinue) onContinue();
        return;
    }
    mHandleFinished = std::move(handleFinished);
    mHandleSkipped = std::move(handleSkipped);
    mHandleFailed = std::move(handleFailed);
    mOnContinue = std::move(onContinue);
    if (!mService->IsReady(zoneId))
        Engine::Log::Warning("Unable to show ad. The ad placement zone " +
                             (zoneId.empty() ? std::string("default") : std::string(zoneId)) + " is not ready.");
    // Asked even when not ready: the service's result decides.
    if (!mService->Show(zoneId, [](Platform::AdvertResult result) { HandleShowResult(result); }))
        HandleShowResult(Platform::AdvertResult::Failed);
}

void AdVideoMobile::ForgetHandlers() {
    mHandleFinished = nullptr;
    mHandleSkipped = nullptr;
    mHandleFailed = nullptr;
    mOnContinue = nullptr;
}

void AdVideoMobile::HandleShowResult(Platform::AdvertResult result) {
    // Taken out first: the handlers may start the next advert.
    Handler finished = std::exchange(mHandleFinished, nullptr);
    Handler skipped = std::exchange(mHandleSkipped, nullptr);
    Handler failed = std::exchange(mHandleFailed, nullptr);
    Handler onContinue = std::exchange(mOnContinue, nullptr);
    // From here only the local copies are used. If finished() calls ShowAd, the new advert's
    // handlers fill the static slots, and the onContinue run below is still the old advert's.
    switch (result) {
    case Platform::AdvertResult::Failed:
        if (failed) failed();
        break;
    case Platform::AdvertResult::Skipped:
        if (skipped) skipped();
        break;
    case Platform::AdvertResult::Finished:
        if (finished) finished();
        break;
    }
    if (onContinue) onContinue();
}

} // namespace Frostrun

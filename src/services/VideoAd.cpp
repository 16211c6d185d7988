/*
 * Builds the advert wrapper, with a null service when AppMain::global is null.
 */
#include "services/VideoAd.h"

#include "app/AppMain.h"
#include "services/AdVideoMobile.h"

namespace Frostrun {

void VideoAd::Awake() {
    mVideoAd = std::make_unique<AdVideoMobile>(AppMain::global ? AppMain::global->Adverts() : nullptr);
    mVideoAd->Init();
}

} // namespace Frostrun

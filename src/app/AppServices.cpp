/*
 * Keeps one program-wide set of services, created on first use, which a scope can swap out and
 * later put back.
 */
#include "app/AppServices.h"

#include <utility>

namespace Frostrun {

AppServices& AppServices::Current() {
    static AppServices services;
    return services;
}

AppServicesScope::AppServicesScope(AppServices services) : mPrevious(std::exchange(AppServices::Current(), std::move(services))) {}

void AppServicesScope::Restore() {
    if (!mPrevious) return;
    AppServices::Current() = std::move(*mPrevious);
    // Makes a second call, such as the destructor's after an early Restore, do nothing.
    mPrevious.reset();
}

} // namespace Frostrun

// The platform's rewarded-video advert service: readiness per placement and one
// advert at a time, whose result arrives later on the main thread. The game's
// advert wrapper (AdVideoMobile) talks to it; SimulatedAdverts is the desktop
// one, tests hand in a recording double.
#pragma once

#include <functional>
#include <string_view>

namespace Frostrun::Platform {

enum class AdvertResult { Finished, Skipped, Failed };

class AdvertService {
public:
    using ResultCallback = std::function<void(AdvertResult)>;

    virtual ~AdvertService() = default;

    // An empty placement is the service's default one.
    virtual bool IsReady(std::string_view placement) const = 0;
    // Starts an advert; onResult runs exactly once, never inside this call.
    // False, with nothing started and onResult dropped, while another advert shows.
    virtual bool Show(std::string_view placement, ResultCallback onResult) = 0;
    virtual bool IsShowing() const = 0;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
};

} // namespace Frostrun::Platform

// The desktop's advert service: there is no advert network on the desktop, so
// it simulates one honestly. A placement it was configured with becomes ready a
// moment after the connection is there; an advert then "plays" for a few real
// seconds (uiSimulatedAdvert draws it, clearly labelled) and ends finished, or
// skipped when the player presses skip, or failed when the connection drops or
// nothing was ready. The automation picks how the next advert ends (SetNext).
// The host owns it and advances it once a frame on real time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/AdvertService.h"

namespace Frostrun::Platform {

class NetworkSwitch;

class SimulatedAdverts : public AdvertService {
public:
    static constexpr double LOAD_SECONDS = 1.0;          // online, until a placement is ready again
    static constexpr double ADVERT_SECONDS = 5.0;        // one simulated advert
    static constexpr double SCRIPTED_SKIP_SECONDS = 1.5; // a scripted skip presses skip this far in

    enum class Next { Finished, Skipped, Failed, NeverReady };

    // placements: those configured besides the default one (""). network null: always online.
    SimulatedAdverts(std::vector<std::string> placements, const NetworkSwitch* network);

    // The one the game draws; null when none (the host sets and clears it).
    static SimulatedAdverts* Current();
    static void SetCurrent(SimulatedAdverts* adverts);

    // ---- the service ----
    bool IsReady(std::string_view placement) const override;
    bool Show(std::string_view placement, ResultCallback onResult) override;
    bool IsShowing() const override { return static_cast<bool>(mOnResult); }
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return true; }

    // ---- the simulation ----
    // How the next advert ends. NeverReady keeps every placement unready until the next choice.
    void SetNext(Next next) { mNext = next; }
    Next NextOutcome() const { return mNext; }
    // The player's skip button; nothing while no advert plays.
    void Skip();
    // Real seconds since the last call: loading, the advert's time, a result due.
    void Update(double realSeconds);

    struct Playing {
        std::string placement;
        double secondsLeft = ADVERT_SECONDS;
        double secondsShown = 0.0;
    };
    // The advert on screen; none while none plays (also while a failure is being reported).
    const std::optional<Playing>& NowPlaying() const { return mPlaying; }

private:
    bool IsOnline() const;
    bool IsConfigured(std::string_view placement) const;
    void End(AdvertResult result);

    std::vector<std::string> mPlacements;
    const NetworkSwitch* mNetwork;          // null: always online; outlives us
    double mLoadLeft = LOAD_SECONDS;        // real seconds until the placements are ready
    Next mNext = Next::Finished;
    std::optional<Playing> mPlaying;
    bool mbScriptedSkip = false;            // this advert's skip is pressed by the automation
    bool mbFailureDue = false;              // Show could not play: Failed goes out at the next Update
    ResultCallback mOnResult;               // empty while no advert is under way
};

} // namespace Frostrun::Platform

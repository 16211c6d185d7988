/*
 * Plays pretend adverts against a clock. Show starts one or marks a failure as due, Update moves
 * time on, and End delivers the result to the callback Show was given. mNext scripts the outcome
 * of the coming advert. Between adverts a load countdown has to run out before IsReady can answer
 * yes.
 */
#include "platform/SimulatedAdverts.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "platform/NetworkSwitch.h"

namespace Frostrun::Platform {

namespace {

// Not owned here, and null until SetCurrent is called.
SimulatedAdverts* sCurrent = nullptr;

const char* ResultName(AdvertResult result) {
    switch (result) {
    case AdvertResult::Finished: return "finished";
    case AdvertResult::Skipped: return "skipped";
    case AdvertResult::Failed: return "failed";
    }
    return "?";
}

std::string PlacementName(std::string_view placement) { return placement.empty() ? "default" : std::string(placement); }

} // namespace

SimulatedAdverts::SimulatedAdverts(std::vector<std::string> placements, const NetworkSwitch* network)
    : mPlacements(std::move(placements)), mNetwork(network) {}

SimulatedAdverts* SimulatedAdverts::Current() { return sCurrent; }
void SimulatedAdverts::SetCurrent(SimulatedAdverts* adverts) { sCurrent = adverts; }

// Without a network switch the adverts count as online.
bool SimulatedAdverts::IsOnline() const { return !mNetwork || mNetwork->IsOnline(); }

bool SimulatedAdverts::IsConfigured(std::string_view placement) const {
    return placement.empty() || std::find(mPlacements.begin(), mPlacements.end(), placement) != mPlacements.end();
}

// A scripted Failed is not tested here: such an advert looks ready and fails only once shown.
bool SimulatedAdverts::IsReady(std::string_view placement) const {
    return IsConfigured(placement) && IsOnline() && !IsShowing() && mNext != Next::NeverReady && mLoadLeft <= 0.0;
}

// True means a result will follow, even when the advert cannot play; false means the callback was
// dropped.
bool SimulatedAdverts::Show(std::string_view placement, ResultCallback onResult) {
    if (IsShowing()) {
        Engine::Log::Warning("Simulated advert refused: another advert is showing");
        return false;
    }
    const bool bPlays = IsReady(placement) && mNext != Next::Failed;
    mOnResult = onResult ? std::move(onResult) : [](AdvertResult) {};
    if (!bPlays) {
        Engine::Log::Info("Simulated advert could not play on placement " + PlacementName(placement));
        // Left to the next Update, so the callback never runs inside Show.
        mbFailureDue = true;
        // Only a scripted failure is used up here. NeverReady stays in force, and a scripted skip
        // waits for an advert that plays.
        if (mNext == Next::Failed) mNext = Next::Finished;
        return true;
    }
    Engine::Log::Info("Simulated advert shown on placement " + PlacementName(placement));
    mbScriptedSkip = mNext == Next::Skipped;
    mNext = Next::Finished;
    mPlaying = Playing{std::string(placement)};
    return true;
}

void SimulatedAdverts::Skip() {
    if (mPlaying) End(AdvertResult::Skipped);
}

void SimulatedAdverts::Update(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    if (mbFailureDue) {
        End(AdvertResult::Failed);
        return;
    }
    if (mPlaying) {
        // A video stream needs the connection all the way through.
        if (!IsOnline()) return End(AdvertResult::Failed);
        mPlaying->secondsShown += realSeconds;
        mPlaying->secondsLeft = std::max(0.0, mPlaying->secondsLeft - realSeconds);
        // Tested before the normal end, so a long step that passes both marks counts as skipped.
        if (mbScriptedSkip && mPlaying->secondsShown >= SCRIPTED_SKIP_SECONDS) return End(AdvertResult::Skipped);
        if (mPlaying->secondsLeft <= 0.0) End(AdvertResult::Finished);
        return;
    }
    // Going offline restarts the whole load wait.
    if (!IsOnline()) mLoadLeft = LOAD_SECONDS;
    else mLoadLeft = std::max(0.0, mLoadLeft - realSeconds);
}

void SimulatedAdverts::End(AdvertResult result) {
    // Cleared before the call: the result may start the next advert.
    ResultCallback onResult = std::move(mOnResult);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    mOnResult = nullptr;
    mPlaying.reset();
    mbScriptedSkip = false;
    mbFailureDue = false;
    mLoadLeft = LOAD_SECONDS;
    Engine::Log::Info(std::string("Simulated advert ended: ") + ResultName(result));
    if (onResult) onResult(result);
}

} // namespace Frostrun::Platform

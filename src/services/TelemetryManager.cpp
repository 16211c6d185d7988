/*
 * Builds named events from game figures and passes them to the analytics sink. Events made of
 * whole numbers are filled into one shared list by NumberEvent, and every event leaves through
 * CustomEvent, which holds the send switch. Durations are differences of game-clock readings, so
 * LogBeginLevelTime has to run at the start of a level before its death and end events mean
 * anything.
 */
#include "services/TelemetryManager.h"

#include <cmath>

namespace Frostrun {

TelemetryManager::TelemetryManager(Platform::AnalyticsSink* sink, Sources sources)
    : mSink(sink), mSources(std::move(sources)) {
    // Needs mSources, which the initializer list has already filled.
    mBeginAppTime = Now();
    mNumbers.reserve(NUMBER_PARAMS_RESERVE);
}

void TelemetryManager::NumberEvent(std::string_view eventName,
                                   std::initializer_list<std::pair<const char*, int32_t>> values) {
    // The list is overwritten by each number event, so its content is good only during the
    // CustomEvent call below.
    mNumbers.clear();
    for (const auto& [key, value] : values) mNumbers.emplace_back(key, value);
    CustomEvent(eventName, mNumbers);
}

double TelemetryManager::Now() const { return mSources.gameClock ? mSources.gameClock() : 0.0; }

int32_t TelemetryManager::WholeSeconds(double from, double to) {
    // The default rounding mode takes a half to the even neighbour (62.5 -> 62, 63.5 -> 64).
    return static_cast<int32_t>(std::nearbyint(to - from));
}

void TelemetryManager::CustomEvent(std::string_view customEventName, const Platform::AnalyticsParams& eventData) {
    // With the switch off or no sink, the event is dropped silently.
    if (EnableServerSend && mSink) mSink->CustomEvent(customEventName, eventData);
}

void TelemetryManager::LogBeginLevelTime() { mBeginLevelTime = Now(); }
void TelemetryManager::LogBeginAppTime() { mBeginAppTime = Now(); }

void TelemetryManager::RecordLevelStart() {
    // Does not start the level's clock; LogBeginLevelTime is a separate call.
    NumberEvent(EVENT_LEVEL_START, {{WORLD_ID, Read(mSources.currentWorldId)}, {LEVEL_ID, Read(mSources.currentLevelId)}});
}

void TelemetryManager::UserDied(int32_t worldId, int32_t levelId, int32_t sequenceId, int32_t gridId) {
    NumberEvent(EVENT_USER_DIED, {{WORLD_ID, worldId},
                                  {LEVEL_ID, levelId},
                                  {SEQUENCE_ID, sequenceId},
                                  {GRID_ID, gridId},
                                  {PLAY_DURATION, WholeSeconds(mBeginLevelTime, Now())}});
}

void TelemetryManager::LevelEnd(std::string_view eventName, int32_t worldId, int32_t levelId, int32_t numStars,
                                int32_t playerScore, int32_t coins, bool bHighScore, bool bHasTrophy,
                                LevelExitReason exitReason) {
    // These ten values are what NUMBER_PARAMS_RESERVE is sized for; an eleventh needs a larger
    // reserve. Lives used come from the sources even when the caller supplies the other figures: 3
    // at first and 1 left gives 2, and more lives than at first gives a negative number. The exit
    // reason is sent as its enum number, so renumbering the enum changes the data.
    NumberEvent(eventName, {{WORLD_ID, worldId},
                            {LEVEL_ID, levelId},
                            {NUM_STARS, numStars},
                            {SCORE, playerScore},
                            {IS_HIGH_SCORE, bHighScore ? 1 : 0},
                            {HAS_TROPHY, bHasTrophy ? 1 : 0},
                            {COINS, coins},
                            {LIVES_USED, Read(mSources.initLives) - Read(mSources.mainLives)},
                            {PLAY_DURATION, WholeSeconds(mBeginLevelTime, Now())},
                            {EXIT_REASON, static_cast<int32_t>(exitReason)}});
}

void TelemetryManager::LevelEnd(std::string_view eventName, LevelExitReason exitReason) {
    const int32_t worldId = Read(mSources.currentWorldId);
    const int32_t levelId = Read(mSources.currentLevelId);
    const int32_t score = Read(mSources.runScore);
    const int32_t coins = Read(mSources.runCoins);
    // Only compared with the record: an unfinished run stores no high score and no stars.
    const LevelStanding standing = mSources.standing ? mSources.standing(worldId, levelId, score) : LevelStanding{};
    LevelEnd(eventName, worldId, levelId, standing.numStars, score, coins, standing.bHighScore, standing.bHasTrophy,
             exitReason);
}

// The value is text, so it bypasses NumberEvent and its whole-number list.
void TelemetryManager::AvatarSelected(const std::string& charGuid) { CustomEvent(EVENT_AVATAR_SELECTED, {{AVATAR_GUID, charGuid}}); }

void TelemetryManager::RatedGame(bool bRatedGame) { NumberEvent(EVENT_RATED_GAME, {{RATED_GAME, bRatedGame ? 1 : 0}}); }

void TelemetryManager::AppSuspendedRuntime() {
    // The start time is not reset, so suspending at 60 and again at 150 seconds after it sends 60,
    // then 150.
    NumberEvent(EVENT_APP_DURATION, {{APP_DURATION, WholeSeconds(mBeginAppTime, Now())}});
}

} // namespace Frostrun

// The game's telemetry: level start and end, deaths, the chosen character, the
// rating answer and how long the application has run, each built as a named
// event with its parameters and handed to the analytics service. Made once by
// the application controller. It only reads the game: an event never changes a
// score, a high score or a star.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/AnalyticsSink.h"

namespace Frostrun {

class TelemetryManager {
public:
    enum class LevelExitReason { LEVEL_FINISH_SUCCESS = 0, LEVEL_GAMEOVER = 1, LEVEL_EXIT_BTN = 2 };

    // The options' telemetry switch: 1 (or missing) on, 0 off.
    static constexpr const char* TELEMETRY_PLAYERPREF_FIELD = "TelemetryEnabled";

    static constexpr std::size_t NUMBER_PARAMS_RESERVE = 10; // the most any event sends
    static constexpr const char* EVENT_LEVEL_START = "LevelStart";
    static constexpr const char* EVENT_LEVEL_COMPLETE = "LevelComplete";
    static constexpr const char* EVENT_LEVEL_GAMEOVER = "LevelGameOver";
    static constexpr const char* EVENT_LEVEL_EXIT_NOFINISH = "LevelExitNotFinished";
    static constexpr const char* EVENT_USER_DIED = "UserDied";
    static constexpr const char* EVENT_RATED_GAME = "RatedGame";
    static constexpr const char* EVENT_AVATAR_SELECTED = "AvatarSelected";
    static constexpr const char* EVENT_APP_DURATION = "AppDuration";

    const char* WORLD_ID = "worldId";
    const char* LEVEL_ID = "levelId";
    const char* SEQUENCE_ID = "sequenceId";
    const char* GRID_ID = "gridId";
    const char* NUM_STARS = "numStars";
    const char* SCORE = "score";
    const char* COINS = "coins";
    const char* PLAY_DURATION = "playDuration";
    const char* APP_DURATION = "appDuration";
    const char* IS_HIGH_SCORE = "isHighScore";
    const char* HAS_TROPHY = "hasTrophy";
    const char* RATED_GAME = "RatedGame";
    const char* AVATAR_GUID = "AvatarGuid";
    const char* LIVES_USED = "LivesUsed";
    const char* EXIT_REASON = "ExitReason";

    // How a score stands against a level's record, read without storing anything.
    struct LevelStanding {
        int32_t numStars = 0;
        bool bHighScore = false; // higher than the stored best
        bool bHasTrophy = false;
    };
    // What the events read; an empty function reads as 0.
    struct Sources {
        std::function<double()> gameClock;                  // seconds; stops while the game is paused
        std::function<int32_t()> currentWorldId, currentLevelId;
        std::function<int32_t()> runScore, runCoins;       // the run's counters
        std::function<int32_t()> mainLives, initLives;
        std::function<LevelStanding(int32_t worldId, int32_t levelId, int32_t score)> standing;
    };

    // sink null: events are built and dropped. Reads the game clock for mBeginAppTime.
    TelemetryManager(Platform::AnalyticsSink* sink, Sources sources);

    // ---- events ----
    void RecordLevelStart();
    void LogBeginLevelTime();
    void LogBeginAppTime();
    void UserDied(int32_t worldId, int32_t levelId, int32_t sequenceId, int32_t gridId);
    void LevelEnd(std::string_view eventName, int32_t worldId, int32_t levelId, int32_t numStars, int32_t playerScore,
                  int32_t coins, bool bHighScore, bool bHasTrophy, LevelExitReason exitReason);
    // The figures gathered from the run first; nothing is stored.
    void LevelEnd(std::string_view eventName, LevelExitReason exitReason);
    void AvatarSelected(const std::string& charGuid);
    void RatedGame(bool bRatedGame);
    void AppSuspendedRuntime();
    void CustomEvent(std::string_view customEventName, const Platform::AnalyticsParams& eventData);

    // Whole seconds between two clock readings, halves to the even neighbour.
    static int32_t WholeSeconds(double from, double to);

    bool EnableServerSend = false; // events reach the service only when true
    bool DebugConsole = false;

private:
    double Now() const;
    int32_t Read(const std::function<int32_t()>& source) const { return source ? source() : 0; }
    // An event of whole numbers, filled into one parameter list kept for every event.
    void NumberEvent(std::string_view eventName, std::initializer_list<std::pair<const char*, int32_t>> values);

    Platform::AnalyticsSink* mSink; // null: no service
    Platform::AnalyticsParams mNumbers; // reused by NumberEvent, so a death mid-run allocates nothing
    Sources mSources;
    double mBeginAppTime = 0.0;   // game-clock seconds
    double mBeginLevelTime = 0.0; // game-clock seconds
};

} // namespace Frostrun

// AppMain and the outside services of the game: the game service (sign-in,
// achievements, the endless levels' boards) and the telemetry, with the moments
// of the game that report to them.
#include "app/AppMain.h"

#include "app/AppServices.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "platform/PreferenceStore.h"
#include "progression/GameMap.h"
#include "progression/LevelInfo.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "services/AchievementManager.h"
#include "services/GameCenter.h"
#include "services/TelemetryManager.h"
#include "toolbox/PlayerPrefUtils.h"
#include "ui/uiGameCenterBoard.h"
#include "ui/uiMainMenu.h"

namespace Frostrun {

using MC = GameMetrics::MetricContainer;

// Builds the telemetry and the game service, giving each a set of callbacks in place of pointers
// to the game's objects. The callbacks capture this and look things up when called, so they follow
// a changed level, and both services must not outlive AppMain.
void AppMain::InitGameServices() {
    AppServices& services = AppServices::Current();
    TelemetryManager::Sources telemetry;
    telemetry.gameClock = [] { return Engine::Time::Time(); };
    // Without a run controller both ids read 0, the value PlayLevel treats as no level.
    telemetry.currentWorldId = [this] { return gameWorld() ? gameWorld()->CurrentWorldAndLevel().WorldId : 0; };
    telemetry.currentLevelId = [this] { return gameWorld() ? gameWorld()->CurrentWorldAndLevel().LevelId : 0; };
    // During a run the counters grow in the waypoint set; the main set holds them only from the level's end.
    telemetry.runScore = [this] { return mMetrics ? mMetrics->GetValue<int>(MC::WAYPOINT, "Score") : 0; };
    telemetry.runCoins = [this] { return mMetrics ? mMetrics->GetValue<int>(MC::WAYPOINT, "Coins") : 0; };
    telemetry.mainLives = [this] { return mMetrics ? mMetrics->GetValue<int>(MC::MAIN, GameMetrics::AVATAR_LIVES) : 0; };
    telemetry.initLives = [this] { return mMetrics ? mMetrics->GetInitLives() : 0; };
    telemetry.standing = [this](int32_t worldId, int32_t levelId, int32_t score) {
        TelemetryManager::LevelStanding standing;
        const LevelInfo* level = mGameMap ? mGameMap->GetLevel(worldId, levelId) : nullptr;
        // An unknown level leaves the stars and trophy at the defaults of LevelStanding.
        if (level) {
            standing.numStars = level->GetStarLevel(score);
            standing.bHasTrophy = level->HasTrophy(score);
        }
        if (mMetrics) {
            const HighScoreManager& scores = mMetrics->HighScores();
            // A level with no record yet counts as a high score whatever the score. Otherwise it
            // must be beaten: against a best of 500, a score of 500 gives false and 501 gives
            // true.
            standing.bHighScore = !scores.HighScoreExists(worldId, levelId) || score > scores.GetHighScore(worldId, levelId);
        }
        return standing;
    };
    mTelemetry = std::make_unique<TelemetryManager>(services.analytics, std::move(telemetry));
    // The flag is read from the preferences once here. Later changes go through
    // SetTelemetryEnabled, which updates the preference and the flag together.
    mTelemetry->EnableServerSend = IsTelemetryOn();
    mTelemetry->DebugConsole = false;

    GameCenter::Sources game;
    game.tutorialCompleted = [] { return PlayerPrefUtils::PlayedFirstTimeTutorial(); };
    // An empty result tells the game service that no level is current, which differs from a level
    // whose thresholds are zero.
    game.currentLevelThresholds = [this]() -> std::optional<GameCenter::LevelThresholds> {
        const GameWorld* world = gameWorld();
        const LevelInfo* level = world ? world->CurrentLevelInfo() : nullptr;
        if (!level) return std::nullopt;
        return GameCenter::LevelThresholds{level->StarLevels(), level->TrophyScore()};
    };
    // Reads the main set, unlike the telemetry's runScore above. It holds the run's score by the
    // time achievements are reported, because ScoreCompletedLevel copies the counters before it
    // calls ReportCompletedLevel.
    game.runScore = [this] { return mMetrics ? mMetrics->GetValue<int>(MC::MAIN, "Score") : 0; };
    game.currentLevelEndless = [this] { return gameWorld() && gameWorld()->IsCurrentWorldLevelEndless(); };
    game.leaderboardOf = [this](int32_t worldId, int32_t levelId) {
        const LevelInfo* level = mGameMap ? mGameMap->GetLevel(worldId, levelId) : nullptr;
        // An unknown level gives an empty id.
        return level ? level->GoogleLeaderboardID() : std::string();
    };
    mGameCenter = std::make_unique<Frostrun::GameCenter>(services.gameServices, std::move(game));
    mGameCenter->Init();
}

bool AppMain::IsTelemetryOn() const {
    Platform::PreferenceStore* prefs = Prefs();
    // Telemetry is on unless the stored value is 0: a missing preference reads as 1, and so does a
    // missing store.
    return !prefs || prefs->GetInt(TelemetryManager::TELEMETRY_PLAYERPREF_FIELD, 1) != 0;
}

void AppMain::SetTelemetryEnabled(bool bOn) {
    // The choice is stored even while there is no telemetry object, and InitGameServices then
    // reads it when it creates one.
    if (Platform::PreferenceStore* prefs = Prefs()) prefs->SetInt(TelemetryManager::TELEMETRY_PLAYERPREF_FIELD, bOn ? 1 : 0);
    if (mTelemetry) mTelemetry->EnableServerSend = bOn;
}

void AppMain::FlushTelemetry() {
    if (Platform::AnalyticsSink* sink = AppServices::Current().analytics) sink->Flush();
}

bool AppMain::CanOpenLeaderBoard() const {
    // Four things are needed: a game service, a signed-in user, an achievement manager and the
    // board's screen.
    return mGameCenter && mGameCenter->IsSignedIn() && mGameCenter->AchievementMan() && FindScreen<uiGameCenterBoard>();
}

void AppMain::OpenLeaderBoard() {
    // This check also guarantees that the screen found on the next line is not null.
    if (!CanOpenLeaderBoard()) return;
    uiGameCenterBoard* board = FindScreen<uiGameCenterBoard>();
    // The board gets its sources before it is shown. Both pointers are borrowed and AppMain keeps
    // ownership.
    board->SetGameCenter(mGameCenter.get(), mGameMap.get());
    ShowScreen(board, true);
}

void AppMain::RiderDied() {
    GameWorld* world = gameWorld();
    if (!mTelemetry || !world) return;
    const WorldAndLevel wl = world->CurrentWorldAndLevel();
    const std::optional<TrackSequenceInfo> where = world->CurrWaypoint();
    // With no current waypoint the death is still reported, with the invalid sequence index and 0
    // parts.
    mTelemetry->UserDied(wl.WorldId, wl.LevelId, where ? where->mSequenceIndex : TrackSequenceInfo::INVALID_SEQUENCE_INDEX,
                         where ? where->numParts : 0);
}

// Reports the result that ScoreCompletedLevel has just put in mLastResult, so it has to run after
// that. The first-tutorial flag is passed in because the played mark is already set by then and
// can no longer tell a first finish from a repeat.
void AppMain::ReportCompletedLevel(bool bFirstTutorial) {
    GameWorld* world = gameWorld();
    if (!mLastResult || !world) return;
    const LevelResult& r = *mLastResult;
    if (mTelemetry)
        mTelemetry->LevelEnd(TelemetryManager::EVENT_LEVEL_COMPLETE, r.level.WorldId, r.level.LevelId, r.stars, r.score,
                             r.coins, r.bNewHighScore, r.bTrophy, TelemetryManager::LevelExitReason::LEVEL_FINISH_SUCCESS);
    if (!mGameCenter) return;
    // Only endless levels have their score and the four medals sent. A normal level still sends
    // the telemetry above.
    if (world->IsCurrentWorldLevelEndless()) {
        mGameCenter->ReportHighScore(r.level.WorldId, r.level.LevelId, r.score);
        for (const char* id : {GameCenter::ACHIEVEMENT_ID_BRONZE_MEDAL, GameCenter::ACHIEVEMENT_ID_SILVER_MEDAL,
                               GameCenter::ACHIEVEMENT_ID_GOLD_MEDAL, GameCenter::ACHIEVEMENT_ID_DIAMOND_MEDAL})
            mGameCenter->ReportAchievementStatus(id);
    }
    if (bFirstTutorial) {
        mGameCenter->AuthenticateUser();
        // Checked after the sign-in request, so the tutorial achievement is sent only if an
        // achievement manager exists at that point.
        if (mGameCenter->AchievementMan()) mGameCenter->ReportAchievementStatus(GameCenter::ACHIEVEMENT_ID_TUTORIAL_FINISHED);
        // The menu's board button appears with the sign-in.
        if (uiMainMenu* menu = FindScreen<uiMainMenu>()) menu->ShowLeaderBoardButton();
    }
}

// The moments a screen command marks: leaving a run unfinished, choosing a rider, rating.
void AppMain::ReportCommand(Command command) {
    if (!mTelemetry) return;
    using Reason = TelemetryManager::LevelExitReason;
    // The current state is the one the command is about to leave, which is why TriggerAppState
    // reports before it switches. The same command means different things by state: Select ends a
    // lost run in GameOver but abandons one in Paused.
    const State state = GetCurrentUIState();
    if (state == State::GameOver && command == Command::Select) {
        mTelemetry->LevelEnd(TelemetryManager::EVENT_LEVEL_GAMEOVER, Reason::LEVEL_GAMEOVER);
    } else if (state == State::Paused && (command == Command::Back || command == Command::Select)) {
        mTelemetry->LevelEnd(TelemetryManager::EVENT_LEVEL_EXIT_NOFINISH, Reason::LEVEL_EXIT_BTN);
    } else if (state == State::CharSelect && (command == Command::Select || command == Command::New)) {
        // Both ways forward from the character screen count as a choice: on to the boost spinner,
        // or straight into a run.
        if (const GameWorld* world = gameWorld()) mTelemetry->AvatarSelected(world->SelectedCharacter().ToString());
    } else if (state == State::RateGame && command == Command::Back && mMetrics &&
               mMetrics->GetValue<int>(MC::MAIN, GameMetrics::GAME_RATED) ==
                   static_cast<int>(GameMetrics::GameRatedValueType::USER_RATED_GAME)) {
        // Sent on leaving the prompt, and only if the metrics say the player rated. Closing it
        // without rating sends nothing.
        mTelemetry->RatedGame(true);
    }
}

} // namespace Frostrun

// The player's numbers: the counters of the run in progress (WAYPOINT), the
// checkpoint snapshot, final figures and persistent counters (MAIN), the high
// scores, the bought characters and the data tables loaded at start-up (trick
// list, point ladders, pickup table, boost table). Owned by AppMain as Metrics;
// saved to "metrics.bin" in the data folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/resources/Json.h"
#include "progression/BoostTable.h"
#include "progression/UnlockList.h"
#include "rider/PointScale.h"
#include "rider/TrickSequenceManager.h"
#include "run/HighScoreManager.h"
#include "run/MetricsSaveFile.h"
#include "toolbox/GameUtils.h"
#include "toolbox/GameVariantList.h"
#include "track/PickupTable.h"

namespace Frostrun {

class GameInit;
namespace Platform { class DataFolder; }

class GameMetrics {
public:
    enum class MetricContainer { MAIN = 0, WAYPOINT = 1, MAX = 2 };
    enum class GameRatedValueType { USER_ASK_LATER = 0, USER_RATED_GAME = 1, NEVER_ASK_AGAIN = 2 };

    static constexpr const char* COINS_KEY = "Coins";
    static constexpr const char* PLAYER_COINBANK = "PlayerCoinBank";
    static constexpr const char* BIG_COINS_KEY = "BigCoins";
    static constexpr const char* SLALOM_FLAGS_PASSED_KEY = "SlalomFlagsPassed";
    static constexpr const char* RAMPS_KEY = "Ramps";
    static constexpr const char* DIST_KEY = "Distance";
    static constexpr const char* LONGEST_JUMP_KEY = "LongestJump";
    static constexpr const char* SPINS_KEY = "Spins";
    static constexpr const char* TOTAL_AIR_TIME = "AirTime";
    static constexpr const char* LOG_HOP_KEY = "LogHops";
    static constexpr const char* AVATAR_LIVES = "Lives";
    static constexpr const char* SCORE_KEY = "Score";
    static constexpr const char* TOTAL_SESSIONS_PLAYED = "TotalSessions";
    static constexpr const char* TOTAL_SESSIONS_WON = "SessionsWon";
    static constexpr const char* RATE_SESSIONS_WON = "RateSessionsWon";
    static constexpr const char* PLAY_VIDEO_AD_COUNT = "PlayVideoAdCount";
    static constexpr const char* PLAY_CROSSPROMO_AD_COUNT = "PlayCrossPromoCount";
    static constexpr const char* GAME_RATED = "GameRated";
    static constexpr const char* UNLOCKED_NUM_BOOST_SPINNERS = "UnlockedNumBoostSpinners";

    static constexpr int INIT_LIVES = 50000000;
    static constexpr int INFINITE_RUNNER_INIT_LIVES = 1;
    static constexpr int LEVELCOMPLETE_UNTIL_VIDEO_AD = 6;
    static constexpr int LEVELCOMPLETE_UNTIL_CROSSPROMO_AD = 3;
    static constexpr int NUM_BOOST_SPINNER_START = 1;
    static constexpr int EXTRA_SPIN_SCORE = 200;
    static constexpr int MAX_BOOST_SPINNERS = 3;
    static constexpr const char* METRICS_SAVEFILE = "metrics.bin";
    static constexpr const char* METRICS_SAVEFILE_BAD = "metrics.bin.bad";

    static constexpr int SERIALIZE_METRIC_VERSION = MetricsSaveFile::SERIALIZE_METRIC_VERSION;
    static constexpr int SERIALIZE_UNLOCK_LIST_VERSION = MetricsSaveFile::SERIALIZE_UNLOCK_LIST_VERSION;
    static constexpr int SERIALIZE_UNLOCK_LIST_GUID_VERSION = MetricsSaveFile::SERIALIZE_UNLOCK_LIST_GUID_VERSION;

    // Both may be null: without a data folder nothing is saved or loaded (a
    // warning says so); without game-init values GetStartDistance is 0.
    GameMetrics(Platform::DataFolder* dataFolder, const GameInit* gameInit);
    GameMetrics(const GameMetrics&) = delete;
    GameMetrics& operator=(const GameMetrics&) = delete;

    // ---- wiring (the store asks; it does not own these)
    // Answers whether the current level is endless (ResetLives); null: never.
    void SetEndlessLevelQuery(std::function<bool()> isCurrentWorldLevelEndless);
    // The catalogue look-ups the unlock list needs; the coin bank is filled in here.
    void SetUnlockSources(UnlockList::Sources sources);

    // ---- values (a container outside MAIN..WAYPOINT reads the default and ignores writes)
    // T = int, float or bool; an absent key reads 0 / 0.0 / false.
    template <typename T>
    T GetValue(MetricContainer container, std::string_view key) const;
    template <typename T>
    void SetValue(MetricContainer container, std::string_view key, T value);
    // Read (absent = 0), add or subtract, write. Integers saturate at the 32-bit range.
    void AddInt(MetricContainer container, std::string_view key, int n);
    void SubInt(MetricContainer container, std::string_view key, int n);
    void AddFloat(MetricContainer container, std::string_view key, float x);
    // "LongestJump" <- d when d is larger.
    void SetLongJump(MetricContainer container, float d);

    // ---- resets and copies
    // Numbers 0, booleans false, except "PlayerCoinBank" and
    // "UnlockedNumBoostSpinners" and, without bResetAll, the session, rating,
    // advert counters and "Lives". Then WAYPOINT "Lives" <- 0.
    void ResetMetrics(MetricContainer container, bool bResetAll);
    // Adds from's run counters to to's; "LongestJump" keeps the larger.
    void AddMetrics(MetricContainer to, MetricContainer from);
    // ResetMetrics(to, false), then AddMetrics(to, from).
    void CopyMetrics(MetricContainer to, MetricContainer from);
    // "Score" <- 0 in both containers.
    void ResetForNewLevel();
    // MAIN "Lives" <- GetInitLives().
    void ResetLives();
    int GetInitLives() const;
    // "DifficultyStartDist" once more than "IncreaseDiffNumSessions" runs are finished, else 0.
    float GetStartDistance() const;

    // ---- adverts and spinner slots
    bool ShouldViewAd() const { return false; }
    bool ShouldViewCrossPromo() const;
    void ResetAdCounter();
    void ResetCrossPromoAdCounter();
    // MAIN "UnlockedNumBoostSpinners" <- clamp(current + n, 1, 3).
    void AddSpinnerBlock(int n);
    void ResetSpinnerBlocks();

    // ---- data tables (each replaced by a new one loaded from json; null logs and leaves it empty)
    void LoadTrickDatabase(const Engine::Json* json);
    void LoadPointScale(const Engine::Json* json);
    void LoadPickupTable(const Engine::Json* json);
    void LoadBoostTable(const Engine::Json* json);

    // ---- buying characters
    enum class PurchaseResult { Bought, NotForSale, AlreadyOwned, NotEnoughCoins, NotSaved };
    // Pays a coin-locked character's price from "PlayerCoinBank", adds it to the
    // unlock list and saves both in the one write. Refused without a charge when
    // the catalogue lacks it or it is free (NotForSale), when it is bought
    // already, or when the bank holds less than the price (a negative price
    // reads as 0). When the save fails the bank and the list are put back.
    PurchaseResult UnlockCharacterWithCoins(const Guid& charGuid);

    // ---- save file
    // Writes version 4 atomically over "metrics.bin". False when it could not
    // (logged), or while a damaged file that could not be set aside is in the way.
    bool SaveUserMetrics();
    // Missing file: defaults. Empty file: logs the empty-file error. A file
    // that cannot be decoded is renamed to "metrics.bin.bad" and logged; the
    // store keeps its defaults.
    void LoadUserMetrics();
    // Writes a fresh record (version 4, no high scores, no unlock list, zeros).
    bool DeleteUserMetrics();

    // ---- owned objects
    HighScoreManager& HighScores() { return mHighScoreMan; }
    const HighScoreManager& HighScores() const { return mHighScoreMan; }
    UnlockList& UnlockedCharacters() { return mUnlockedCharacterList; }
    const UnlockList& UnlockedCharacters() const { return mUnlockedCharacterList; }
    const TrickSequenceManager& TrickList() const { return mTrickListMan; }
    const PointScale& PointLadders() const { return mPointScale; }
    PickupTable& Pickups() { return mPickupTable; }
    BoostTable& Boosts() { return mBoostTable; }
    const BoostTable& Boosts() const { return mBoostTable; }
    const GameVariantList& Container(MetricContainer container) const;

    // The record SaveUserMetrics writes (exposed for the save-file fixtures).
    SerializeMetricData BuildSaveRecord() const;

private:
    static bool IsValid(MetricContainer container);
    GameVariantList& List(MetricContainer container) { return mMetrics[static_cast<int>(container)]; }
    const GameVariantList& List(MetricContainer container) const { return mMetrics[static_cast<int>(container)]; }
    void InitContainer(GameVariantList& list);
    void SetInt(MetricContainer container, std::string_view key, std::int64_t value);
    bool WriteSaveFile(const SerializeMetricData& record, const char* caller);
    void SetAside(const std::string& path, const std::string& reason);
    void RemoveStrayTemporaryFiles();
    UnlockList::Sources WithCoinBank(UnlockList::Sources sources);

    Platform::DataFolder* mDataFolder;       // null: nothing is saved or loaded
    const GameInit* mGameInit;               // null: no game-init values
    std::function<bool()> mIsEndlessLevel;   // null: no level is endless
    GameVariantList mMetrics[static_cast<int>(MetricContainer::MAX)];
    HighScoreManager mHighScoreMan;
    UnlockList mUnlockedCharacterList;
    TrickSequenceManager mTrickListMan;
    PointScale mPointScale;
    PickupTable mPickupTable;
    BoostTable mBoostTable;
    // A damaged save could not be renamed aside: saving would destroy it, so saves
    // are refused until a load finds the path clear.
    bool mbSaveBlocked = false;
};

template <typename T>
T GameMetrics::GetValue(MetricContainer container, std::string_view key) const {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool>,
                  "metrics hold int, float and bool values");
    T value{};
    if (IsValid(container)) List(container).GetGameInitValue(key, value);
    return value;
}

template <typename T>
void GameMetrics::SetValue(MetricContainer container, std::string_view key, T value) {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool>,
                  "metrics hold int, float and bool values");
    if (!IsValid(container)) return;
    if constexpr (std::is_same_v<T, int>) {
        SetInt(container, key, value);
    } else {
        List(container).SetGameValue(GameUtils::FNV32Hash(key), Engine::Json(value));
    }
}

} // namespace Frostrun

/*
 * Holds two lists of named numbers, MAIN and WAYPOINT, created with the same keys and defaults.
 * Integer writes through SetValue, AddInt and SubInt end in SetInt, which keeps them inside 32
 * bits. Resets, merges and copies are built from those calls plus lists of keys to keep. Saving
 * gathers the lasting MAIN values, the high scores and the unlock list into one record; loading
 * decodes the file completely before it changes any of them. mbSaveBlocked links the two: loading
 * sets or clears it, and writing refuses while it is set.
 */
#include "run/GameMetrics.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/DataFolder.h"
#include "toolbox/GameInit.h"

namespace Frostrun {

namespace {

using C = GameMetrics::MetricContainer;

constexpr std::uint32_t Hash(const char* name) { return GameUtils::FNV32Hash(name); }

// Integer counters, with their defaults; "Lives" starts with an ordinary level's lives.
constexpr std::array<std::pair<const char*, int>, 16> INT_KEYS{{
    {GameMetrics::COINS_KEY, 0},
    {GameMetrics::PLAYER_COINBANK, 0},
    {GameMetrics::BIG_COINS_KEY, 0},
    {GameMetrics::SLALOM_FLAGS_PASSED_KEY, 0},
    {GameMetrics::RAMPS_KEY, 0},
    {GameMetrics::SPINS_KEY, 0},
    {GameMetrics::LOG_HOP_KEY, 0},
    {GameMetrics::AVATAR_LIVES, GameMetrics::INIT_LIVES},
    {GameMetrics::SCORE_KEY, 0},
    {GameMetrics::TOTAL_SESSIONS_PLAYED, 0},
    {GameMetrics::TOTAL_SESSIONS_WON, 0},
    {GameMetrics::RATE_SESSIONS_WON, 0},
    {GameMetrics::PLAY_VIDEO_AD_COUNT, 0},
    {GameMetrics::PLAY_CROSSPROMO_AD_COUNT, 0},
    {GameMetrics::GAME_RATED, 0},
    {GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS, GameMetrics::NUM_BOOST_SPINNER_START},
}};
constexpr std::array<const char*, 3> FLOAT_KEYS{GameMetrics::DIST_KEY, GameMetrics::LONGEST_JUMP_KEY,
                                                GameMetrics::TOTAL_AIR_TIME};

// Run counters added by AddMetrics as integers (the floats are handled apart).
constexpr std::array<const char*, 7> RUN_INT_KEYS{GameMetrics::COINS_KEY, GameMetrics::BIG_COINS_KEY,
                                                  GameMetrics::SLALOM_FLAGS_PASSED_KEY, GameMetrics::RAMPS_KEY,
                                                  GameMetrics::SPINS_KEY, GameMetrics::LOG_HOP_KEY,
                                                  GameMetrics::SCORE_KEY};

// Everything but these two entries goes to 0, including the lives in MAIN, so ResetLives has to
// follow a full reset before lives are counted again.
const std::vector<std::uint32_t>& KeptByFullReset() {
    static const std::vector<std::uint32_t> keys{Hash(GameMetrics::PLAYER_COINBANK),
                                                 Hash(GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS)};
    return keys;
}

// Lives are kept here because CopyMetrics resets its target this way and AddMetrics does not carry
// lives over: copying WAYPOINT to MAIN would otherwise leave MAIN with 0 lives.
const std::vector<std::uint32_t>& KeptByRunReset() {
    static const std::vector<std::uint32_t> keys{
        Hash(GameMetrics::PLAYER_COINBANK),       Hash(GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS),
        Hash(GameMetrics::TOTAL_SESSIONS_PLAYED), Hash(GameMetrics::TOTAL_SESSIONS_WON),
        Hash(GameMetrics::RATE_SESSIONS_WON),     Hash(GameMetrics::PLAY_VIDEO_AD_COUNT),
        Hash(GameMetrics::PLAY_CROSSPROMO_AD_COUNT), Hash(GameMetrics::GAME_RATED),
        Hash(GameMetrics::AVATAR_LIVES)};
    return keys;
}

// Takes a 64-bit value, so the clamp sees the true result of a sum: 2147483647 + 1 arrives as
// 2147483648 and is stored as 2147483647.
std::int64_t Saturate(std::int64_t value) { return std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX); }

} // namespace

GameMetrics::GameMetrics(Platform::DataFolder* dataFolder, const GameInit* gameInit)
    : mDataFolder(dataFolder), mGameInit(gameInit) {
    for (GameVariantList& list : mMetrics) InitContainer(list);
    mUnlockedCharacterList.SetSources(WithCoinBank({}));
}

void GameMetrics::InitContainer(GameVariantList& list) {
    // Integers stay JSON integers: as 32-bit floats, 50000000 lives minus one would still be 50000000.
    for (const auto& [name, value] : INT_KEYS) list.SetGameValue(Hash(name), Engine::Json(std::int64_t{value}));
    for (const char* name : FLOAT_KEYS) list.SetGameValue(Hash(name), Engine::Json(0.0f));
}

void GameMetrics::SetEndlessLevelQuery(std::function<bool()> isCurrentWorldLevelEndless) {
    mIsEndlessLevel = std::move(isCurrentWorldLevelEndless);
}

// Replaces whatever CoinBank the caller supplied with a live read of MAIN, so the list sees each
// purchase or load without being told. The lambda holds this, so sources taken from here must not
// outlive the object.
UnlockList::Sources GameMetrics::WithCoinBank(UnlockList::Sources sources) {
    sources.CoinBank = [this] { return GetValue<int>(C::MAIN, PLAYER_COINBANK); };
    return sources;
}

void GameMetrics::SetUnlockSources(UnlockList::Sources sources) {
    mUnlockedCharacterList.SetSources(WithCoinBank(std::move(sources)));
}

// MAX only sizes mMetrics. List indexes that array unchecked, so each path to it has to pass this
// test first.
bool GameMetrics::IsValid(MetricContainer container) {
    return container == C::MAIN || container == C::WAYPOINT;
}

const GameVariantList& GameMetrics::Container(MetricContainer container) const {
    static const GameVariantList EMPTY;
    return IsValid(container) ? List(container) : EMPTY;
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

void GameMetrics::SetInt(MetricContainer container, std::string_view key, std::int64_t value) {
    if (!IsValid(container)) return;
    List(container).SetGameValue(GameUtils::FNV32Hash(key), Engine::Json(Saturate(value)));
}

void GameMetrics::AddInt(MetricContainer container, std::string_view key, int n) {
    SetInt(container, key, std::int64_t{GetValue<int>(container, key)} + n);
}

void GameMetrics::SubInt(MetricContainer container, std::string_view key, int n) {
    // Subtracting directly also covers n = INT32_MIN, whose negation does not fit an int, so this
    // is not written as AddInt with -n.
    SetInt(container, key, std::int64_t{GetValue<int>(container, key)} - n);
}

void GameMetrics::AddFloat(MetricContainer container, std::string_view key, float x) {
    SetValue<float>(container, key, GetValue<float>(container, key) + x);
}

void GameMetrics::SetLongJump(MetricContainer container, float d) {
    if (d > GetValue<float>(container, LONGEST_JUMP_KEY)) SetValue<float>(container, LONGEST_JUMP_KEY, d);
}

// ---------------------------------------------------------------------------
// Resets and copies
// ---------------------------------------------------------------------------

void GameMetrics::ResetMetrics(MetricContainer container, bool bResetAll) {
    if (!IsValid(container)) return;
    // The lists name what survives, so a key added to INT_KEYS is cleared by both resets unless it
    // is also put in the keep lists.
    List(container).ResetValues(bResetAll ? KeptByFullReset() : KeptByRunReset());
    // Whichever container was reset: the live set never carries lives of its own.
    SetInt(C::WAYPOINT, AVATAR_LIVES, 0);
}

// Coin bank, lives and the session and advert counters are left out, so merging a run cannot
// change them. For example 30 coins plus 12 give 42, while longest jumps of 8 and 5 give 8, not
// 13.
void GameMetrics::AddMetrics(MetricContainer to, MetricContainer from) {
    if (!IsValid(to) || !IsValid(from)) return;
    for (const char* key : RUN_INT_KEYS) AddInt(to, key, GetValue<int>(from, key));
    AddFloat(to, DIST_KEY, GetValue<float>(from, DIST_KEY));
    AddFloat(to, TOTAL_AIR_TIME, GetValue<float>(from, TOTAL_AIR_TIME));
    SetLongJump(to, GetValue<float>(from, LONGEST_JUMP_KEY));
}

// The two containers must differ: the reset runs first and would clear the source of a copy onto
// itself. Once the target's run counters are at 0, adding equals copying, and the larger-jump rule
// simply takes the source's value.
void GameMetrics::CopyMetrics(MetricContainer to, MetricContainer from) {
    ResetMetrics(to, false);
    AddMetrics(to, from);
}

void GameMetrics::ResetForNewLevel() {
    SetValue<int>(C::MAIN, SCORE_KEY, 0);
    SetValue<int>(C::WAYPOINT, SCORE_KEY, 0);
}

int GameMetrics::GetInitLives() const {
    // Tested before the call because an empty std::function throws when called; without a query
    // every level counts as ordinary.
    return mIsEndlessLevel && mIsEndlessLevel() ? INFINITE_RUNNER_INIT_LIVES : INIT_LIVES;
}

void GameMetrics::ResetLives() { SetValue<int>(C::MAIN, AVATAR_LIVES, GetInitLives()); }

float GameMetrics::GetStartDistance() const {
    if (!mGameInit) return 0.0f;
    int sessions = 0;
    mGameInit->GetGameInitValue("IncreaseDiffNumSessions", sessions);
    // The comparison is strict: with a threshold of 5, a count of 5 still gives 0 and a count of 6
    // gives the distance. A threshold of 0 or less switches this off.
    if (sessions > 0 && sessions < GetValue<int>(C::MAIN, TOTAL_SESSIONS_PLAYED)) {
        int distance = 0;
        mGameInit->GetGameInitValue("DifficultyStartDist", distance);
        return static_cast<float>(distance);
    }
    return 0.0f;
}

// ---------------------------------------------------------------------------
// Adverts and spinner slots
// ---------------------------------------------------------------------------

bool GameMetrics::ShouldViewCrossPromo() const { return GetValue<int>(C::MAIN, PLAY_CROSSPROMO_AD_COUNT) > 2; }

void GameMetrics::ResetAdCounter() { SetValue<int>(C::MAIN, PLAY_VIDEO_AD_COUNT, 0); }

void GameMetrics::ResetCrossPromoAdCounter() { SetValue<int>(C::MAIN, PLAY_CROSSPROMO_AD_COUNT, 0); }

void GameMetrics::AddSpinnerBlock(int n) {
    // n may be negative. From 2 slots, adding 5 makes 7 and is held at 3; adding -4 makes -2 and
    // is held at 1. The 64-bit sum cannot wrap before the clamp.
    std::int64_t slots = std::int64_t{GetValue<int>(C::MAIN, UNLOCKED_NUM_BOOST_SPINNERS)} + n;
    SetInt(C::MAIN, UNLOCKED_NUM_BOOST_SPINNERS, std::clamp<std::int64_t>(slots, NUM_BOOST_SPINNER_START, MAX_BOOST_SPINNERS));
}

void GameMetrics::ResetSpinnerBlocks() { SetValue<int>(C::MAIN, UNLOCKED_NUM_BOOST_SPINNERS, NUM_BOOST_SPINNER_START); }

// ---------------------------------------------------------------------------
// Data tables
// ---------------------------------------------------------------------------

void GameMetrics::LoadTrickDatabase(const Engine::Json* json) {
    mTrickListMan = TrickSequenceManager();
    mTrickListMan.LoadTrickSequenceDB(json);
}

void GameMetrics::LoadPointScale(const Engine::Json* json) {
    mPointScale = PointScale();
    mPointScale.LoadPointScale(json);
}

void GameMetrics::LoadPickupTable(const Engine::Json* json) { mPickupTable.LoadPickupTable(json); }

void GameMetrics::LoadBoostTable(const Engine::Json* json) { mBoostTable.LoadBoostData(json); }

// ---------------------------------------------------------------------------
// Save file
// ---------------------------------------------------------------------------

SerializeMetricData GameMetrics::BuildSaveRecord() const {
    SerializeMetricData record;
    record.mVersion = SERIALIZE_UNLOCK_LIST_GUID_VERSION;
    record.mHighScore = mHighScoreMan.HighScoreList();
    record.mUnlockList = mUnlockedCharacterList.Serialize();
    // Of the counters only these MAIN values are stored. Lives, the advert counters and the run
    // counters are not part of the record, so they start from their defaults after a restart.
    record.mTotalSessionsPlayed = GetValue<int>(C::MAIN, TOTAL_SESSIONS_PLAYED);
    record.mTotalSessionsWon = GetValue<int>(C::MAIN, TOTAL_SESSIONS_WON);
    record.mRateSessionsWon = GetValue<int>(C::MAIN, RATE_SESSIONS_WON);
    record.mGameRated = GetValue<int>(C::MAIN, GAME_RATED);
    record.mPlayerCoins = GetValue<int>(C::MAIN, PLAYER_COINBANK);
    record.mNumSpinners = GetValue<int>(C::MAIN, UNLOCKED_NUM_BOOST_SPINNERS);
    return record;
}

bool GameMetrics::WriteSaveFile(const SerializeMetricData& record, const char* caller) {
    if (!mDataFolder) {
        Engine::Log::Warning(std::string(caller) + ": no data folder, nothing saved");
        return false;
    }
    if (mbSaveBlocked) {
        Engine::Log::Error(std::string(caller) + ": a damaged save file is still in the way, nothing saved");
        return false;
    }
    if (!mDataFolder->WriteAtomic(METRICS_SAVEFILE, MetricsSaveFile::Encode(record))) {
        Engine::Log::Error(std::string(caller) + ": cannot write the save file: " + mDataFolder->Root() + "/" +
                           METRICS_SAVEFILE + " (" + mDataFolder->LastError() + ")");
        return false;
    }
    return true;
}

GameMetrics::PurchaseResult GameMetrics::UnlockCharacterWithCoins(const Guid& charGuid) {
    const UnlockList::Sources& sources = mUnlockedCharacterList.GetSources();
    // LockOf is empty until SetUnlockSources supplies one, and calling an empty one would throw;
    // until then nothing is for sale.
    std::optional<UnlockList::CharacterLock> lock = sources.LockOf ? sources.LockOf(charGuid) : std::nullopt;
    if (!lock || !lock->bLockWithCoins) return PurchaseResult::NotForSale;
    if (mUnlockedCharacterList.IsUnLocked(charGuid)) return PurchaseResult::AlreadyOwned;
    // A negative price would otherwise raise the bank, since bank - price is what gets stored: 100
    // - (-20) would be 120.
    const int price = std::max(0, lock->mUnlockCostCoins);
    const int bank = GetValue<int>(C::MAIN, PLAYER_COINBANK);
    if (bank < price) return PurchaseResult::NotEnoughCoins;
    const UnlockList before = mUnlockedCharacterList;
    // Both changes must precede SaveUserMetrics, because BuildSaveRecord reads the live values.
    // With 120 coins and a price of 100, the file gets 20.
    SetValue<int>(C::MAIN, PLAYER_COINBANK, bank - price);
    mUnlockedCharacterList.AddToUnlockList(charGuid);
    if (!SaveUserMetrics()) {
        // Paid but not stored would lose either the coins or the character at the next launch.
        SetValue<int>(C::MAIN, PLAYER_COINBANK, bank);
        mUnlockedCharacterList = before;
        return PurchaseResult::NotSaved;
    }
    return PurchaseResult::Bought;
}

bool GameMetrics::SaveUserMetrics() { return WriteSaveFile(BuildSaveRecord(), "SaveUserMetrics"); }

// Overwrites the file and leaves the values in memory as they are, so a later SaveUserMetrics
// writes those back.
bool GameMetrics::DeleteUserMetrics() {
    SerializeMetricData fresh;
    fresh.mVersion = SERIALIZE_UNLOCK_LIST_GUID_VERSION;
    // An empty list is not the same as none: LoadUserMetrics clears the high scores when a list is
    // present and keeps the current ones when it is absent.
    fresh.mHighScore.emplace();
    return WriteSaveFile(fresh, "DeleteUserMetrics");
}

void GameMetrics::RemoveStrayTemporaryFiles() {
    // Left by a crash between the temporary write and the rename; the real file is intact.
    const std::string prefix = std::string(METRICS_SAVEFILE) + ".tmp-";
    // The prefix is metrics.bin.tmp-, which matches neither metrics.bin nor metrics.bin.bad, so
    // the save and a set-aside copy stay. mDataFolder is used unchecked here; LoadUserMetrics has
    // already ruled out null.
    for (const std::string& name : mDataFolder->List())
        if (name.compare(0, prefix.size(), prefix) == 0) mDataFolder->Delete(name);
}

void GameMetrics::SetAside(const std::string& path, const std::string& reason) {
    if (mDataFolder->Rename(METRICS_SAVEFILE, METRICS_SAVEFILE_BAD)) {
        mbSaveBlocked = false;
        Engine::Log::Error("Error: LoadUserMetrics() - save file cannot be read, kept as metrics.bin.bad: " + path +
                           " (" + reason + ")");
        return;
    }
    mbSaveBlocked = true;
    Engine::Log::Error("Error: LoadUserMetrics() - save file cannot be read nor set aside, saving is off: " + path +
                       " (" + reason + "; " + mDataFolder->LastError() + ")");
}

void GameMetrics::LoadUserMetrics() {
    if (!mDataFolder) {
        Engine::Log::Warning("LoadUserMetrics: no data folder, defaults kept");
        return;
    }
    RemoveStrayTemporaryFiles();
    const std::string path = mDataFolder->Root() + "/" + METRICS_SAVEFILE;
    Platform::DataFolder::ReadResult read = mDataFolder->Read(METRICS_SAVEFILE, MetricsSaveFile::MAX_FILE_BYTES);
    switch (read.status) {
    case Platform::DataFolder::ReadStatus::Missing:
    case Platform::DataFolder::ReadStatus::InvalidPath:
        mbSaveBlocked = false;
        return;
    case Platform::DataFolder::ReadStatus::TooLarge:
        SetAside(path, "file too large");
        return;
    case Platform::DataFolder::ReadStatus::Unreadable:
        SetAside(path, "file unreadable");
        return;
    case Platform::DataFolder::ReadStatus::Ok:
        break;
    }
    // The file could be read, so an earlier block ends here; if decoding then fails, SetAside
    // decides it afresh.
    mbSaveBlocked = false;
    // An empty file holds nothing to keep, so it is not set aside and the next save may replace
    // it.
    if (read.text.empty()) {
        Engine::Log::Error("Error: LoadUserMetrics() - " + path + "is empty.");
        return;
    }
    MetricsSaveFile::DecodeResult decoded = MetricsSaveFile::Decode(read.text);
    if (!decoded.record) {
        SetAside(path, decoded.error);
        return;
    }
    const SerializeMetricData& record = *decoded.record;
    if (record.mHighScore) {
        mHighScoreMan.Clear();
        for (const LevelHighScore& score : *record.mHighScore)
            mHighScoreMan.AddHighScore(score.WorldID, score.LevelID, score.Score);
    }
    // Records older than this version leave the present unlock list and spinner count in place.
    bool bHasUnlocks = record.mVersion >= SERIALIZE_UNLOCK_LIST_VERSION;
    if (bHasUnlocks && record.mUnlockList) {
        bool bOverride = mUnlockedCharacterList.OverrideLock(); // a debug setting, not part of the file
        // The current sources are handed on, since the new list replaces the old one and would
        // otherwise lack the catalogue look-ups and the coin bank.
        mUnlockedCharacterList = UnlockList::FromSerialized(&*record.mUnlockList, mUnlockedCharacterList.GetSources());
        mUnlockedCharacterList.SetOverrideLock(bOverride);
    }
    SetValue<int>(C::MAIN, RATE_SESSIONS_WON, record.mRateSessionsWon);
    SetValue<int>(C::MAIN, TOTAL_SESSIONS_PLAYED, record.mTotalSessionsPlayed);
    SetValue<int>(C::MAIN, TOTAL_SESSIONS_WON, record.mTotalSessionsWon);
    SetValue<int>(C::MAIN, GAME_RATED, record.mGameRated);
    SetValue<int>(C::MAIN, PLAYER_COINBANK, record.mPlayerCoins);
    // The clamp turns the 0 of a record written by DeleteUserMetrics into 1 slot and holds a
    // larger count, such as 9, at 3.
    if (bHasUnlocks)
        SetValue<int>(C::MAIN, UNLOCKED_NUM_BOOST_SPINNERS,
                      std::clamp(record.mNumSpinners, NUM_BOOST_SPINNER_START, MAX_BOOST_SPINNERS));
}

} // namespace Frostrun

/*
 * Checks saving and loading of the metrics: round trips, the file versions, damaged files, failed
 * writes and the delete-and-reset sequence. Many tests prepare the file through one store or as
 * raw bytes and load it with a second store over the same folder, so what is compared came from
 * the file and not from memory. Most work on a real temporary folder; the failed-write test uses a
 * recording folder that can refuse writes. Captured log messages tell a quiet, normal load from
 * one that had to report a problem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/RecordingDataFolder.h"
#include "platform/TempFolder.h"
#include "run/GameMetrics.h"
#include "run/MetricsFixtures.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Frostrun::GameMetrics;
using Frostrun::LevelHighScore;
using Frostrun::MetricsSaveFile;
using C = Frostrun::GameMetrics::MetricContainer;

namespace {

// Binary mode keeps the bytes free of newline translation. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A store over a fresh temp data folder, knowing the fixture catalogue.
class SaveFolder : public ::testing::Test {
protected:
    // The store is made in the body, after the members are built, because MakeStore hands out the
    // address of folder. The folder in turn needs the path of temp, which is declared before it.
    SaveFolder() : folder(temp.Path()) { store = MakeStore(); }

    // Each call gives a store with its own state over the same folder, so a test can save with one
    // and load with another. The catalogue is set before any load because version 3 files name
    // characters by enum, and it is what maps those to GUIDs.
    std::unique_ptr<GameMetrics> MakeStore() {
        auto made = std::make_unique<GameMetrics>(&folder, nullptr);
        made->SetUnlockSources(FrostrunTest::FixtureCatalogue());
        return made;
    }
    std::string SavePath() const { return temp.Path() + "/metrics.bin"; }

    // Members are destroyed in reverse order, so the store goes first, while the folder it points
    // to still exists.
    LogCapture capture;
    FrostrunTest::TempFolder temp;
    Frostrun::Platform::DiskDataFolder folder;
    std::unique_ptr<GameMetrics> store;
};

// A store over the recording data folder, which can be told to refuse writes
// as a full disk does: the old file stays whole, as after a failed atomic write.
class DiskFillsUp : public ::testing::Test {
protected:
    DiskFillsUp() { store = MakeStore(); }

    std::unique_ptr<GameMetrics> MakeStore() {
        auto made = std::make_unique<GameMetrics>(&folder, nullptr);
        made->SetUnlockSources(FrostrunTest::FixtureCatalogue());
        return made;
    }
    // Loads through a new store, so the result is what the file holds and not what the test's
    // store has in memory.
    int SavedCoins() {
        auto loaded = MakeStore();
        loaded->LoadUserMetrics();
        return loaded->GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK);
    }

    // Declared before the store, which keeps a pointer to it and must be destroyed first.
    FrostrunTest::RecordingDataFolder folder;
    std::unique_ptr<GameMetrics> store;
};

} // namespace

TEST_F(SaveFolder, RoundTripKeepsEveryFieldWithAHundredLevels) {
    // The division and remainder give ten worlds of ten levels with no pair twice, so all hundred
    // scores become entries; i = 57 is world 6, level 8, score 3109.
    for (int i = 0; i < 100; ++i) store->HighScores().SetHighScore(1 + i / 10, 1 + i % 10, 1000 + i * 37);
    store->UnlockedCharacters().AddToUnlockList(FrostrunTest::FLIP_GUID);
    store->UnlockedCharacters().AddToUnlockList(FrostrunTest::PANDA_SKI_GUID);
    store->UnlockedCharacters().AddToUnlockList(FrostrunTest::FLIP_GUID); // duplicates are kept
    store->SetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_PLAYED, 41);
    store->SetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_WON, 17);
    store->SetValue<int>(C::MAIN, GameMetrics::RATE_SESSIONS_WON, 5);
    store->SetValue<int>(C::MAIN, GameMetrics::GAME_RATED, 2);
    // Close to the 32-bit limit of 2147483647, and not exactly representable as a float, so a
    // detour through a float would change it.
    store->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 2147480000);
    store->SetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS, 2);
    ASSERT_TRUE(store->SaveUserMetrics());

    auto loaded = MakeStore();
    loaded->LoadUserMetrics();
    EXPECT_EQ(loaded->HighScores().HighScoreList(), store->HighScores().HighScoreList());
    // Two equal lists could both be too short, so the length is checked as well.
    ASSERT_EQ(loaded->HighScores().HighScoreList().size(), 100u);
    EXPECT_EQ(loaded->UnlockedCharacters().UnlockedCharacterGuidList(),
              store->UnlockedCharacters().UnlockedCharacterGuidList());
    for (const char* key : {GameMetrics::TOTAL_SESSIONS_PLAYED, GameMetrics::TOTAL_SESSIONS_WON,
                            GameMetrics::RATE_SESSIONS_WON, GameMetrics::GAME_RATED, GameMetrics::PLAYER_COINBANK,
                            GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, key), store->GetValue<int>(C::MAIN, key));
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(SaveFolder, RunCountersAreNotSaved) {
    store->SetValue<int>(C::MAIN, GameMetrics::SCORE_KEY, 900);
    store->SetValue<int>(C::MAIN, GameMetrics::PLAY_VIDEO_AD_COUNT, 4);
    store->SetValue<float>(C::MAIN, GameMetrics::DIST_KEY, 120.5f);
    ASSERT_TRUE(store->SaveUserMetrics());
    // The first store still holds 900, 4 and 120.5, so only a new one can show what the file
    // carried.
    auto loaded = MakeStore();
    loaded->LoadUserMetrics();
    EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::SCORE_KEY), 0);
    EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::PLAY_VIDEO_AD_COUNT), 0);
    EXPECT_EQ(loaded->GetValue<float>(C::MAIN, GameMetrics::DIST_KEY), 0.0f);
}

TEST_F(SaveFolder, EachVersionFixtureLoads) {
    using FrostrunTest::FLIP_GUID;
    using FrostrunTest::PANDA_SKI_GUID;
    struct Case {
        const char* name;
        int version;
        std::vector<Frostrun::Guid> unlocked;
        int spinners;
    };
    // Version 2 has no unlock list nor spinner count: the store's own stay (here: one bought, 2 slots).
    const Case cases[] = {
        {"v2 keeps the current unlocks and slots", 2, {Frostrun::Guid()}, 2},
        {"v3 converts avatar enums to GUIDs", 3, {FLIP_GUID, PANDA_SKI_GUID}, 2},
        {"v4 reads the GUIDs", 4, {FLIP_GUID, PANDA_SKI_GUID}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.WriteRaw("metrics.bin", ReadFile(FrostrunTest::FixturePath(c.version)));
        auto loaded = MakeStore();
        // The store gets an unlock and a slot count of its own before the load. Version 2 must
        // leave both alone, while versions 3 and 4 replace the list: the default GUID is missing
        // from their expected lists because loaded unlocks are not merged with the present ones.
        loaded->UnlockedCharacters().AddToUnlockList(Frostrun::Guid());
        loaded->SetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS, 2);
        loaded->LoadUserMetrics();
        // Level 2-1 must come back although its score is 0, since an entry with 0 is not the same
        // as no entry.
        std::vector<LevelHighScore> expectedScores{{1, 1, 1200}, {1, 2, 800}, {2, 1, 0}};
        EXPECT_EQ(loaded->HighScores().HighScoreList(), expectedScores);
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_PLAYED), 12);
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_WON), 7);
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::RATE_SESSIONS_WON), 3);
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::GAME_RATED), 1);
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 4321);
        EXPECT_EQ(loaded->UnlockedCharacters().UnlockedCharacterGuidList(), c.unlocked);
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), c.spinners);
        // An older version is a valid save, not damage, so nothing may be set aside.
        EXPECT_FALSE(temp.Has("metrics.bin.bad"));
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(SaveFolder, SpinnerCountIsClampedOnLoad) {
    struct Case { const char* name; int stored; int expected; };
    const Case cases[] = {{"seven loads as three", 7, 3}, {"zero loads as one", 0, 1}, {"negative", -4, 1}, {"two", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is encoded directly, with no store in between, so a count outside 1 to 3 can
        // get into the file and the load has to bring it into range: 7 becomes 3, -4 becomes 1.
        Frostrun::SerializeMetricData record = FrostrunTest::FixtureRecord(4);
        record.mNumSpinners = c.stored;
        temp.WriteRaw("metrics.bin", MetricsSaveFile::Encode(record));
        auto loaded = MakeStore();
        loaded->LoadUserMetrics();
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), c.expected);
    }
}

TEST_F(SaveFolder, RecordWithoutListsKeepsTheStoresLists) {
    Frostrun::SerializeMetricData record = FrostrunTest::FixtureRecord(4);
    // An optional without a value means that the file says nothing about the list, which is
    // different from an empty list. The other fields of the same file still load, as the coins
    // show at the end.
    record.mHighScore.reset();
    record.mUnlockList.reset();
    temp.WriteRaw("metrics.bin", MetricsSaveFile::Encode(record));
    store->HighScores().SetHighScore(3, 3, 50);
    store->UnlockedCharacters().AddToUnlockList(FrostrunTest::FLIP_GUID);
    store->LoadUserMetrics();
    EXPECT_EQ(store->HighScores().GetHighScore(3, 3), 50);
    EXPECT_TRUE(store->UnlockedCharacters().IsUnLocked(FrostrunTest::FLIP_GUID));
    EXPECT_EQ(store->GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 4321);
}

TEST_F(SaveFolder, MissingFileKeepsDefaults) {
    store->LoadUserMetrics();
    EXPECT_EQ(store->GetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), 1);
    EXPECT_TRUE(store->HighScores().HighScoreList().empty());
    // Having no file yet is a normal state, so it is not logged as an error, and loading does not
    // create one.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    EXPECT_FALSE(temp.Has("metrics.bin"));
}

TEST_F(SaveFolder, EmptyFileLogsAndKeepsDefaults) {
    temp.WriteRaw("metrics.bin", "");
    store->LoadUserMetrics();
    // The whole message is compared, so the path and the text must be joined exactly like this.
    // Unlike an undecodable file, an empty one is reported but not moved away.
    EXPECT_TRUE(capture.HasExact(LogLevel::Error, "Error: LoadUserMetrics() - " + SavePath() + "is empty."));
    EXPECT_EQ(store->GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 0);
}

TEST_F(SaveFolder, UndecodableFileIsSetAsideAndDefaultsStay) {
    std::string valid = MetricsSaveFile::Encode(FrostrunTest::FixtureRecord(4));
    Frostrun::SerializeMetricData future = FrostrunTest::FixtureRecord(4);
    future.mVersion = 5;
    Frostrun::SerializeMetricData ancient = FrostrunTest::FixtureRecord(2);
    ancient.mVersion = 1;
    // These edits are made on the unpacked document, so a single field can get a wrong type or go
    // missing while the rest of the save stays valid.
    Engine::Json wrongType = Engine::Json::from_msgpack(valid);
    wrongType["mPlayerCoins"] = "4321";
    Engine::Json floatCoins = Engine::Json::from_msgpack(valid);
    // The value is a whole number, yet the load must refuse it: the stored type counts, not
    // whether the number would fit.
    floatCoins["mPlayerCoins"] = 4321.0f;
    Engine::Json missingCoins = Engine::Json::from_msgpack(valid);
    missingCoins.erase("mPlayerCoins");
    Engine::Json badScore = Engine::Json::from_msgpack(valid);
    badScore["mHighScore"]["mHighScores"][1]["Score"] = true;
    Engine::Json hugeCoins = Engine::Json::from_msgpack(valid);
    // Needs more than 32 bits and must be refused, not cut down. Its low 32 bits are all 0, so a
    // cut would look like the default bank of 0, and it is the set-aside file that shows the
    // difference.
    hugeCoins["mPlayerCoins"] = std::int64_t{1} << 40;
    auto pack = [](const Engine::Json& j) {
        std::vector<std::uint8_t> b = Engine::Json::to_msgpack(j);
        return std::string(b.begin(), b.end());
    };
    std::string deep(5000, '\x91'); // five thousand nested one-element arrays
    // The 0x01 is the number 1 inside the innermost array, which makes the bytes well-formed
    // MessagePack. The load has to refuse them for their depth or shape, and must not run out of
    // stack on the way.
    deep += '\x01';
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"garbage", "this is not a save file at all"},
        {"trailing bytes", valid + "x"},
        {"unknown newer version", MetricsSaveFile::Encode(future)},
        {"unknown older version", MetricsSaveFile::Encode(ancient)},
        {"coins as text", pack(wrongType)},
        {"coins as a float", pack(floatCoins)},
        {"coins missing", pack(missingCoins)},
        {"a score of the wrong type", pack(badScore)},
        {"coins beyond 32 bits", pack(hugeCoins)},
        {"a bare number", pack(Engine::Json(4))},
        {"deeply nested", deep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is cleared for each case, so a message from the case before cannot satisfy this
        // one's check.
        capture.Clear();
        temp.WriteRaw("metrics.bin", c.bytes);
        auto loaded = MakeStore();
        loaded->LoadUserMetrics();
        EXPECT_FALSE(temp.Has("metrics.bin"));
        ASSERT_TRUE(temp.Has("metrics.bin.bad"));
        // The .bad file of the previous case is still there when a case starts, so comparing the
        // bytes proves that it was replaced by this one.
        EXPECT_EQ(temp.ReadRaw("metrics.bin.bad"), c.bytes);
        // The check ends at the bracket and leaves the text after it open, because the cases fail
        // in different ways.
        EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                     "Error: LoadUserMetrics() - save file cannot be read, kept as metrics.bin.bad: " +
                                         SavePath() + " ("));
        EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 0);
        EXPECT_TRUE(loaded->HighScores().HighScoreList().empty());
        // The game goes on saving to the usual file.
        EXPECT_TRUE(loaded->SaveUserMetrics());
        EXPECT_TRUE(temp.Has("metrics.bin"));
    }
}

TEST_F(SaveFolder, ANewerBadFileReplacesTheOlderOne) {
    temp.WriteRaw("metrics.bin.bad", "old damage");
    temp.WriteRaw("metrics.bin", "new damage");
    // The name for set-aside files is fixed, so only the latest damaged file is kept and the older
    // bytes are gone after this load.
    store->LoadUserMetrics();
    EXPECT_EQ(temp.ReadRaw("metrics.bin.bad"), "new damage");
}

TEST_F(SaveFolder, DamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    temp.WriteRaw("metrics.bin", "damaged but maybe precious");
    // A folder in the way of the rename (a file cannot replace a non-empty folder).
    std::filesystem::create_directories(temp.Path() + "/metrics.bin.bad/keep");
    // Gives the store something of its own that a careless save would put over the damaged file.
    store->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 10);
    store->LoadUserMetrics();
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Error: LoadUserMetrics() - save file cannot be read nor set aside, saving is off: "));
    // Saving and deleting both write metrics.bin, so both must refuse once the load has failed to
    // move the damaged file away. The store learns this from the load, which therefore has to come
    // first.
    EXPECT_FALSE(store->SaveUserMetrics());
    EXPECT_FALSE(store->DeleteUserMetrics());
    EXPECT_EQ(temp.ReadRaw("metrics.bin"), "damaged but maybe precious");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "SaveUserMetrics: a damaged save file is still in the way, nothing saved"));
}

TEST_F(SaveFolder, CrashBeforeTheRenameLeavesTheOldFileReadable) {
    store->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 777);
    ASSERT_TRUE(store->SaveUserMetrics());
    // What a kill between the temporary write and the rename leaves behind: half a new file under the temporary name.
    std::string newer = MetricsSaveFile::Encode(FrostrunTest::FixtureRecord(4));
    temp.WriteRaw("metrics.bin.tmp-99999", newer.substr(0, newer.size() / 3));
    auto loaded = MakeStore();
    loaded->LoadUserMetrics();
    // Had the load taken the leftover for the save, it could not have decoded a third of a file,
    // and the coins would be 0 instead of 777.
    EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 777);
    EXPECT_FALSE(temp.Has("metrics.bin.bad"));
    EXPECT_FALSE(temp.Has("metrics.bin.tmp-99999")); // cleared away at load
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(SaveFolder, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    store->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 1);
    ASSERT_TRUE(store->SaveUserMetrics());
    store->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 2);
    ASSERT_TRUE(store->SaveUserMetrics());
    // The folder must list exactly one name, so a temporary file left by either of the two saves
    // would show.
    EXPECT_EQ(folder.List(), std::vector<std::string>{"metrics.bin"});
    // Decoding the bytes directly shows what was written, without what a store does on load, such
    // as bringing the spinner count into range.
    auto decoded = MetricsSaveFile::Decode(temp.ReadRaw("metrics.bin"));
    ASSERT_TRUE(decoded.record);
    EXPECT_EQ(decoded.record->mVersion, 4);
    EXPECT_EQ(decoded.record->mPlayerCoins, 2);
}

TEST_F(SaveFolder, DeleteThenResetKeepsBankSlotsAndUnlocks) {
    store->HighScores().SetHighScore(1, 1, 500);
    store->UnlockedCharacters().AddToUnlockList(FrostrunTest::FLIP_GUID);
    store->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 300);
    store->SetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS, 3);
    store->SetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_PLAYED, 9);
    ASSERT_TRUE(store->SaveUserMetrics());

    // Deleting does not remove the file: it writes a record with an empty score list, no unlock
    // list and zeros in its place. The store's own values stay in memory, which is how the bank of
    // 300 and the unlock come back with the next save.
    ASSERT_TRUE(store->DeleteUserMetrics());
    auto fresh = MetricsSaveFile::Decode(temp.ReadRaw("metrics.bin"));
    ASSERT_TRUE(fresh.record);
    EXPECT_EQ(fresh.record->mVersion, 4);
    EXPECT_TRUE(fresh.record->mHighScore && fresh.record->mHighScore->empty());
    EXPECT_FALSE(fresh.record->mUnlockList);
    EXPECT_EQ(fresh.record->mPlayerCoins, 0);
    // 0 lies outside the range a store accepts; loading this record would give 1 slot.
    EXPECT_EQ(fresh.record->mNumSpinners, 0);

    // The game's reset: empty the scores, reset MAIN fully, save again.
    store->HighScores().Clear();
    store->ResetMetrics(C::MAIN, true);
    // The reset zeroes the sessions played but leaves the bank and the slots in the store. Without
    // this save the file would still hold the zeros from the delete, and the next load would lose
    // them.
    ASSERT_TRUE(store->SaveUserMetrics());
    auto loaded = MakeStore();
    loaded->LoadUserMetrics();
    EXPECT_TRUE(loaded->HighScores().HighScoreList().empty());
    EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 300);
    EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), 3);
    EXPECT_EQ(loaded->GetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_PLAYED), 0);
    EXPECT_TRUE(loaded->UnlockedCharacters().IsUnLocked(FrostrunTest::FLIP_GUID));
}

TEST(MetricsWithoutFolder, SaveAndLoadWarnAndGoOn) {
    LogCapture capture;
    // Both pointers may be null. Without a folder a save returns false and a load keeps the
    // defaults, each with a warning, so the game can run without storage.
    GameMetrics store(nullptr, nullptr);
    EXPECT_FALSE(store.SaveUserMetrics());
    store.LoadUserMetrics();
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "SaveUserMetrics: no data folder, nothing saved"));
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "LoadUserMetrics: no data folder, defaults kept"));
}

TEST_F(DiskFillsUp, AFailedWriteIsReportedAndThePreviousSaveIsKept) {
    store->HighScores().SetHighScore(1, 1, 500);
    store->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 777);
    ASSERT_TRUE(store->SaveUserMetrics());
    // A copy of the bytes, so the later comparisons are not made against the folder's own entry.
    const std::string previous = folder.files.at("metrics.bin");

    folder.FailWritesTo("metrics.bin");
    // For now 999 exists only in memory. The failed writes must neither let it into the file nor
    // lose it from the store, since the last save below still has to write it.
    store->SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 999);
    struct Case { const char* name; std::function<bool(GameMetrics&)> write; };
    const Case cases[] = {
        {"SaveUserMetrics", [](GameMetrics& m) { return m.SaveUserMetrics(); }},
        {"DeleteUserMetrics", [](GameMetrics& m) { return m.DeleteUserMetrics(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        folder.calls.clear();
        EXPECT_FALSE(c.write(*store));
        EXPECT_TRUE(capture.HasExact(LogLevel::Error, std::string(c.name) +
                                                          ": cannot write the save file: /recording-data/metrics.bin (" +
                                                          FrostrunTest::RecordingDataFolder::DISK_FULL + ")"));
        // A single entry means one attempt and nothing else: no retry, and no removal or rename
        // that could harm the old file.
        EXPECT_EQ(folder.calls, std::vector<std::string>{"write metrics.bin failed"}) << "nothing else was touched";
        EXPECT_EQ(folder.files.at("metrics.bin"), previous);
    }
    EXPECT_EQ(SavedCoins(), 777);

    // The game went on: once there is room the next save replaces the old one.
    folder.StopFailing();
    // A failed write does not turn saving off, unlike a damaged file that cannot be set aside.
    ASSERT_TRUE(store->SaveUserMetrics());
    EXPECT_EQ(SavedCoins(), 999);
}

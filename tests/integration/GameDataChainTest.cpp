// The start-up data chain against the real game-data server tool: manifest,
// downloads, cache, fall-backs and the reload on resume.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <thread>

#include "app/GameSceneFixture.h"
#include "content/AssetLoader.h"
#include "content/CharAssetInfo.h"
#include "engine/core/Log.h"
#include "progression/GameMap.h"
#include "server/GameDataServerProcess.h"
#include "toolbox/PlayerPrefUtils.h"

using Engine::LogLevel;

namespace {

const char* DATA_SETS[] = {"localization", "gameinit",     "worlds",  "characters", "levelassets",
                           "tricks",       "pointladders", "pickups", "boosts"};

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::string(FROSTRUN_ASSET_DIR) + "/" + path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The built-in characters with the free starter's unlock cost changed, so a
// test can tell the downloaded copy from the built-in one.
std::string CharactersCosting(int cost) {
    std::string text = ReadAsset("data/characters.json");
    const std::string from = "\"unlockcost\": 0,";
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), "\"unlockcost\": " + std::to_string(cost) + ",");
    return text;
}

class GameDataChain : public FrostrunTest::GameScene {
protected:
    struct Entry {
        std::string fileName;
        std::string path;
        int version;
    };

    void Serve(const std::string& path, const std::string& text) {
        std::filesystem::path file = std::filesystem::path(serverRoot.Path()) / "retail" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    void ServeManifest(const std::vector<Entry>& entries) {
        Engine::Json doc = Engine::Json::array();
        for (const Entry& e : entries)
            doc.push_back({{"fileName", e.fileName}, {"path", e.path}, {"version", e.version}, {"timestamp", 0}});
        Serve("gamedata/manifest.json", doc.dump());
    }

    void StartServer(const std::vector<std::string>& flags = {}) {
        ASSERT_TRUE(server.Start(serverRoot.Path(), flags));
        serverUrl = server.BaseUrl();
    }

    // The chain waits on real requests: step frames until the data load has
    // run `count` times (or give up after a while).
    bool WaitForDataLoads(int count, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (app->DataLoadCount() < count && std::chrono::steady_clock::now() < end) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return app->DataLoadCount() >= count;
    }

    void Relaunch() {
        TearDown();
        Boot();
    }

    int StarterCost() {
        if (!app->AssetLoader() || app->AssetLoader()->AvatarList().empty()) return -1;
        return app->AssetLoader()->AvatarList().front().mUnlockCostCoins;
    }

    FrostrunTest::TempFolder serverRoot;
    FrostrunTest::GameDataServerProcess server;
};

} // namespace

TEST_F(GameDataChain, NoServerAndNoCacheLoadsEveryBuiltInSet) {
    Engine::LogCapture capture;
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));
    for (const char* name : DATA_SETS) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(capture.Contains(LogLevel::Info, std::string("Game data ") + name + " built in"));
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    // Every shipped data set loads through its loader without a complaint; the
    // only warnings are about the missing server.
    for (const auto& line : capture.Lines()) {
        if (line.level != LogLevel::Warning) continue;
        bool bAboutServer = line.text.find("GetServerFile download failed") != std::string::npos ||
                            line.text.find("We don't have a disk manifest") != std::string::npos ||
                            line.text.find("Preferences file not found") != std::string::npos;
        EXPECT_TRUE(bAboutServer) << line.text;
    }
    EXPECT_GE(app->GameMap()->NumWorlds(), 3);
    EXPECT_GE(app->AssetLoader()->AvatarList().size(), 6u);
    EXPECT_EQ(app->GetCurrentUIState(), Frostrun::AppState::MainMenu);
}

TEST_F(GameDataChain, NewerCharactersAreUsedCachedAndKeptWhenTheServerIsDown) {
    ServeManifest({{"characters.json", "gamedata/characters.json", 2}});
    Serve("gamedata/characters.json", CharactersCosting(4242));
    StartServer();
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));
    EXPECT_EQ(StarterCost(), 4242);
    EXPECT_TRUE(folder.Has("gamedata/characters.json"));
    EXPECT_TRUE(folder.Has("gamedata/manifest.json"));

    server.Stop();
    Engine::LogCapture capture;
    Relaunch();
    ASSERT_TRUE(WaitForDataLoads(1));
    EXPECT_EQ(StarterCost(), 4242);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Game data characters from the download cache"));
}

TEST_F(GameDataChain, OnlyChangedFilesAreFetchedAndRemovedOnesDeleted) {
    ServeManifest({{"characters.json", "gamedata/characters.json", 1},
                   {"worlds.json", "gamedata/worlds.json", 1},
                   {"frostpine_01.json", "gamedata/levels/frostpine_01.json", 3}});
    Serve("gamedata/characters.json", CharactersCosting(100));
    Serve("gamedata/worlds.json", ReadAsset("data/worlds.json"));
    Serve("gamedata/levels/frostpine_01.json", "[]");
    StartServer();
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));
    ASSERT_TRUE(folder.Has("gamedata/levels/frostpine_01.json"));
    // A local mark shows whether the unchanged level file is fetched again.
    folder.WriteRaw("gamedata/levels/frostpine_01.json", "[\"kept\"]");

    ServeManifest({{"characters.json", "gamedata/characters.json", 2},
                   {"frostpine_01.json", "gamedata/levels/frostpine_01.json", 3},
                   {"tricks.json", "gamedata/tricks.json", 1}});
    Serve("gamedata/characters.json", CharactersCosting(200));
    Serve("gamedata/tricks.json", ReadAsset("data/tricks.json"));
    Relaunch();
    ASSERT_TRUE(WaitForDataLoads(1));
    EXPECT_EQ(StarterCost(), 200);
    EXPECT_EQ(folder.ReadRaw("gamedata/levels/frostpine_01.json"), "[\"kept\"]");
    EXPECT_FALSE(folder.Has("gamedata/worlds.json"));
    EXPECT_TRUE(folder.Has("gamedata/tricks.json"));
}

TEST_F(GameDataChain, EmptyOrBlankAnswersFallBackToTheBuiltInSet) {
    for (const char* answer : {"", " "}) {
        SCOPED_TRACE(std::string("answer \"") + answer + "\"");
        ServeManifest({{"characters.json", "gamedata/characters.json", 1}});
        Serve("gamedata/characters.json", answer);
        if (!server.Port()) StartServer();
        Engine::LogCapture capture;
        Relaunch();
        ASSERT_TRUE(WaitForDataLoads(1));
        EXPECT_FALSE(folder.Has("gamedata/characters.json"));
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "Game data characters built in"));
        EXPECT_EQ(StarterCost(), 0);
    }
}

TEST_F(GameDataChain, ADownloadThatDoesNotParseFallsBackToTheBuiltInSet) {
    ServeManifest({{"characters.json", "gamedata/characters.json", 1}});
    Serve("gamedata/characters.json", "[{\"assetname\": \"_characters/Rarov\", ");
    StartServer();
    Engine::LogCapture capture;
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Downloaded data set does not parse, using the built-in one"));
    EXPECT_GE(app->AssetLoader()->AvatarList().size(), 6u);
}

TEST_F(GameDataChain, GarbageOrSlowServersLeaveTheBuiltInData) {
    struct Case { const char* name; std::vector<std::string> flags; };
    const Case cases[] = {{"garbage", {"--garbage"}}, {"slower than the timeout", {"--delay-ms", "3000"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Stop();
        StartServer(c.flags);
        netTimeoutSeconds = 0.5;
        Engine::LogCapture capture;
        Relaunch();
        ASSERT_TRUE(WaitForDataLoads(1));
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "Game data characters built in"));
        EXPECT_GE(app->GameMap()->NumWorlds(), 3);
        EXPECT_EQ(app->GetCurrentUIState(), Frostrun::AppState::MainMenu);
    }
}

TEST_F(GameDataChain, ManifestPathsCannotLeaveTheCache) {
    ServeManifest({{"evil.json", "../../evil.json", 1},
                   {"sneaky.json", "gamedata/../../sneaky.json", 1},
                   {"characters.json", "gamedata/characters.json", 1}});
    Serve("gamedata/characters.json", CharactersCosting(7));
    StartServer();
    Engine::LogCapture capture;
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Manifest entry skipped"));
    EXPECT_EQ(StarterCost(), 7); // the good entry still loads
    std::filesystem::path parent = std::filesystem::path(folder.Path()).parent_path();
    EXPECT_FALSE(std::filesystem::exists(parent / "evil.json"));
    EXPECT_FALSE(std::filesystem::exists(parent / "sneaky.json"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "evil.json"));
}

TEST_F(GameDataChain, ResumeReloadsOnlyWhenTheManifestChanged) {
    ServeManifest({{"characters.json", "gamedata/characters.json", 1}});
    Serve("gamedata/characters.json", CharactersCosting(11));
    StartServer();
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));

    // Unchanged: the manifest is asked for again, nothing reloads.
    runtime->Suspend();
    runtime->Resume();
    EXPECT_FALSE(WaitForDataLoads(2, 1.5));
    EXPECT_EQ(StarterCost(), 11);

    ServeManifest({{"characters.json", "gamedata/characters.json", 2}});
    Serve("gamedata/characters.json", CharactersCosting(22));
    app->TriggerAppState(Frostrun::AppCommand::Select, true);
    runtime->Suspend();
    runtime->Resume();
    ASSERT_TRUE(WaitForDataLoads(2));
    EXPECT_EQ(StarterCost(), 22);
    EXPECT_EQ(app->GetCurrentUIState(), Frostrun::AppState::MainMenu); // the reload went back to the menu
}

TEST_F(GameDataChain, AStoredLevelTheMapLacksBecomesWorldOneLevelOne) {
    folder.WriteRaw("prefs.json", R"({"CurrSelectedWorldId": 7, "CurrSelectedLevelId": 3})");
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));
    EXPECT_EQ(prefs->GetInt(Frostrun::PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY), 1);
    EXPECT_EQ(prefs->GetInt(Frostrun::PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY), 1);
}

TEST_F(GameDataChain, GiftCountdownStartsOnlyAfterTheTutorial) {
    using Frostrun::PlayerPrefUtils;
    struct Case { const char* name; int tutorial; bool bExpectStoredTime; };
    const Case cases[] = {{"tutorial played", 1, true}, {"tutorial not played", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder / "prefs.json");
        // An old stored gift time must go while the tutorial is unplayed.
        folder.WriteRaw("prefs.json", std::string(R"({"FirstTimeTutorial": )") + std::to_string(c.tutorial) +
                                          R"(, "GiftManDateTimeRemaining": "5248699776000000000"})");
        Relaunch();
        ASSERT_TRUE(WaitForDataLoads(1));
        runtime->Suspend(); // saves the gift state
        std::string stored = prefs->GetString(PlayerPrefUtils::GIFTMAN_DATETIME_REMAINING);
        EXPECT_EQ(!stored.empty(), c.bExpectStoredTime) << stored;
        runtime->Resume();
    }
}

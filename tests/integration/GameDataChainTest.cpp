// The start-up data chain against the real game-data server tool: manifest,
// downloads, cache, fall-backs, the reload on resume, and start-up that never
// waits on the network.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/GameSceneFixture.h"
#include "content/AssetLoader.h"
#include "content/CharAssetInfo.h"
#include "engine/core/Log.h"
#include "progression/GameMap.h"
#include "server/GameDataServerProcess.h"
#include "toolbox/PlayerPrefUtils.h"

using Engine::LogLevel;

namespace {

// These names must match the ones the game logs, as in "Game data worlds built in"; a set missing
// here is simply not checked.
const char* DATA_SETS[] = {"localization", "gameinit",     "worlds",  "characters", "levelassets",
                           "tricks",       "pointladders", "pickups", "boosts"};

// A file that cannot be opened gives an empty string and no failure here, so a wrong path shows up
// only in a later check.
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
    // Only the first match is replaced, and it must be spelled exactly like this, comma included.
    // If the shipped file is reformatted, the text comes back unchanged and tests see the built-in
    // cost of 0 instead of, say, 4242.
    if (at != std::string::npos) text.replace(at, from.size(), "\"unlockcost\": " + std::to_string(cost) + ",");
    return text;
}

// The usual course of a test is to serve files, start the server, boot the game, step frames until
// the data has settled, and then tell from StarterCost, the log and the cache folder which copy
// was used. The served files and the game's cache are in separate folders, so stopping the server
// leaves the cache alone.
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
        // Truncating replaces an earlier version of the file. Tests do this while the server is
        // running and expect the next check to see the new text without a restart.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    // Each call replaces the whole manifest, so a file left out counts as removed. The timestamp
    // is always 0, which leaves the version as the field that marks a file as changed.
    void ServeManifest(const std::vector<Entry>& entries) {
        Engine::Json doc = Engine::Json::array();
        for (const Entry& e : entries)
            doc.push_back({{"fileName", e.fileName}, {"path", e.path}, {"version", e.version}, {"timestamp", 0}});
        Serve("gamedata/manifest.json", doc.dump());
    }

    void StartServer(const std::vector<std::string>& flags = {}) {
        // A failed ASSERT returns from this helper only; the test itself goes on, with serverUrl
        // not updated.
        ASSERT_TRUE(server.Start(serverRoot.Path(), flags));
        serverUrl = server.BaseUrl();
    }

    // The check runs in the background on real requests: step frames until the
    // data load has run `count` times and the check is done (or give up after a while).
    bool WaitForDataLoads(int count, double seconds = 10) {
        // The count alone is not enough: the built-in data can be loaded and counted while the
        // server check is still running, and a test would then read the old values.
        auto settled = [&] { return app->DataLoadCount() >= count && !app->IsServerCheckPending(); };
        return StepUntil(settled, seconds);
    }
    template <class F>
    bool StepUntil(F&& condition, double seconds = 10) {
        // The limit is real time, not game time, because the requests run in the background.
        // Stepping lets the game pick up their results, and the short sleep keeps the loop from
        // spinning.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition() && std::chrono::steady_clock::now() < end) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The condition is asked once more, so a change made by the very last step still counts.
        return condition();
    }

    // The data folder is kept, so the new launch finds the cache and preferences of the last one.
    // Some tests call this with no Boot before it, and the test framework calls TearDown again at
    // the end, so TearDown must bear being repeated.
    void Relaunch() {
        TearDown();
        Boot();
    }

    int StarterCost() {
        // The built-in starter costs 0, so an absent loader or empty list needs a value that
        // cannot pass for a real cost.
        if (!app->AssetLoader() || app->AssetLoader()->AvatarList().empty()) return -1;
        return app->AssetLoader()->AvatarList().front().mUnlockCostCoins;
    }

    // Members are destroyed in reverse order, so the server object goes before the folder it
    // serves from.
    FrostrunTest::TempFolder serverRoot;
    FrostrunTest::GameDataServerProcess server;
};

} // namespace

TEST_F(GameDataChain, NoServerAndNoCacheLoadsEveryBuiltInSet) {
    // The capture has to exist before Boot, since the lines it checks are written during start-up.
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
    // A capture begun after the first launch cannot hold that launch's lines, so the cache message
    // must come from the second one, whose serverUrl still points at the stopped server.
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

    // Against the first manifest, characters goes from version 1 to 2, the level stays at 3,
    // worlds is gone and tricks is new. That gives one case each of refetch, keep, delete and
    // first download.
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
        // The port is zero until the first start, so the server is started in the first round and
        // reused in the second, which only swaps the file it serves.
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
    // The text breaks off inside the first object, so the file arrives and is not blank, yet
    // cannot be parsed.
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
        // The flags are given at start, so each case needs a fresh server; in the first round
        // there is none to stop yet.
        server.Stop();
        StartServer(c.flags);
        // Half a second is well below the 3000 ms delay, so the slow server runs into the timeout.
        // It is set before Relaunch so that the new launch uses it.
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
    // The second path starts with a valid folder name and climbs out afterwards: gamedata/.. is
    // the data folder itself and the next .. is its parent, so checking only the beginning of a
    // path would let it through.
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
    // The bad entry must not be stored under its bare name inside the data folder either.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.Path()) / "evil.json"));
}

TEST_F(GameDataChain, ResumeReloadsOnlyWhenTheManifestChanged) {
    ServeManifest({{"characters.json", "gamedata/characters.json", 1}});
    Serve("gamedata/characters.json", CharactersCosting(11));
    StartServer();
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));

    const int loads = app->DataLoadCount();

    // Unchanged: the manifest is asked for again, nothing reloads.
    runtime->Suspend();
    runtime->Resume();
    // Success here means that the wait runs out, so this line takes the full 1.5 seconds. A
    // shorter limit could end before an unwanted reload shows.
    EXPECT_FALSE(WaitForDataLoads(loads + 1, 1.5));
    EXPECT_EQ(StarterCost(), 11);

    // Changed while the player is on the character screen: downloaded, kept until the main menu.
    ServeManifest({{"characters.json", "gamedata/characters.json", 2}});
    Serve("gamedata/characters.json", CharactersCosting(22));
    app->TriggerAppState(Frostrun::AppCommand::Select, true);
    const Frostrun::AppState selecting = app->GetCurrentUIState();
    // At the main menu the new data would be applied right away, so the rest of the test means
    // nothing unless the game has really left it.
    ASSERT_NE(selecting, Frostrun::AppState::MainMenu);
    runtime->Suspend();
    runtime->Resume();
    ASSERT_TRUE(StepUntil([&] { return app->IsNewDataWaiting(); }));
    // These extra frames give a wrongly timed reload the chance to happen before the counts are
    // compared.
    Step(30);
    EXPECT_EQ(app->DataLoadCount(), loads);
    EXPECT_EQ(StarterCost(), 11);
    EXPECT_EQ(app->GetCurrentUIState(), selecting) << "the reload interrupts nothing";
    app->ResetToMainMenu();
    ASSERT_TRUE(WaitForDataLoads(loads + 1));
    EXPECT_EQ(StarterCost(), 22);
}

namespace {

// A port that takes connections and never answers (a hung server, a captive
// portal), or with nothing listening (unreachable).
class SilentPort {
public:
    explicit SilentPort(bool bListen) {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the system choose a free port, which getsockname then reads back, so no
        // fixed number can clash with another program.
        address.sin_port = 0;
        ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &length);
        // The port is stored in network byte order: the bytes 0x1F 0x90 mean 8080, but a
        // little-endian machine would read 36895 without ntohs.
        mPort = ntohs(address.sin_port);
        // Without listening, the socket is closed again at once and just the number is kept, so a
        // connection to it finds nobody there.
        if (bListen) ::listen(mSocket, 16); // the kernel completes the handshake; nobody reads
        else Close();
    }
    ~SilentPort() { Close(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }

private:
    void Close() {
        if (mSocket >= 0) ::close(mSocket);
        // The constructor may already have closed the socket; resetting to -1 stops the destructor
        // from closing the same number again after it may have been given to something else.
        mSocket = -1;
    }
    int mSocket = -1;
    int mPort = 0;
};

} // namespace

TEST_F(GameDataChain, StartUpReachesTheMainMenuWithoutWaitingOnTheNetwork) {
    // bServer decides which fields matter: when true the real server starts with the flags,
    // otherwise a SilentPort is made from bListen.
    struct Case {
        const char* name;
        bool bListen;         // a silent port that accepts
        std::vector<std::string> flags; // else the real server with these flags
        bool bServer;
    };
    const Case cases[] = {
        {"hung: accepts and never answers", true, {}, false},
        {"unreachable: nothing listens", false, {}, false},
        {"slow: answers after 3 s", false, {"--delay-ms", "3000"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that the port stays open through the launch and its checks
        // and is closed before the next case.
        std::optional<SilentPort> port;
        server.Stop();
        if (c.bServer) {
            ServeManifest({{"characters.json", "gamedata/characters.json", 1}});
            Serve("gamedata/characters.json", CharactersCosting(5));
            StartServer(c.flags);
        } else {
            port.emplace(c.bListen);
            serverUrl = port->Url();
        }
        netTimeoutSeconds = 20; // the request's own limit is far beyond what start-up may take
        Engine::LogCapture capture;
        Relaunch();
        Step(30); // half a second of game time at 60 frames a second
        EXPECT_GE(app->DataLoadCount(), 1);
        EXPECT_EQ(app->GetCurrentUIState(), Frostrun::AppState::MainMenu);
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "Game data characters built in"));
        EXPECT_GE(app->GameMap()->NumWorlds(), 3);
        // In the slow case the server offers a cost of 5, so 0 shows that the built-in data is in
        // use and the answer was not waited for.
        EXPECT_EQ(StarterCost(), 0);
        // The claim is made for the hung port alone, because a refused connection can end the
        // check early.
        if (c.bListen) {
            EXPECT_TRUE(app->IsServerCheckPending()) << "the check goes on in the background";
        }
    }
}

TEST_F(GameDataChain, NewerDataArrivingLaterWaitsForTheMainMenu) {
    ServeManifest({{"characters.json", "gamedata/characters.json", 1}});
    Serve("gamedata/characters.json", CharactersCosting(33));
    // The delay leaves time to get to the character screen before the first answer arrives, and
    // the 10-second timeout is long enough for the answer to be accepted.
    StartServer({"--delay-ms", "600"});
    netTimeoutSeconds = 10;
    Engine::LogCapture capture;
    Boot();
    EXPECT_EQ(StarterCost(), 0) << "the built-in data serves at once";
    app->TriggerAppState(Frostrun::AppCommand::Select, true);
    const Frostrun::AppState selecting = app->GetCurrentUIState();
    ASSERT_NE(selecting, Frostrun::AppState::MainMenu);
    // Taken after the built-in load, so that exactly one more load is expected once the game is
    // back at the main menu.
    const int loads = app->DataLoadCount();

    ASSERT_TRUE(StepUntil([&] { return app->IsNewDataWaiting(); }));
    Step(60);
    EXPECT_EQ(StarterCost(), 0) << "not applied away from the main menu";
    EXPECT_EQ(app->DataLoadCount(), loads);
    EXPECT_EQ(app->GetCurrentUIState(), selecting);

    app->ResetToMainMenu();
    // The download is already waiting, so a couple of frames must be enough; a longer wait would
    // hide a second request.
    Step(2);
    EXPECT_EQ(StarterCost(), 33);
    EXPECT_EQ(app->DataLoadCount(), loads + 1);
    EXPECT_FALSE(app->IsServerCheckPending());
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "applied at the main menu"));
}

TEST_F(GameDataChain, AStoredLevelTheMapLacksBecomesWorldOneLevelOne) {
    // The preferences are written before Boot so that start-up reads them. Both values must
    // change, the level as well as the world.
    folder.WriteRaw("prefs.json", R"({"CurrSelectedWorldId": 7, "CurrSelectedLevelId": 3})");
    Boot();
    ASSERT_TRUE(WaitForDataLoads(1));
    EXPECT_EQ(prefs->GetInt(Frostrun::PlayerPrefUtils::CURR_SELECTED_WORLD_ID_KEY), 1);
    EXPECT_EQ(prefs->GetInt(Frostrun::PlayerPrefUtils::CURR_SELECTED_LEVEL_ID_KEY), 1);
}

TEST_F(GameDataChain, GiftCountdownStartsOnlyAfterTheTutorial) {
    using Frostrun::PlayerPrefUtils;
    // Both cases store the same old gift time, so the tutorial flag alone decides whether one is
    // left.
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
        // This compares whether a time is stored with whether one is expected; the value itself is
        // not checked.
        EXPECT_EQ(!stored.empty(), c.bExpectStoredTime) << stored;
        runtime->Resume();
    }
}

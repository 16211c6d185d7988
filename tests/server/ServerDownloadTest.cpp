// GetServerFile and HasInternet end to end: the real game-data server tool on
// loopback, a real data folder, routines stepped by a runtime frame by frame.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/DiskDataFolder.h"
#include "platform/CurlHttpClient.h"
#include "platform/TempFolder.h"
#include "server/GameDataServerProcess.h"
#include "server/Server.h"

using VelmoraServer::Server;

namespace {

// What one GetServerFile delivered.
struct Delivery {
    // Stays unset when the text handler never ran, which keeps "no delivery" apart from a delivery
    // of empty text.
    std::optional<std::string> text;
    bool bIsCached = false;
    bool bDefault = false;
    // Counts both handlers together. Fetch expects exactly 1, so silence, a repeated call and both
    // handlers running are equally failures.
    int calls = 0;
};

// Runs the client against a real server process. A test fills serverRoot and cache, calls
// StartServer, then MakeClient, then Fetch. The order matters because the client takes the base
// address and reads the disk manifest when it is built.
class ServerOnLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(serverRoot / "retail/gamedata/levels");
        std::filesystem::create_directories(serverRoot / "dev/gamedata");
        // Runtime time advances by 1/60 second per frame however fast the loop runs. Network time
        // is real time, which the step loops supply by sleeping.
        runtime.Clock().SetFixedFrameDelta(1.0 / 60.0);
        Frostrun::Platform::CurlHttpClient::Settings settings;
        settings.connectTimeoutMs = 1000;
        // Keeps failing requests short. The slow-server row delays its answer by 3000 ms, six
        // times this limit.
        settings.totalTimeoutMs = 500;
        http = std::make_unique<Frostrun::Platform::CurlHttpClient>(settings);
    }
    // A failed ASSERT_TRUE leaves this helper and not the calling test. baseUrl then keeps its
    // former value.
    void StartServer(const std::vector<std::string>& flags = {}) {
        ASSERT_TRUE(process.Start(serverRoot.Path(), flags));
        // Known after the start and not before, so a client made earlier would hold the old
        // address.
        baseUrl = process.BaseUrl();
    }
    Server& MakeClient() {
        data = std::make_unique<Frostrun::Platform::DiskDataFolder>(cache.Path());
        client = std::make_unique<Server>(*data, *http, baseUrl);
        return *client;
    }
    // Starts the routine as the data-load chain would and steps frames until it ends.
    Delivery Fetch(const std::string& folder, const std::string& file, bool* pbSynchronous = nullptr) {
        // Shared with the handlers by value. If the frame limit is reached while the routine still
        // holds them, they write to live memory and not to a dead stack frame.
        auto result = std::make_shared<Delivery>();
        Engine::RoutineHandle handle = runtime.Routines().Start(
            client->GetServerFile(
                folder, file,
                [result](const std::string& text, bool bIsCached) {
                    result->text = text;
                    result->bIsCached = bIsCached;
                    ++result->calls;
                },
                [result] {
                    result->bDefault = true;
                    ++result->calls;
                }),
            nullptr);
        // Has to be measured before the first RunFrame: the delivery was synchronous if the
        // handler ran and the routine ended within Start.
        if (pbSynchronous) *pbSynchronous = result->calls == 1 && !runtime.Routines().IsRunning(handle);
        // The limit turns a hang into a failure. 5000 frames with at least 1 ms of sleep give five
        // seconds or more of real time, well past the 500 ms request timeout.
        for (int frame = 0; frame < 5000 && runtime.Routines().IsRunning(handle); ++frame) {
            runtime.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(runtime.Routines().IsRunning(handle)) << "GetServerFile never ended";
        EXPECT_EQ(result->calls, 1);
        return *result;
    }

    FrostrunTest::TempFolder serverRoot;
    FrostrunTest::TempFolder cache;
    FrostrunTest::GameDataServerProcess process;
    // Until StartServer replaces it, the address points at a port where nothing listens, so a
    // client without a server fails to connect.
    std::string baseUrl = "http://127.0.0.1:" + std::to_string(FrostrunTest::GameDataServerProcess::UnusedPort()) + "/";
    Engine::Runtime runtime;
    // Created in SetUp because it needs the short timeouts. It is declared before the client,
    // which uses it and is destroyed first.
    std::unique_ptr<Frostrun::Platform::CurlHttpClient> http;
    std::unique_ptr<Frostrun::Platform::DiskDataFolder> data;
    std::unique_ptr<Server> client;
};

} // namespace

TEST_F(ServerOnLoopback, DownloadIsCachedAndUsedWhenTheServerIsDown) {
    serverRoot.WriteRaw("retail/gamedata/characters.json", "[\"new\"]");
    StartServer();
    MakeClient();

    Delivery first = Fetch("gamedata/", "characters.json");
    ASSERT_TRUE(first.text);
    EXPECT_EQ(*first.text, "[\"new\"]");
    EXPECT_FALSE(first.bIsCached);
    EXPECT_EQ(cache.ReadRaw("gamedata/characters.json"), "[\"new\"]");
    // Written atomically: no temporary file is left beside it.
    EXPECT_EQ(data->List("gamedata"), std::vector<std::string>{"characters.json"});

    // The same client goes on with the server gone. There is no manifest in the cache, so the
    // client cannot settle for its copy straight away: it requests the file, fails, and then falls
    // back.
    process.Stop();
    Engine::LogCapture capture;
    Delivery second = Fetch("gamedata/", "characters.json");
    ASSERT_TRUE(second.text);
    EXPECT_EQ(*second.text, "[\"new\"]");
    EXPECT_TRUE(second.bIsCached);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "GetServerFile download failed: gamedata/characters.json"));
}

TEST_F(ServerOnLoopback, NoAnswerFallsBackToTheCacheThenTheDefault) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        const char* served; // null: the server does not have the file
        const char* cached; // null: nothing cached
        bool bExpectCached;
        bool bExpectDefault;
    };
    // In each row the outcome follows from the cached copy alone: with one, its text is delivered
    // and marked as cached; without one, the default handler runs. The rows differ in how the
    // server fails to give a usable answer.
    const Case cases[] = {
        {"single space, cached copy", {}, " ", "[\"old\"]", true, false},
        {"single space, no copy", {}, " ", nullptr, false, true},
        {"empty answer, cached copy", {}, "", "[\"old\"]", true, false},
        {"missing on server (404), no copy", {}, nullptr, nullptr, false, true},
        {"missing on server (404), cached copy", {}, nullptr, "[\"old\"]", true, false},
        {"slow server, cached copy", {"--delay-ms", "3000"}, "[\"new\"]", "[\"old\"]", true, false},
        {"body over the limit, no copy", {"--endless"}, "[\"new\"]", nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share both folders, so the served file and the cache are cleared before the new
        // row sets them up.
        std::filesystem::remove(serverRoot / "retail/gamedata/file.json");
        std::filesystem::remove_all(cache / "gamedata");
        if (c.served) serverRoot.WriteRaw("retail/gamedata/file.json", c.served);
        if (c.cached) {
            // remove_all took the folder away, and the client that would create it again is not
            // built until after this write.
            std::filesystem::create_directories(cache / "gamedata");
            cache.WriteRaw("gamedata/file.json", c.cached);
        }
        // The flags are given at start, so each row needs a server process of its own.
        process.Stop();
        StartServer(c.flags);
        MakeClient();
        Delivery delivery = Fetch("gamedata/", "file.json");
        EXPECT_EQ(delivery.bDefault, c.bExpectDefault);
        if (c.bExpectCached) {
            ASSERT_TRUE(delivery.text);
            EXPECT_EQ(*delivery.text, c.cached);
            EXPECT_TRUE(delivery.bIsCached);
            // The failed download must not have overwritten the copy it fell back to.
            EXPECT_EQ(cache.ReadRaw("gamedata/file.json"), c.cached);
        } else {
            EXPECT_FALSE(delivery.text);
            // Neither a blank answer nor part of an oversized body may be left in the cache, where
            // a later run would take it for a good copy.
            EXPECT_FALSE(cache.Has("gamedata/file.json"));
        }
    }
}

TEST_F(ServerOnLoopback, GarbageAnswerIsCachedAsText) {
    // The transport has no way to know; the data load parses it and falls back itself.
    StartServer({"--garbage"});
    MakeClient();
    Delivery delivery = Fetch("gamedata/", "characters.json");
    ASSERT_TRUE(delivery.text);
    EXPECT_EQ(delivery.text->size(), 4096u);
    // Compared byte for byte, so the cache has to store the answer without converting or trimming
    // it.
    EXPECT_EQ(cache.ReadRaw("gamedata/characters.json"), *delivery.text);
}

TEST_F(ServerOnLoopback, NoRequestNeededDeliversInsideTheStartingCall) {
    const std::string manifest = R"([{"fileName":"l1.json","path":"gamedata/levels/l1.json","version":3}])";
    std::filesystem::create_directories(cache / "gamedata/levels");
    cache.WriteRaw("gamedata/manifest.json", manifest);
    cache.WriteRaw("gamedata/levels/l1.json", "[\"cached level\"]");
    // Differs from the cached text on purpose, so the delivered text tells which source was used.
    serverRoot.WriteRaw("retail/gamedata/levels/l1.json", "[\"server level\"]");
    StartServer();
    Server& s = MakeClient();
    // Both sides now list version 3 and the file is on disk, so no update is due and the cached
    // copy can be delivered without a request.
    s.UpdateServerManifest(manifest);
    bool bSynchronous = false;
    Delivery delivery = Fetch("gamedata/levels/", "l1.json", &bSynchronous);
    EXPECT_TRUE(bSynchronous);
    ASSERT_TRUE(delivery.text);
    EXPECT_EQ(*delivery.text, "[\"cached level\"]");
    EXPECT_TRUE(delivery.bIsCached);

    // A changed version is fetched.
    s.UpdateServerManifest(R"([{"fileName":"l1.json","path":"gamedata/levels/l1.json","version":4}])");
    Delivery fetched = Fetch("gamedata/levels/", "l1.json", &bSynchronous);
    // Version 4 against the cached 3 needs a request, and its answer arrives during later frames.
    EXPECT_FALSE(bSynchronous);
    ASSERT_TRUE(fetched.text);
    EXPECT_EQ(*fetched.text, "[\"server level\"]");
    EXPECT_FALSE(fetched.bIsCached);
}

TEST_F(ServerOnLoopback, UseServerDataOffRequestsButNeverTouchesTheCache) {
    serverRoot.WriteRaw("retail/gamedata/characters.json", "[\"new\"]");
    std::filesystem::create_directories(cache / "gamedata");
    cache.WriteRaw("gamedata/characters.json", "[\"old\"]");
    StartServer();
    Server& s = MakeClient();
    // With this off, cached files read as absent. The default handler runs although the server and
    // the cache both hold the file.
    s.SetUseServerData(false);
    Delivery delivery = Fetch("gamedata/", "characters.json");
    EXPECT_TRUE(delivery.bDefault);
    // The server's text was not written over the old copy, so the switch blocks cache writes as
    // well as reads.
    EXPECT_EQ(cache.ReadRaw("gamedata/characters.json"), "[\"old\"]");
}

TEST_F(ServerOnLoopback, DevModeAsksTheDevFolder) {
    serverRoot.WriteRaw("retail/gamedata/characters.json", "[\"retail\"]");
    serverRoot.WriteRaw("dev/gamedata/characters.json", "[\"dev\"]");
    StartServer();
    Server& s = MakeClient();
    // Must come before the fetch, because the mode selects the dev/ or retail/ part of the request
    // address.
    s.SetDevMode(true);
    Delivery delivery = Fetch("gamedata/", "characters.json");
    ASSERT_TRUE(delivery.text);
    EXPECT_EQ(*delivery.text, "[\"dev\"]");
}

TEST_F(ServerOnLoopback, ManifestRoundTripDownloadsOnlyWhatChanged) {
    // The chain the controller runs: manifest, diff, delete, fetch the diff.
    std::filesystem::create_directories(cache / "gamedata/levels");
    cache.WriteRaw("gamedata/manifest.json",
                   R"([{"fileName":"l1.json","path":"gamedata/levels/l1.json","version":3},
                       {"fileName":"gone.json","path":"gamedata/gone.json","version":1},
                       {"fileName":"evil.json","path":"../../evil.json","version":1}])");
    cache.WriteRaw("gamedata/levels/l1.json", "[3]");
    cache.WriteRaw("gamedata/gone.json", "{}");
    const std::string serverManifest =
        R"([{"fileName":"l1.json","path":"gamedata/levels/l1.json","version":4},
            {"fileName":"evil.json","path":"../../evil.json","version":2},
            {"fileName":"new.json","path":"gamedata/new.json","version":1}])";
    serverRoot.WriteRaw("retail/gamedata/manifest.json", serverManifest);
    serverRoot.WriteRaw("retail/gamedata/levels/l1.json", "[4]");
    serverRoot.WriteRaw("retail/gamedata/new.json", "{\"new\":1}");
    StartServer();
    Server& s = MakeClient();

    Delivery manifest = Fetch("gamedata/", "manifest.json");
    ASSERT_TRUE(manifest.text);
    // The fetch has already replaced manifest.json on disk, but the client still holds the old one
    // in memory. The diff below therefore compares version 3 with 4; reading the disk again first
    // would make both sides equal and leave nothing to download.
    s.UpdateServerManifest(*manifest.text);
    EXPECT_EQ(cache.ReadRaw("gamedata/manifest.json"), serverManifest);
    VelmoraServer::Manifest diff;
    VelmoraServer::Manifest remove;
    s.DiffDiskAndServerManifest(diff, remove);
    s.DeleteCachedFiles(remove);
    for (const VelmoraServer::Manifest::Row& row : diff.Table()) {
        // Splits the path at its last slash: "gamedata/levels/l1.json" gives "gamedata/levels/",
        // and the row's key supplies the file name.
        std::string folderPart = row.second.mPath.substr(0, row.second.mPath.rfind('/')) + "/";
        Delivery file = Fetch(folderPart, row.first);
        EXPECT_TRUE(file.text) << row.first;
    }
    // The server lists three files, and the two here are l1.json and new.json. The evil.json row
    // changed version as well, but its path leads out of the cache and it does not reach the diff.
    EXPECT_EQ(diff.Count(), 2u);
    EXPECT_EQ(cache.ReadRaw("gamedata/levels/l1.json"), "[4]");
    EXPECT_EQ(cache.ReadRaw("gamedata/new.json"), "{\"new\":1}");
    EXPECT_FALSE(cache.Has("gamedata/gone.json"));
    // Where "../../evil.json" would end up if it were resolved from the cache folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(cache.Path()).parent_path().parent_path() / "evil.json"));
}

TEST_F(ServerOnLoopback, HasInternetReportsTheProbe) {
    StartServer();
    Server& s = MakeClient();
    struct Case {
        const char* name;
        std::string probe;
        bool expected;
    };
    const Case cases[] = {
        {"server base answers", "", true},
        {"nobody listening",
         "http://127.0.0.1:" + std::to_string(FrostrunTest::GameDataServerProcess::UnusedPort()) + "/", false},
        {"page missing", baseUrl + "no-such-page", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.SetProbeUrl(c.probe);
        // Three states: unset means the handler never ran, which the ASSERT below tells apart from
        // an answer of false.
        auto result = std::make_shared<std::optional<bool>>();
        Engine::RoutineHandle handle =
            runtime.Routines().Start(s.HasInternet([result](bool bOnline) { *result = bOnline; }), nullptr);
        for (int frame = 0; frame < 5000 && runtime.Routines().IsRunning(handle); ++frame) {
            runtime.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(result->has_value());
        EXPECT_EQ(**result, c.expected);
    }
}

TEST_F(ServerOnLoopback, GetTextureHandsOverTheBytesOrCallsTheDefault) {
    // Bytes that are not valid UTF-8 and include a CR LF pair, so any text conversion on the way
    // would change them.
    serverRoot.WriteRaw("retail/promo.png", std::string("\x89PNG\r\n\x1a\n", 8));
    StartServer();
    Server& s = MakeClient();
    for (const char* file : {"promo.png", "missing.png"}) {
        SCOPED_TRACE(file);
        auto bytes = std::make_shared<std::optional<std::string>>();
        auto bDefault = std::make_shared<bool>(false);
        Engine::RoutineHandle handle = runtime.Routines().Start(
            s.GetTexture(file, [bytes](const std::string& image) { *bytes = image; }, [bDefault] { *bDefault = true; }),
            nullptr);
        for (int frame = 0; frame < 5000 && runtime.Routines().IsRunning(handle); ++frame) {
            runtime.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        bool bFound = std::string(file) == "promo.png";
        // Together with the next check: the found image reaches its handler and not the default,
        // and the missing one the reverse.
        EXPECT_EQ(bytes->has_value(), bFound);
        EXPECT_EQ(*bDefault, !bFound);
        if (bFound) {
            EXPECT_EQ(**bytes, std::string("\x89PNG\r\n\x1a\n", 8));
        }
    }
    // Unlike game data, a downloaded texture is handed over without being stored in the cache
    // folder.
    EXPECT_FALSE(cache.Has("promo.png"));
}

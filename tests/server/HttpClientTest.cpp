// The platform HTTP client against the real game-data server tool on loopback,
// and against a small in-test server for answers the tool never gives (redirects).
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/AllocationCounter.h"
#include "platform/CurlHttpClient.h"
#include "platform/TempFolder.h"
#include "server/GameDataServerProcess.h"

using Frostrun::Platform::CurlHttpClient;
using Frostrun::Platform::HttpRequestPtr;

namespace {

// Polls like the frame loop would; the guard only stops a hung test.
void PollUntilDone(CurlHttpClient& client, const HttpRequestPtr& request) {
    // A request that is already done skips the loop without a poll. The guard allows 20000 passes
    // with a 1 ms sleep, so at least 20 seconds, far beyond the 2000 ms total timeout of
    // ShortTimeouts: a timeout in the client shows up as a finished request before the guard gives
    // up.
    for (int i = 0; i < 20000 && !request->IsDone(); ++i) {
        client.Poll();
        if (!request->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal assertion in a helper returns from the helper alone. The calling test runs on to its
    // own expectations, so one hung request can report several failures.
    ASSERT_TRUE(request->IsDone()) << "request never finished: " << request->Url();
}

// Both limits must stay well below the 20 seconds PollUntilDone waits. The body limit keeps its
// default here; tests that need another one set maxBodyBytes on top of these settings.
CurlHttpClient::Settings ShortTimeouts() {
    CurlHttpClient::Settings settings;
    settings.connectTimeoutMs = 1000;
    settings.totalTimeoutMs = 2000;
    return settings;
}

// Nothing starts the server by itself: a test calls StartServer with the flags it needs. Members
// are destroyed in reverse order, so the client goes first, then the server process is stopped and
// waited for, and root goes last. Keep root declared before server, or the folder object would be
// gone while the process still serves from it.
class GameDataServerRunning : public ::testing::Test {
protected:
    // Start returns after the process has printed its port, so a test can send requests right
    // after this call. The flags reach the command line unchanged, a flag and its value as two
    // separate strings.
    void StartServer(const std::vector<std::string>& flags = {}) {
        std::filesystem::create_directories(root / "retail/gamedata/levels");
        std::filesystem::create_directories(root / "dev/gamedata");
        // The two files share a name but differ in content, so the body of an answer shows which
        // mode folder it came from.
        root.WriteRaw("retail/gamedata/characters.json", "[{\"name\":\"Pip\"}]");
        root.WriteRaw("dev/gamedata/characters.json", "[{\"name\":\"DevPip\"}]");
        ASSERT_TRUE(server.Start(root.Path(), flags));
    }
    // BaseUrl ends in a slash and mode must bring its own, so "dev/" gives the path
    // dev/getdata.php.
    std::string GetDataUrl(const char* mode = "retail/") const { return server.BaseUrl() + mode + "getdata.php"; }

    FrostrunTest::TempFolder root;
    FrostrunTest::GameDataServerProcess server;
    CurlHttpClient client{ShortTimeouts()};
};

} // namespace

TEST_F(GameDataServerRunning, AnswersFilesByFormFieldWithStatus) {
    StartServer();
    // Written after the server has started, so the server has to look at the folder when the
    // request comes. The name needs form escaping: with a bare ampersand the field would end at "a
    // b" and "c.json" would start another field.
    root.WriteRaw("retail/gamedata/levels/a b&c.json", "level text");
    struct Case {
        const char* name;
        const char* mode;
        std::vector<CurlHttpClient::Field> fields;
        bool bSucceeds;
        long status;
        std::string body;
    };
    // The refused rows tell three statuses apart: 404 for a file that is not there, 400 for a form
    // without the file field, 403 for a path that leaves the mode folder. The parent folder row
    // points at a file StartServer did create, so its 403 cannot come from a missing target.
    const Case cases[] = {
        {"retail file", "retail/", {{"file", "gamedata/characters.json"}}, true, 200, "[{\"name\":\"Pip\"}]"},
        {"dev file", "dev/", {{"file", "gamedata/characters.json"}}, true, 200, "[{\"name\":\"DevPip\"}]"},
        {"name needing escapes", "retail/", {{"file", "gamedata/levels/a b&c.json"}}, true, 200, "level text"},
        {"missing file", "retail/", {{"file", "gamedata/nothing.json"}}, false, 404, ""},
        {"no file field", "retail/", {{"other", "x"}}, false, 400, ""},
        {"parent folder", "retail/", {{"file", "../dev/gamedata/characters.json"}}, false, 403, ""},
        {"absolute path", "retail/", {{"file", "/etc/passwd"}}, false, 403, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestPtr request = client.PostForm(GetDataUrl(c.mode), c.fields);
        PollUntilDone(client, request);
        EXPECT_EQ(request->Succeeded(), c.bSucceeds) << request->Error();
        EXPECT_EQ(request->StatusCode(), c.status);
        EXPECT_EQ(request->Body(), c.body);
        // Error text and success must agree in both directions: empty on success, filled on
        // failure.
        EXPECT_EQ(request->Error().empty(), c.bSucceeds);
    }
    // Finished requests must have left the client's count, even though failed ones were among
    // them.
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(GameDataServerRunning, SymlinkPointingOutOfTheRootIsRefused) {
    StartServer();
    FrostrunTest::TempFolder outside;
    outside.WriteRaw("secret.json", "secret");
    // The requested path has no ".." and looks like an ordinary file below retail/gamedata. Just
    // following the link shows that it ends in another folder, so a check on the path text alone
    // would let "secret" through.
    std::filesystem::create_symlink(outside / "secret.json", root / "retail/gamedata/secret.json");
    HttpRequestPtr request = client.PostForm(GetDataUrl(), {{"file", "gamedata/secret.json"}});
    PollUntilDone(client, request);
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->StatusCode(), 403);
    EXPECT_EQ(request->Body(), "");
}

TEST_F(GameDataServerRunning, ProbeGetSucceeds) {
    StartServer();
    // A plain GET of the base address, with no mode folder and no form field, has to answer 200.
    HttpRequestPtr request = client.Get(server.BaseUrl());
    PollUntilDone(client, request);
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    EXPECT_EQ(request->StatusCode(), 200);
}

TEST(HttpClientServerDown, RefusedPortFailsWithConnectError) {
    CurlHttpClient client(ShortTimeouts());
    int port = FrostrunTest::GameDataServerProcess::UnusedPort();
    // UnusedPort returns 0 when it could not bind or read back a port.
    ASSERT_GT(port, 0);
    HttpRequestPtr request =
        client.PostForm("http://127.0.0.1:" + std::to_string(port) + "/retail/getdata.php", {{"file", "x"}});
    PollUntilDone(client, request);
    EXPECT_FALSE(request->Succeeded());
    // 7 is curl's code for a failed connect. The status stays 0 because no HTTP answer arrived.
    EXPECT_EQ(request->TransportCode(), 7);
    EXPECT_EQ(request->StatusCode(), 0);
    EXPECT_NE(request->Error().find("curl code 7"), std::string::npos) << request->Error();
}

namespace {
// Answers /moved/<status> with that status, a Location to /landing and a body of its
// own; /landing answers 200. Either body arriving means the redirect was taken.
class RedirectingServer : public ::testing::Test {
protected:
    // The order matters: routes are registered before the port is bound, and the port is known
    // before the thread starts, so no request can meet a server without its routes.
    void SetUp() override {
        auto moved = [](const httplib::Request& request, httplib::Response& response) {
            // matches[1] is the digit group of the route pattern, so /moved/307 answers with
            // status 307.
            response.status = std::stoi(request.matches[1].str());
            response.set_header("Location", "/landing");
            response.set_content("moved body", "text/plain");
        };
        auto landing = [](const httplib::Request&, httplib::Response& response) {
            response.set_content("landing body", "text/plain");
        };
        // Both methods are registered on both routes because a client that follows a 303 turns its
        // post into a get, while 307 and 308 keep the method. Either way a followed redirect would
        // reach the landing body and be noticed.
        mServer.Get(R"(/moved/(\d+))", moved);
        mServer.Post(R"(/moved/(\d+))", moved);
        mServer.Get("/landing", landing);
        mServer.Post("/landing", landing);
        // One answer per connection: a kept-alive one would hold stop() for its timeout.
        mServer.set_keep_alive_max_count(1);
        // Listening from here on: requests queue until the thread accepts them.
        mPort = mServer.bind_to_any_port("127.0.0.1");
        // If this fails, SetUp returns before the thread exists. The test body is then skipped but
        // TearDown still runs, which is why it checks joinable().
        ASSERT_GT(mPort, 0);
        // listen_after_bind blocks until stop() is called, so it needs a thread of its own.
        mThread = std::thread([this] { mServer.listen_after_bind(); });
    }
    void TearDown() override {
        // stop() must come before join(), or the join would wait for a listen call that does not
        // return. Without the join, destroying a running std::thread would end the whole test
        // program.
        mServer.stop();
        if (mThread.joinable()) mThread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(mPort) + path; }

    httplib::Server mServer;
    std::thread mThread;
    int mPort = 0;
    CurlHttpClient mClient{ShortTimeouts()};
};
} // namespace

TEST_F(RedirectingServer, RedirectAnswersFailWithoutABody) {
    struct Case {
        const char* name;
        const char* path;
        bool bPost;
        bool bSucceeds;
        long status;
        const char* body;
        const char* error;
    };
    // The first row proves that the landing route answers, so the failures below it come from the
    // redirect statuses and not from a dead server.
    const Case cases[] = {
        {"plain answer (the server works)", "/landing", true, true, 200, "landing body", ""},
        {"301 to a post", "/moved/301", true, false, 301, "", "HTTP status 301"},
        {"302 to a post", "/moved/302", true, false, 302, "", "HTTP status 302"},
        {"302 to a get", "/moved/302", false, false, 302, "", "HTTP status 302"},
        {"303 to a post", "/moved/303", true, false, 303, "", "HTTP status 303"},
        {"307 to a get", "/moved/307", false, false, 307, "", "HTTP status 307"},
        {"308 to a post", "/moved/308", true, false, 308, "", "HTTP status 308"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequestPtr request = c.bPost ? mClient.PostForm(Url(c.path), {{"file", "gamedata/characters.json"}})
                                         : mClient.Get(Url(c.path));
        PollUntilDone(mClient, request);
        EXPECT_EQ(request->Succeeded(), c.bSucceeds);
        EXPECT_EQ(request->StatusCode(), c.status);
        EXPECT_EQ(request->Body(), c.body);
        EXPECT_EQ(request->Error(), c.error);
        // The exchange itself worked in these cases: the failure comes from the HTTP status, not
        // from curl.
        EXPECT_EQ(request->TransportCode(), 0);
    }
}

TEST_F(GameDataServerRunning, SlowServerTimesOut) {
    StartServer({"--delay-ms", "3000"});
    CurlHttpClient::Settings settings;
    settings.connectTimeoutMs = 1000;
    // The server waits 3000 ms and the request may take 300, so the total limit is the one that
    // ends it. The connect limit is longer and cannot fire first.
    settings.totalTimeoutMs = 300;
    client.SetSettings(settings);
    HttpRequestPtr request = client.PostForm(GetDataUrl(), {{"file", "gamedata/characters.json"}});
    PollUntilDone(client, request);
    EXPECT_FALSE(request->Succeeded());
    // 28 is curl's code for an operation that timed out.
    EXPECT_EQ(request->TransportCode(), 28);
    EXPECT_EQ(request->Body(), "");
}

TEST_F(GameDataServerRunning, GarbageAnswerArrivesAsBytes) {
    StartServer({"--garbage"});
    HttpRequestPtr request = client.PostForm(GetDataUrl(), {{"file", "gamedata/characters.json"}});
    PollUntilDone(client, request);
    // The transport cannot tell garbage from data: the reader of the file must.
    EXPECT_TRUE(request->Succeeded()) << request->Error();
    // The 4096 bytes must arrive complete and count as a success, since the status and the
    // transfer were fine.
    EXPECT_EQ(request->Body().size(), 4096u);
    EXPECT_NE(request->Body(), "[{\"name\":\"Pip\"}]");
}

TEST_F(GameDataServerRunning, BodyOverTheLimitFailsTheRequest) {
    StartServer();
    root.WriteRaw("retail/gamedata/big.json", std::string(64 * 1024, 'a'));
    root.WriteRaw("retail/gamedata/fits.json", std::string(1000, 'b'));
    CurlHttpClient::Settings settings = ShortTimeouts();
    settings.maxBodyBytes = 16 * 1024;
    client.SetSettings(settings);

    // Both requests start before the first poll and share one client. The 65536 byte body breaks
    // the 16384 limit, the 1000 byte one does not, and the failure of the first must not disturb
    // the second.
    HttpRequestPtr big = client.PostForm(GetDataUrl(), {{"file", "gamedata/big.json"}});
    HttpRequestPtr fits = client.PostForm(GetDataUrl(), {{"file", "gamedata/fits.json"}});
    PollUntilDone(client, big);
    PollUntilDone(client, fits);
    EXPECT_FALSE(big->Succeeded());
    // Bytes received before the limit was hit are dropped, so a reader cannot take a cut-off file
    // for a whole one.
    EXPECT_EQ(big->Body(), "");
    EXPECT_EQ(big->Error(), "response body exceeds the limit of 16384 bytes");
    EXPECT_TRUE(fits->Succeeded()) << fits->Error();
    EXPECT_EQ(fits->Body().size(), 1000u);
}

TEST_F(GameDataServerRunning, EndlessBodyFailsAtTheLimit) {
    StartServer({"--endless"});
    CurlHttpClient::Settings settings = ShortTimeouts();
    settings.maxBodyBytes = 256 * 1024;
    client.SetSettings(settings);
    HttpRequestPtr request = client.PostForm(GetDataUrl(), {{"file", "gamedata/characters.json"}});
    PollUntilDone(client, request);
    EXPECT_FALSE(request->Succeeded());
    // The text tells the two possible endings apart: this body has no end, so without the limit of
    // 256 * 1024 = 262144 bytes the request would run into the 2000 ms timeout instead.
    EXPECT_EQ(request->Error(), "response body exceeds the limit of 262144 bytes");
    EXPECT_EQ(request->Body(), "");
}

TEST_F(GameDataServerRunning, DestroyingTheClientCancelsRequestsInFlight) {
    StartServer({"--delay-ms", "2000"});
    HttpRequestPtr request;
    {
        // A client of its own, because the fixture's client lives until the test is over. One poll
        // gets the request going, and the 2000 ms delay keeps the answer away while the scope
        // ends.
        CurlHttpClient shortLived(ShortTimeouts());
        request = shortLived.PostForm(GetDataUrl(), {{"file", "gamedata/characters.json"}});
        shortLived.Poll();
        EXPECT_EQ(shortLived.InFlight(), 1u);
        EXPECT_FALSE(request->IsDone());
    }
    // The request outlives its client, so the destructor has to finish it; otherwise a holder
    // polling IsDone would wait forever.
    EXPECT_TRUE(request->IsDone());
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Error(), "cancelled");
}

TEST(HttpClientAddresses, OnlyHttpAndHttpsAreRequested) {
    CurlHttpClient client(ShortTimeouts());
    const char* refused[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", ""};
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        HttpRequestPtr request = client.Get(url);
        // There is no poll in this loop: a refused address, the empty one included, must be done
        // when Get returns.
        EXPECT_TRUE(request->IsDone());
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Body(), "");
    }
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(GameDataServerRunning, IdlePollAllocatesNothing) {
    StartServer();
    HttpRequestPtr request = client.PostForm(GetDataUrl(), {{"file", "gamedata/characters.json"}});
    PollUntilDone(client, request);
    ASSERT_TRUE(request->Succeeded()) << request->Error();
    // Counted after a completed request, so allocations for setup and transfer are not included.
    // From here on, a single allocation in the 100 polls fails the test, so keep the loop free of
    // other work.
    std::uint64_t before = Engine::AllocationCounter::Count();
    for (int i = 0; i < 100; ++i) client.Poll();
    EXPECT_EQ(Engine::AllocationCounter::Count(), before);
}

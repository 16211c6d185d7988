// The cross-promotion screen in the real binary against the game-data server
// tool: a good promotion shows its picture and opens its link; hostile data
// opens nothing unsafe, crashes nothing and shows the built-in default. The
// rating prompt's rate button opens the store page before the game counts as rated.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ImageDecoder.h"
#include "integration/HeadlessGame.h"
#include "server/GameDataServerProcess.h"

namespace {

using FrostrunTest::HeadlessRun;
using FrostrunTest::RunResult;

// Red is the byte offset modulo 251 and the other three bytes stay 255, so the picture is opaque
// but not one flat colour: pixel 1 starts at byte 4 and gets red 4, pixel 63 at byte 252 gets red
// 1.
std::string PicturePng(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = static_cast<std::uint8_t>(i % 251);
    return Engine::EncodePng(width, height, rgba);
}

// The lines where the game handed an address to the opener.
std::vector<std::string> OpenedAddresses(const std::string& output) {
    std::vector<std::string> opened;
    const std::string marker = "Open address (recorded, not opened): ";
    for (size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
        size_t end = output.find('\n', at);
        // On a last line without a newline, end is npos; the length then comes out huge and substr
        // cuts it to what is left.
        opened.push_back(output.substr(at + marker.size(), end - at - marker.size()));
    }
    return opened;
}

// Pictures go to serverRoot for download, while the promotion text goes straight into the game's
// cache. A test fills both before RunWithServer, which starts the server and then the game.
class CrossPromoRun : public HeadlessRun {
protected:
    void Serve(const std::string& path, const std::string& bytes) {
        std::filesystem::path file = std::filesystem::path(serverRoot.Path()) / "retail" / path;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the server or the game starts.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // The promotion file as the game's download cache holds it.
    void Cache(const std::string& text) {
        std::filesystem::create_directories(folder / "data/gamedata");
        folder.WriteRaw("data/gamedata/crosspromo.json", text);
    }
    RunResult RunWithServer(const std::string& script) {
        // If the server does not start, the game is not run and the caller gets a
        // value-initialised result, so tests check the script's pass count as well as the status.
        if (!server.Start(serverRoot.Path())) return {};
        return Run(script, "--server " + FrostrunTest::Quote(server.BaseUrl()));
    }

    FrostrunTest::TempFolder serverRoot;
    FrostrunTest::GameDataServerProcess server;
};

// Three of these lines add to the pass counts the tests compare: the two expects and the wait-log.
// The text ends in a newline so that a test can append its own lines directly.
const char* OPEN_PROMOTION = R"(command Select
expect state CharSelect
set metric MAIN PlayCrossPromoCount 3
command ViewCrossPromoAd
expect state Ad
wait-log 30 Cross-promotion shown
)";

std::string Promotion(const std::string& link, const std::string& image, const std::string& message = "Try Frostrun Deluxe!") {
    return R"({"InitData": [{"showidandroid": 1}, {"showidpc": 7}], "AdData": [{"id": 7, "message": ")" + message +
           R"(", "linkurl": ")" + link + R"(", "imageurl": ")" + image + R"("}]})";
}

} // namespace

TEST_F(CrossPromoRun, AGoodPromotionShowsItsPictureAndLaunchOpensItsLink) {
    Serve("gamedata/promo/deluxe.png", PicturePng(320, 180));
    Cache(Promotion("https://example.org/deluxe?from=frostrun", "gamedata/promo/deluxe.png"));
    RunResult r = RunWithServer(std::string(OPEN_PROMOTION) + R"(expect log Cross-promotion shown: id 7 with its picture 320x180
expect label UICanvas/CrossPromo/Panel/Message try frostrun deluxe!
expect active UICanvas/CrossPromo/Panel/Picture
click UICanvas/CrossPromo/Panel/ButtonLaunch
expect opened-url https://example.org/deluxe?from=frostrun
expect state CharSelect
expect metric MAIN PlayCrossPromoCount = 0
)");
    EXPECT_EQ(r.status, 0) << r.output;
    // Three checks from OPEN_PROMOTION and the six expects above make nine; the click is not
    // counted. Adding or removing an expect changes this number.
    EXPECT_NE(r.output.find("script: 9 passed, 0 failed"), std::string::npos) << r.output;
}

TEST_F(CrossPromoRun, HostileDataOpensNothingUnsafeAndShowsTheDefault) {
    const std::string picture = PicturePng(64, 64);
    // A bad link comes with a valid picture, and a bad picture with a well-formed https link, so
    // the fallback has to replace the whole promotion, link included. The two large pictures are a
    // PNG signature followed by filler; 50u << 20 is 52,428,800 bytes.
    struct Case {
        const char* name;
        std::string promotion;
        std::vector<std::pair<std::string, std::string>> served;
    } cases[] = {
        {"a javascript link", Promotion("javascript:alert(document.cookie)", "gamedata/promo/a.png"), {{"gamedata/promo/a.png", picture}}},
        {"a file link", Promotion("file:///etc/passwd", "gamedata/promo/a.png"), {{"gamedata/promo/a.png", picture}}},
        {"control characters in the link", Promotion("https://example.org/\\u0007\\u001b[2J", "gamedata/promo/a.png"),
         {{"gamedata/promo/a.png", picture}}},
        {"a 50 MB picture", Promotion("https://example.org/big", "gamedata/promo/big.png"),
         {{"gamedata/promo/big.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(50u << 20, 'A')}}},
        {"a 3 MB picture", Promotion("https://example.org/big", "gamedata/promo/big.png"),
         {{"gamedata/promo/big.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(3u << 20, 'A')}}},
        {"a picture that is not an image", Promotion("https://example.org/fake", "gamedata/promo/fake.png"),
         {{"gamedata/promo/fake.png", "<html><script>alert(1)</script></html>"}}},
        {"a picture path outside the server folder", Promotion("https://example.org/", "../../../etc/passwd.png"), {}},
        {"a missing picture", Promotion("https://example.org/", "gamedata/promo/missing.png"), {}},
        {"an unknown promotion id", R"({"InitData": [{"showidpc": 99}], "AdData": [{"id": 7, "message": "x"}]})", {}},
        {"text that is no JSON", "{\"InitData\": [", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing both folders, a picture or promotion left by the case before could
        // answer for this one.
        std::filesystem::remove_all(serverRoot.Path() + "/retail");
        std::filesystem::remove_all(folder / "data");
        for (const auto& [path, bytes] : c.served) Serve(path, bytes);
        Cache(c.promotion);
        server.Stop();
        RunResult r = RunWithServer(std::string(OPEN_PROMOTION) + R"(expect log Cross-promotion shown: id 0
expect label UICanvas/CrossPromo/Panel/Message discover more fun games from velmora!
expect active UICanvas/CrossPromo/Panel/DefaultArt
click UICanvas/CrossPromo/Panel/ButtonLaunch
expect opened-url https://frostrun.example.org/
expect state CharSelect
)");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("script: 8 passed, 0 failed"), std::string::npos) << r.output;
        // The whole list is compared, so one extra opened address fails the test even when the
        // default was opened too.
        EXPECT_EQ(OpenedAddresses(r.output), std::vector<std::string>{"https://frostrun.example.org/"}) << r.output;
        EXPECT_EQ(r.output.find("Cross-promotion shown: id 7"), std::string::npos) << r.output;
    }
}

TEST_F(HeadlessRun, TheRateButtonOpensTheStorePageBeforeTheGameCountsAsRated) {
    // The metric is read on both sides of the click: 0 with the prompt already up shows that
    // seeing it does not count as rating.
    RunResult r = Run(R"(command Select
command Rate
expect state RateGame
expect metric MAIN GameRated = 0
click UICanvas/RateGame/Panel/ButtonRateNow
expect opened-url https://play.google.com/store/apps/details?id=org.frostrun.game
expect metric MAIN GameRated = 1
expect state CharSelect
)");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("script: 5 passed, 0 failed"), std::string::npos) << r.output;
}

TEST_F(HeadlessRun, AFinishedLevelLeadsToTheCrossPromotionOnlyAfterEnoughLevels) {
    // With RateSessionsWon at 100 the rating prompt goes first unless GameRated is 1: count 3
    // leads to RateGame when unrated and to Ad when rated, while count 2 when rated leads to
    // CharSelect.
    struct Case {
        const char* name;
        int count;       // "PlayCrossPromoCount" when the level ends
        int rated;       // "GameRated": 1 rated (no prompt), 0 not yet
        const char* then; // the state after the level-complete screen
    } cases[] = {
        {"three levels, rated", 3, 1, "Ad"},
        {"two levels, rated", 2, 1, "CharSelect"},
        {"three levels, rating due first", 3, 0, "RateGame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The metrics are set after Done, on the level-complete screen, so whatever finishing the
        // level did to them is overwritten before Back picks the next state.
        RunResult r = Run(std::string(R"(command Select
command New
frames 5
command Done
expect state LevelComplete
set metric MAIN RateSessionsWon 100
)") + "set metric MAIN PlayCrossPromoCount " + std::to_string(c.count) + "\nset metric MAIN GameRated " +
                          std::to_string(c.rated) + "\ncommand Back\nexpect state " + c.then + "\n");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("script: 2 passed, 0 failed"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("Cross-promotion shown") != std::string::npos, std::string(c.then) == "Ad") << r.output;
    }
}

TEST_F(HeadlessRun, EveryWayOffTheCrossPromotionResetsItsCountAndOnlyLaunchOpens) {
    struct Case {
        const char* name;
        const char* action;
        bool bOpens;
    } cases[] = {
        {"later", "click UICanvas/CrossPromo/Panel/ButtonLater", false},
        {"cancel", "click UICanvas/CrossPromo/Panel/ButtonCancel", false},
        {"the back key", "back", false},
        {"launch", "click UICanvas/CrossPromo/Panel/ButtonLaunch", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OPEN_PROMOTION sets the count to 3 in each round, so the 0 expected at the end must come
        // from leaving the screen.
        RunResult r = Run(std::string(OPEN_PROMOTION) + c.action +
                          "\nframes 2\nexpect state CharSelect\nexpect metric MAIN PlayCrossPromoCount = 0\n");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("script: 5 passed, 0 failed"), std::string::npos) << r.output;
        EXPECT_EQ(OpenedAddresses(r.output).size(), c.bOpens ? 1u : 0u) << r.output;
    }
}

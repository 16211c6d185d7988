// The host's platform services as the controller uses them: the data chain's
// requests through the HTTP client, gift notifications, the wall clock, the URL
// opener, the preference store's saves, and GameApp::Run putting the previous
// services back however it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/GameSceneFixture.h"
#include "content/AssetLoader.h"
#include "content/CharAssetInfo.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/tween/TweenRunner.h"
#include "platform/ManualWallClock.h"
#include "platform/RecordingHttpClient.h"
#include "platform/RecordingPreferences.h"
#include "progression/GiftManager.h"
#include "rider/PointScale.h"
#include "run/GameMetrics.h"
#include "toolbox/LocalizationDatabase.h"
#include "toolbox/PlayerPrefUtils.h"

using Engine::LogLevel;

namespace {

constexpr const char* MANIFEST = "gamedata/manifest.json";

// Tests have to point `http` at recordingHttp before Boot, because Boot copies the pointer into
// AppServices once and falls back to curl when it is null. As a fixture member the double still
// exists while TearDown destroys the runtime that holds it.
class HostServices : public FrostrunTest::GameScene {
protected:
    // Steps frames until the data load has run once and the background manifest check
    // is done (the double answers at each poll).
    bool WaitForDataLoad() {
        // Both conditions are needed: the load count can go up while the manifest check is still
        // pending, and a test that went on then would read a request list that may still grow. The
        // 600 frames are ten seconds of game time at the fixture's 1/60 delta, so a chain that
        // never settles ends in a false result for the caller's ASSERT instead of a hang.
        auto settled = [this] { return app->DataLoadCount() > 0 && !app->IsServerCheckPending(); };
        for (int i = 0; i < 600 && !settled(); ++i) Step(1);
        return settled();
    }

    FrostrunTest::RecordingHttpClient recordingHttp;
};

} // namespace

TEST_F(HostServices, TheDataChainAsksForTheManifestFirstThenEachListedFile) {
    Engine::Json manifest = Engine::Json::array();
    manifest.push_back({{"fileName", "characters.json"}, {"path", "gamedata/characters.json"}, {"version", 2}, {"timestamp", 0}});
    manifest.push_back({{"fileName", "frostpine_01.json"}, {"path", "gamedata/levels/frostpine_01.json"}, {"version", 1}, {"timestamp", 0}});
    recordingHttp.AnswerFile(MANIFEST, manifest.dump());
    std::string characters = *Engine::Resources::LoadText("data/characters.json");
    // The search text has to match the shipped file down to its spacing. The ASSERT comes before
    // the replace because string::replace throws out_of_range when given npos.
    const std::string from = "\"unlockcost\": 0,";
    ASSERT_NE(characters.find(from), std::string::npos);
    characters.replace(characters.find(from), from.size(), "\"unlockcost\": 4242,");
    recordingHttp.AnswerFile("gamedata/characters.json", characters);
    // This answer needs no real content: the test checks that the file is asked for last and ends
    // up in the data folder.
    recordingHttp.AnswerFile("gamedata/levels/frostpine_01.json", "[]");
    http = &recordingHttp;

    // The capture is set up before Boot so that lines logged while the scene loads are caught as
    // well.
    Engine::LogCapture capture;
    Boot();
    ASSERT_TRUE(WaitForDataLoad());
    ASSERT_FALSE(recordingHttp.sent.empty());
    EXPECT_FALSE(recordingHttp.sent.front().bPost); // the connectivity probe goes out before the chain starts
    EXPECT_EQ(recordingHttp.sent.front().url, serverUrl);
    // Comparing the whole vector pins the order and rules out repeated or extra files. The probe
    // is the first request in `sent` but does not count as a file here.
    const std::vector<std::string> expected = {MANIFEST, "gamedata/characters.json", "gamedata/levels/frostpine_01.json"};
    EXPECT_EQ(recordingHttp.FilesAsked(), expected);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Game data characters from the download cache"));
    ASSERT_FALSE(app->AssetLoader()->AvatarList().empty());
    // 4242 exists in the edited answer and not at this place in the shipped data, where the cost
    // was 0. Finding it in the first avatar shows that the download was parsed and used, not just
    // stored.
    EXPECT_EQ(app->AssetLoader()->AvatarList().front().mUnlockCostCoins, 4242);
    EXPECT_TRUE(folder.Has("gamedata/levels/frostpine_01.json"));
}

TEST_F(HostServices, UnansweredManifestFallsBackToTheBuiltInData) {
    http = &recordingHttp;
    Engine::LogCapture capture;
    Boot();
    ASSERT_TRUE(WaitForDataLoad());
    // No answer was prepared, so the manifest is the one file asked for: without a list the chain
    // has nothing further to request.
    EXPECT_EQ(recordingHttp.FilesAsked(), std::vector<std::string>{MANIFEST});
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Game data characters built in"));
    // Once the wait has settled no request may be left open, even though the manifest got no
    // answer.
    EXPECT_EQ(recordingHttp.InFlight(), 0u);
}

TEST_F(HostServices, SuspendSchedulesTheGiftNotificationForTheCountdownsEnd) {
    // The test never moves this clock, so the frames stepped during the wait do not shift the
    // expected end and the ticks can be compared exactly.
    FrostrunTest::ManualWallClock manualClock;
    clock = &manualClock;
    http = &recordingHttp;
    folder.WriteRaw("prefs.json", R"({"FirstTimeTutorial": 1})"); // the gift countdown runs once the tutorial is done
    Boot();
    ASSERT_TRUE(WaitForDataLoad());
    Frostrun::GiftManager* gift = app->GiftMan();
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->Timer().has_value());
    // The countdown reads the host's clock: it ends the first ladder step after the manual clock's now.
    const int firstWait = app->Metrics()->PointLadders().GetPointScaleValue(Frostrun::ScoreLadder::GIFT_TIME, 0);
    ASSERT_GT(firstWait, 0);
    EXPECT_EQ(gift->Timer()->CountDownTo().UtcTicks(),
              manualClock.UtcNowTicks() + firstWait * Frostrun::Platform::WallClock::TICKS_PER_SECOND);
    EXPECT_EQ(notifications.calls, std::vector<std::string>{"clear"}); // start-up clears what is pending

    // Start-up has already recorded a "clear"; emptying the list leaves the calls that the suspend
    // makes.
    notifications.calls.clear();
    runtime->Suspend();
    // The order matters: a clear drops what is pending, as the resume below shows, so clearing
    // after scheduling would lose the new notification. Clearing first also keeps repeated
    // suspends from piling up notifications.
    EXPECT_EQ(notifications.calls, (std::vector<std::string>{"clear", "schedule"}));
    ASSERT_EQ(notifications.Pending().size(), 1u);
    // A copy is taken because the resume further down empties the pending list.
    const Frostrun::Platform::LocalNotification sent = notifications.Pending().front();
    EXPECT_EQ(sent.title, app->LocStringDB()->GetLocalizedStringNoFormatting("notification_title"));
    EXPECT_EQ(sent.body, app->LocStringDB()->GetLocalizedStringNoFormatting("notification_gift_body"));
    EXPECT_EQ(sent.fireAtUtcTicks, gift->Timer()->CountDownTo().UtcTicks());
    EXPECT_FALSE(sent.bRepeatsDaily);

    // Coming back withdraws the notification, so the player is not told about the gift while the
    // game is open.
    runtime->Resume();
    EXPECT_EQ(notifications.calls.back(), "clear");
    EXPECT_TRUE(notifications.Pending().empty());
}

TEST_F(HostServices, SuspendAndQuitSaveThePreferencesAfterTheGiftState) {
    FrostrunTest::RecordingPreferences recordedPrefs;
    // With a preference double Boot creates no JSON store, so the tutorial flag is put straight
    // into the double and not into prefs.json as in the test above.
    recordedPrefs.SetInt(Frostrun::PlayerPrefUtils::FIRST_TIME_TUTORIAL, 1); // the gift countdown runs
    prefsDouble = &recordedPrefs;
    http = &recordingHttp;
    Boot();
    ASSERT_TRUE(WaitForDataLoad());
    Frostrun::GiftManager* gift = app->GiftMan();
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->Timer().has_value());

    struct Case { const char* name; std::function<void()> event; };
    // The cases share one boot and depend on their order. The first leaves the runtime suspended,
    // so the second resumes it and then clears the calls again, which leaves just what Shutdown
    // records. Shutdown ends the runtime and therefore has to come last.
    const Case cases[] = {
        {"suspend", [this] { runtime->Suspend(); }},
        {"quit", [this, &recordedPrefs] {
             runtime->Resume();
             recordedPrefs.calls.clear();
             runtime->Shutdown();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recordedPrefs.calls.clear();
        c.event();
        // A game killed from here on keeps everything: the save is the last thing the store is asked.
        ASSERT_FALSE(recordedPrefs.calls.empty());
        EXPECT_EQ(recordedPrefs.calls.back(), "save");
        EXPECT_FALSE(recordedPrefs.IsDirty());
        // This is the first save, and the keys are searched for in the range before it. With the
        // calls "set a", "save", "set b", "save", the key b would fail although a later save
        // follows it. std::find returns the end of its range, here `save` itself, when the key is
        // missing.
        const auto save = std::find(recordedPrefs.calls.begin(), recordedPrefs.calls.end(), "save");
        for (const char* key : {Frostrun::PlayerPrefUtils::GIFTMAN_TIME_INDEX, Frostrun::PlayerPrefUtils::GIFTMAN_PAYOUT_INDEX,
                                Frostrun::PlayerPrefUtils::GIFTMAN_ADVERT_PAYOUT_INDEX,
                                Frostrun::PlayerPrefUtils::GIFTMAN_DATETIME_REMAINING}) {
            SCOPED_TRACE(key);
            const bool bSetBeforeTheSave = std::find(recordedPrefs.calls.begin(), save, std::string("set ") + key) != save;
            EXPECT_TRUE(bSetBeforeTheSave);
        }
        // The end of the countdown is stored as the decimal text of ToBinary(), and it has to
        // match the timer's present end, not an earlier one.
        EXPECT_EQ(recordedPrefs.GetString(Frostrun::PlayerPrefUtils::GIFTMAN_DATETIME_REMAINING),
                  std::to_string(gift->Timer()->CountDownTo().ToBinary()));
    }
}

TEST_F(HostServices, TheGameReachesTheHostsUrlOpener) {
    http = &recordingHttp;
    Boot();
    Frostrun::Platform::UrlOpener* opener = Frostrun::AppServices::Current().urlOpener;
    ASSERT_EQ(opener, &urlOpener);
    EXPECT_TRUE(opener->OpenUrl("https://example.org/frostrun"));
    // A refused address still shows up in `opened`, so the list below holds both while the return
    // value tells them apart.
    urlOpener.bAccepts = false;
    EXPECT_FALSE(opener->OpenUrl("market://details?id=frostrun"));
    EXPECT_EQ(urlOpener.opened, (std::vector<std::string>{"https://example.org/frostrun", "market://details?id=frostrun"}));
}

TEST(GameAppRun, EveryWayOutPutsThePreviousServicesBack) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int expected;
    };
    FrostrunTest::TempFolder data;
    const std::vector<std::string> base = {"--headless", "--data-dir", data.Path(), "--server", "http://127.0.0.1:9/",
                                           "--net-timeout", "0.5"};
    // Works on a copy of `base`, so the options of one case do not leak into the next.
    auto with = [&base](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };
    // Parse accepts all four argument lists, as the ASSERT in the loop checks. The three bad
    // values are therefore turned down by Run itself, with exit code 2, at points where it may
    // already have replaced services.
    const Case cases[] = {
        {"unknown scene", with({"--scene", "NoSuchScene"}), 2},
        {"malformed window size", with({"--window", "wide"}), 2},
        {"unreadable script", with({"--script", data.Path() + "/missing.txt"}), 2},
        {"a finished run", with({"--scene", "game", "--frames", "3"}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frostrun::CommandLine options;
        std::string error;
        ASSERT_TRUE(Frostrun::CommandLine::Parse(c.args, options, error)) << error;
        // Two values are set and the pointers stay null. A Run that left its own services behind
        // would fail the null checks, and one that just cleared everything would fail on the
        // address and the seed.
        Frostrun::AppServices before;
        before.serverUrl = "the test's own";
        before.seed = 77u;
        Frostrun::AppServicesScope outer(before);

        EXPECT_EQ(Frostrun::GameApp::Run(options), c.expected);

        const Frostrun::AppServices& after = Frostrun::AppServices::Current();
        EXPECT_EQ(after.serverUrl, "the test's own");
        EXPECT_EQ(after.seed, 77u);
        EXPECT_EQ(after.runtime, nullptr);
        EXPECT_EQ(after.dataFolder, nullptr);
        EXPECT_EQ(after.prefs, nullptr);
        EXPECT_EQ(after.audio, nullptr);
        EXPECT_EQ(after.http, nullptr);
        EXPECT_EQ(after.notifications, nullptr);
        EXPECT_EQ(after.urlOpener, nullptr);
        EXPECT_EQ(after.clock, nullptr);
        // The audio device and the tween runner have process-wide current pointers of their own
        // outside AppServices, so they are checked separately.
        EXPECT_EQ(Engine::AudioDevice::Current(), nullptr);
        EXPECT_EQ(Engine::TweenRunner::Current(), nullptr);
    }
    EXPECT_EQ(Frostrun::AppServices::Current().runtime, nullptr);
    EXPECT_TRUE(Frostrun::AppServices::Current().serverUrl.empty()); // each scope put back what it found
}

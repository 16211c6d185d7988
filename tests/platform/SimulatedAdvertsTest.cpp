// The desktop's simulated advert service: readiness follows the connection,
// the configured placements and the automation's choice; each advert ends once,
// finished, skipped or failed, never inside the call that showed it.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "platform/NetworkSwitch.h"
#include "platform/RecordingHttpClient.h"
#include "platform/SimulatedAdverts.h"

namespace {

using Frostrun::Platform::AdvertResult;
using Frostrun::Platform::NetworkSwitch;
using Frostrun::Platform::SimulatedAdverts;
using Next = SimulatedAdverts::Next;

// Drives SimulatedAdverts by hand: no time passes except through Update, so loading, playing and
// ending happen at points the tests choose. The fixture links the service to a NetworkSwitch,
// which the tests turn off and on to drop the connection, and collects each advert's result in
// results. SetNext scripts how the next advert ends. The last test leaves adverts aside and checks
// the switch itself in front of a recording HTTP client.
constexpr const char* PLACEMENT = "app2FrostrunRewardAd";
constexpr double FRAME = 1.0 / 60.0;

class SimulatedAdvertService : public ::testing::Test {
protected:
    // Real seconds in frames, as the host moves it.
    void Run(double seconds) {
        // Steps until the summed frames reach the time asked for, so the last frame may overshoot
        // it slightly.
        for (double t = 0; t < seconds; t += FRAME) adverts.Update(FRAME);
    }
    // The extra frame keeps rounding in the summed steps from stopping just short of the load
    // time.
    void Loaded() { Run(SimulatedAdverts::LOAD_SECONDS + FRAME); }
    bool ShowCounting(const char* placement = PLACEMENT) {
        // The callback writes to the fixture, so a result that arrives during any later Update is
        // still counted.
        return adverts.Show(placement, [this](AdvertResult r) { results.push_back(r); });
    }

    // The order of these members matters: network is built on http and adverts holds the address
    // of network, so each must be constructed before, and destroyed after, the one that uses it.
    FrostrunTest::RecordingHttpClient http;
    NetworkSwitch network{http};
    SimulatedAdverts adverts{{PLACEMENT}, &network};
    std::vector<AdvertResult> results;
};

TEST_F(SimulatedAdvertService, ReadinessFollowsLoadingTheConnectionThePlacementAndTheScript) {
    EXPECT_FALSE(adverts.IsReady(PLACEMENT)) << "nothing is ready before it has loaded";
    Loaded();
    EXPECT_TRUE(adverts.IsReady(PLACEMENT));
    EXPECT_TRUE(adverts.IsReady("")) << "the default placement";
    EXPECT_FALSE(adverts.IsReady("someOtherZone")) << "a placement the service was not configured with";

    network.SetOnline(false);
    EXPECT_FALSE(adverts.IsReady(PLACEMENT));
    // Runs frames while offline so that the service is updated without a connection. It was fully
    // loaded before, so not being ready after the next half second shows that the earlier load was
    // dropped, not paused.
    Run(0.5);
    network.SetOnline(true);
    Run(0.5);
    EXPECT_FALSE(adverts.IsReady(PLACEMENT)) << "back online it loads again from the start";
    Loaded();
    EXPECT_TRUE(adverts.IsReady(PLACEMENT));

    adverts.SetNext(Next::NeverReady);
    Run(30);
    EXPECT_FALSE(adverts.IsReady(PLACEMENT));
    adverts.SetNext(Next::Finished);
    // Leaving NeverReady is not enough by itself; the test allows a full load time before
    // expecting readiness.
    Loaded();
    EXPECT_TRUE(adverts.IsReady(PLACEMENT));
}

TEST_F(SimulatedAdvertService, EachWayAnAdvertEndsGivesOneResultAfterTheShowCall) {
    struct Case {
        const char* name;
        Next next;
        bool bOffline;           // the connection drops a second in
        bool bPressSkip;         // the player presses skip a second in
        AdvertResult expected;
        double atLeastSeconds;   // the result does not come before this
    };
    // The lower bounds built from service times allow one frame of slack, because elapsed is a sum
    // of rounded 1/60 steps and could fall just under the exact time. The scripted failure has a
    // bound of 0: it only has to come after Show has returned.
    const Case cases[] = {
        {"watched to the end", Next::Finished, false, false, AdvertResult::Finished, SimulatedAdverts::ADVERT_SECONDS - FRAME},
        {"the player skips", Next::Finished, false, true, AdvertResult::Skipped, 1.0},
        {"a scripted skip", Next::Skipped, false, false, AdvertResult::Skipped, SimulatedAdverts::SCRIPTED_SKIP_SECONDS - FRAME},
        {"a scripted failure", Next::Failed, false, false, AdvertResult::Failed, 0.0},
        {"the connection drops", Next::Finished, true, false, AdvertResult::Failed, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the dropped connection a previous case may have left, and must come before
        // Loaded, since loading needs the connection.
        network.SetOnline(true);
        Loaded();
        results.clear();
        adverts.SetNext(c.next);
        ASSERT_TRUE(ShowCounting());
        EXPECT_TRUE(results.empty()) << "never inside the call that showed it";
        EXPECT_TRUE(adverts.IsShowing());
        double elapsed = 0;
        // The 20 second limit turns a result that never comes into a failed size check below
        // instead of an endless loop.
        while (results.empty() && elapsed < 20) {
            // From one second on, these are repeated each frame until the result arrives, and the
            // repeats must not add a second result.
            if (elapsed >= 1.0 && c.bOffline) network.SetOnline(false);
            if (elapsed >= 1.0 && c.bPressSkip) adverts.Skip();
            adverts.Update(FRAME);
            elapsed += FRAME;
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.expected);
        EXPECT_GE(elapsed, c.atLeastSeconds);
        EXPECT_FALSE(adverts.IsShowing());
        EXPECT_FALSE(adverts.NowPlaying().has_value());
        // Runs past a whole advert's length to catch a late extra result, such as the normal
        // ending arriving after a skip.
        Run(SimulatedAdverts::ADVERT_SECONDS + 1);
        EXPECT_EQ(results.size(), 1u) << "exactly one result";
        EXPECT_EQ(adverts.NextOutcome(), Next::Finished) << "a scripted ending is used once";
    }
}

TEST_F(SimulatedAdvertService, WhatCannotPlayFailsAndASecondAdvertIsRefused) {
    struct Case {
        const char* name;
        bool bOnline;
        bool bLoaded;
        const char* placement;
    };
    const Case cases[] = {
        {"offline", false, true, PLACEMENT},
        {"not loaded yet", true, false, PLACEMENT},
        {"an unknown placement", true, true, "someOtherZone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so that one loaded in an earlier case cannot make "not
        // loaded yet" pass or fail wrongly.
        SimulatedAdverts fresh{{PLACEMENT}, &network};
        // Loading happens online even for the offline case; the connection is then set to the
        // state under test, so being offline is the one thing that stops the advert.
        network.SetOnline(true);
        if (c.bLoaded) fresh.Update(SimulatedAdverts::LOAD_SECONDS + FRAME);
        network.SetOnline(c.bOnline);
        std::vector<AdvertResult> got;
        // Show still returns true here: an advert that cannot play is accepted and reports Failed
        // at the next Update. That differs from the second advert below, where Show returns false
        // and its callback is never run.
        ASSERT_TRUE(fresh.Show(c.placement, [&got](AdvertResult r) { got.push_back(r); }));
        EXPECT_FALSE(fresh.NowPlaying().has_value()) << "nothing plays";
        fresh.Update(FRAME);
        EXPECT_EQ(got, std::vector<AdvertResult>{AdvertResult::Failed});
    }

    network.SetOnline(true);
    Loaded();
    ASSERT_TRUE(ShowCounting());
    Engine::LogCapture capture;
    bool bSecondHeard = false;
    EXPECT_FALSE(adverts.Show(PLACEMENT, [&bSecondHeard](AdvertResult) { bSecondHeard = true; }));
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Simulated advert refused: another advert is showing"));
    Run(SimulatedAdverts::ADVERT_SECONDS + 1);
    EXPECT_EQ(results, std::vector<AdvertResult>{AdvertResult::Finished}) << "the first advert ends as it would have";
    EXPECT_FALSE(bSecondHeard);
}

TEST_F(SimulatedAdvertService, TheCountdownRunsOnTheSecondsGiven) {
    Loaded();
    ASSERT_TRUE(ShowCounting());
    ASSERT_TRUE(adverts.NowPlaying().has_value());
    EXPECT_EQ(adverts.NowPlaying()->placement, PLACEMENT);
    EXPECT_DOUBLE_EQ(adverts.NowPlaying()->secondsLeft, SimulatedAdverts::ADVERT_SECONDS);
    // One step of 2.0 instead of 120 frames keeps the sum exact enough for the comparison below.
    adverts.Update(2.0);
    EXPECT_DOUBLE_EQ(adverts.NowPlaying()->secondsLeft, SimulatedAdverts::ADVERT_SECONDS - 2.0);
    adverts.Update(-1.0); // a clock that went back moves nothing
    EXPECT_DOUBLE_EQ(adverts.NowPlaying()->secondsShown, 2.0);
}

TEST(NetworkSwitch, OfflineFailsEveryRequestAtOnceAndOnlinePassesThemOn) {
    FrostrunTest::RecordingHttpClient http;
    // With this answer in place the address would succeed, so the offline failure below can only
    // come from the switch.
    http.AnswerGet("http://probe/", "ok");
    NetworkSwitch network(http);
    network.SetOnline(false);
    auto get = network.Get("http://probe/");
    auto post = network.PostForm("http://probe/getdata.php", {{"file", "x"}});
    for (const auto& request : {get, post}) {
        // Already done without any Poll, so a caller may find its request finished as soon as it
        // gets it.
        EXPECT_TRUE(request->IsDone());
        EXPECT_FALSE(request->Succeeded());
        EXPECT_EQ(request->Error(), NetworkSwitch::OFFLINE_ERROR);
    }
    EXPECT_TRUE(http.sent.empty()) << "nothing reached the real connection";

    network.SetOnline(true);
    auto online = network.Get("http://probe/");
    // The count and the Poll both pass through the switch: the recording client holds the request
    // until Poll answers it.
    EXPECT_EQ(network.InFlight(), 1u);
    network.Poll();
    EXPECT_TRUE(online->Succeeded());
    EXPECT_EQ(online->Body(), "ok");
    // One request, not three: the two made offline were not kept and sent again once the
    // connection returned.
    ASSERT_EQ(http.sent.size(), 1u);
}

} // namespace

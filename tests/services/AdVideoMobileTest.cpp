// The game's advert wrapper on the platform's service: each result reaches its
// own handler and then onContinue, the handlers are gone once an advert ends,
// a second advert while one shows is refused without touching the first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/RecordingAdverts.h"
#include "services/AdVideoMobile.h"

namespace {

using Frostrun::AdVideoMobile;
using Frostrun::Platform::AdvertResult;

// The wrapper keeps its handlers in static members, so they outlive the ad object and would carry
// over from one test to the next.
class AdvertWrapper : public ::testing::Test {
protected:
    // Handlers left behind would hold references to a vector that died with its test, and a later
    // result would call them.
    void TearDown() override { EXPECT_FALSE(AdVideoMobile::mHandleFinished || AdVideoMobile::mOnContinue); }

    // Shows on placement with handlers that write what ran into `heard`.
    void ShowListening(std::string_view placement, std::vector<std::string>& heard, const std::string& tag = "") {
        // The list is captured by reference and must outlive the advert; the tag is copied. Each
        // handler adds one word, so the list shows which ran and in what order.
        ad.ShowAd(placement, [&heard, tag] { heard.push_back(tag + "finished"); },
                  [&heard, tag] { heard.push_back(tag + "skipped"); }, [&heard, tag] { heard.push_back(tag + "failed"); },
                  [&heard, tag] { heard.push_back(tag + "continue"); });
    }

    // Declared before the wrapper, which keeps its address and is destroyed first.
    FrostrunTest::RecordingAdverts service;
    AdVideoMobile ad{&service};
};

TEST_F(AdvertWrapper, EachResultRunsItsHandlerThenContinueAndClearsThemAll) {
    struct Case {
        const char* name;
        AdvertResult result;
        const char* handler;
    };
    const Case cases[] = {{"finished", AdvertResult::Finished, "finished"},
                          {"skipped", AdvertResult::Skipped, "skipped"},
                          {"failed", AdvertResult::Failed, "failed"}};
    service.SetReady("zone", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> heard;
        ShowListening("zone", heard);
        // Showing an advert runs no handler by itself. They wait for the service's result.
        EXPECT_TRUE(heard.empty());
        EXPECT_TRUE(ad.IsShowingAd());
        ASSERT_TRUE(service.Finish(c.result));
        EXPECT_EQ(heard, (std::vector<std::string>{c.handler, "continue"}));
        EXPECT_FALSE(ad.IsShowingAd());
        EXPECT_FALSE(AdVideoMobile::mHandleFinished || AdVideoMobile::mHandleSkipped || AdVideoMobile::mHandleFailed ||
                     AdVideoMobile::mOnContinue);
        // A late second result from the service reaches nobody.
        AdVideoMobile::HandleShowResult(AdvertResult::Finished);
        // The call above goes straight to the static function, as a repeated result would. With
        // the handlers cleared, the list keeps its two words.
        EXPECT_EQ(heard.size(), 2u);
    }
}

TEST_F(AdvertWrapper, ReadinessIsAskedOfThePlacementAndANotReadyOneIsStillShownWithAWarning) {
    service.SetReady("app2FrostrunRewardAd", true);
    EXPECT_TRUE(ad.IsReady("app2FrostrunRewardAd"));
    EXPECT_FALSE(ad.IsReady()) << "the default placement is not ready";
    // The service sees the placement exactly as given, and a call without an argument asks for the
    // default one.
    EXPECT_EQ(service.asked, (std::vector<std::string>{"app2FrostrunRewardAd", ""}));

    struct Case {
        const char* name;
        const char* placement;
        const char* warning;
    };
    // The warning spells out "default" for the default placement, while the service still receives
    // the placement unchanged.
    const Case cases[] = {{"default", "", "Unable to show ad. The ad placement zone default is not ready."},
                          {"named", "otherZone", "Unable to show ad. The ad placement zone otherZone is not ready."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        std::vector<std::string> heard;
        ShowListening(c.placement, heard);
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(service.shown.back(), c.placement) << "the service decides";
        // Ends the advert so the next row can show its own. Left open, it would make that row be
        // refused as a second advert.
        ASSERT_TRUE(service.Finish(AdvertResult::Failed));
        EXPECT_EQ(heard, (std::vector<std::string>{"failed", "continue"}));
    }
}

TEST_F(AdvertWrapper, ASecondAdvertWhileOneShowsIsRefusedAndTheFirstKeepsItsHandlers) {
    service.SetReady("", true);
    std::vector<std::string> heard;
    ShowListening("", heard, "first ");
    Engine::LogCapture capture;
    ShowListening("", heard, "second ");
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Unable to show ad. Another ad is showing."));
    // The refused advert reports through its own handlers within the ShowAd call, before the first
    // one has ended. A caller must be ready for that.
    EXPECT_EQ(heard, (std::vector<std::string>{"second failed", "second continue"}));
    EXPECT_EQ(service.shown.size(), 1u) << "the service was not asked for the second";
    ASSERT_TRUE(service.Finish(AdvertResult::Finished));
    // The first advert's handlers were still in place after the refusal, so its result reaches
    // them and not the second set.
    EXPECT_EQ(heard, (std::vector<std::string>{"second failed", "second continue", "first finished", "first continue"}));
}

TEST(AdvertWrapperWithoutService, EveryAdvertFailsAtOnce) {
    AdVideoMobile ad{nullptr};
    EXPECT_FALSE(ad.IsReady());
    EXPECT_FALSE(ad.IsSupported());
    std::vector<std::string> heard;
    // The skipped handler is null and the continue handler is left out. Missing handlers are
    // allowed, and the failed one runs before ShowAd returns.
    ad.ShowAd("", [&heard] { heard.push_back("finished"); }, nullptr, [&heard] { heard.push_back("failed"); });
    EXPECT_EQ(heard, std::vector<std::string>{"failed"});
    EXPECT_FALSE(ad.IsShowingAd());
}

} // namespace

namespace {

TEST_F(AdvertWrapper, ForgottenHandlersNeverRunWhenTheResultComesLate) {
    service.SetReady("", true);
    std::vector<std::string> heard;
    ShowListening("", heard);
    // Called while the advert is still showing. An owner whose handlers refer to its own data
    // needs this before it goes away, since the service can still deliver a result, as it does on
    // the next line.
    AdVideoMobile::ForgetHandlers();
    ASSERT_TRUE(service.Finish(AdvertResult::Finished));
    EXPECT_TRUE(heard.empty());
}

} // namespace

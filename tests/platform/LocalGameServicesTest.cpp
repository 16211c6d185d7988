// The desktop game service: what it keeps survives a new instance on the same
// folder (a relaunch), a damaged file refuses the sign-in and stays as it was,
// and a signed-out service takes no reports.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/DiskDataFolder.h"
#include "platform/LocalGameServices.h"
#include "platform/TempFolder.h"

namespace {

using Frostrun::Platform::AchievementDescription;
using Frostrun::Platform::AchievementRecord;
using Frostrun::Platform::LocalGameServices;

// Shared setup in which a relaunch is simply a second service built on the same folder. The
// services keep their state in files there, so whatever a new instance reports must have been
// stored by an earlier one.
class LocalService : public ::testing::Test {
protected:
    // The tests read bSignedIn straight after this returns, so they rely on SignIn calling back
    // before it returns.
    std::unique_ptr<LocalGameServices> Launch() {
        auto service = std::make_unique<LocalGameServices>(
            data, std::vector<AchievementDescription>{{"first", "ui_first", "", "", 10}, {"second", "ui_second", "", "", 20}});
        service->SignIn([this](bool bOk) { bSignedIn = bOk; });
        return service;
    }
    std::vector<AchievementRecord> Records(LocalGameServices& s) {
        std::vector<AchievementRecord> out;
        // The callback writes to a local by reference, so it must run inside LoadAchievements; a
        // later call would write to a variable that no longer exists. Scores relies on the same.
        s.LoadAchievements([&out](std::vector<AchievementRecord> r) { out = std::move(r); });
        return out;
    }
    std::vector<int64_t> Scores(LocalGameServices& s, const std::string& board) {
        std::vector<int64_t> out;
        s.LoadScores(board, [&out](std::vector<int64_t> r) { out = std::move(r); });
        return out;
    }

    FrostrunTest::TempFolder folder;
    // Must stay below folder: members are initialised in the order they are declared, and this one
    // needs the folder's path.
    Frostrun::Platform::DiskDataFolder data{folder.Path()};
    bool bSignedIn = false;
};

TEST_F(LocalService, AchievementsAndScoresSurviveARelaunch) {
    {
        auto service = Launch();
        ASSERT_TRUE(bSignedIn);
        service->ReportProgress("first", 100.0, nullptr);
        service->ReportProgress("second", 40.0, nullptr);
        service->ReportProgress("second", 25.0, nullptr); // a weaker run does not undo progress
        // Reported out of order on purpose; after the relaunch they must read 900, 300, 100.
        for (int64_t s : {300, 900, 100}) service->ReportScore("lb_a", s);
        service->ReportScore("lb_b", 50);
    }
    ASSERT_TRUE(folder.Has(LocalGameServices::ACHIEVEMENTS_FILE));
    ASSERT_TRUE(folder.Has(LocalGameServices::LEADERBOARDS_FILE));
    auto again = Launch();
    ASSERT_TRUE(bSignedIn);
    const std::vector<AchievementRecord> records = Records(*again);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id, "first");
    EXPECT_TRUE(records[0].bCompleted);
    EXPECT_EQ(records[1].id, "second");
    EXPECT_DOUBLE_EQ(records[1].percentCompleted, 40.0);
    EXPECT_FALSE(records[1].bCompleted);
    EXPECT_EQ(Scores(*again, "lb_a"), (std::vector<int64_t>{900, 300, 100}));
    EXPECT_EQ(Scores(*again, "lb_b"), (std::vector<int64_t>{50}));
    EXPECT_TRUE(Scores(*again, "lb_none").empty());
}

TEST_F(LocalService, ABoardKeepsItsTenBestScores) {
    auto service = Launch();
    // Reports 10, 20 and so on up to 150, rising, so each new score is the best so far. Ten are
    // kept, 150 down to 60, and 10 to 50 drop out.
    for (int64_t s = 1; s <= 15; ++s) service->ReportScore("lb", s * 10);
    const std::vector<int64_t> kept = Scores(*service, "lb");
    ASSERT_EQ(kept.size(), LocalGameServices::MAX_SCORES_PER_BOARD);
    EXPECT_EQ(kept.front(), 150);
    EXPECT_EQ(kept.back(), 60);
}

TEST_F(LocalService, ADamagedFileRefusesTheSignInAndIsLeftAsItWas) {
    struct Case {
        const char* name;
        const char* file;
        const char* contents;
    };
    // Valid JSON is not enough: the second case has an object where a list belongs, and the last
    // has text where a number belongs. Each case damages one file and leaves the other absent, and
    // damage to either must refuse the sign-in.
    const Case cases[] = {
        {"achievements not JSON", LocalGameServices::ACHIEVEMENTS_FILE, "{not json"},
        {"achievements of the wrong shape", LocalGameServices::ACHIEVEMENTS_FILE, R"({"achievements": {"id": 1}})"},
        {"a record without a percentage", LocalGameServices::ACHIEVEMENTS_FILE, R"({"achievements": [{"id": "a"}]})"},
        {"a score that is text", LocalGameServices::LEADERBOARDS_FILE, R"({"leaderboards": {"lb": ["high"]}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate folder for each case, so one damaged file cannot cause the refusal expected
        // of the next.
        FrostrunTest::TempFolder own;
        Frostrun::Platform::DiskDataFolder ownData{own.Path()};
        ownData.WriteAtomic(c.file, c.contents);
        Engine::LogCapture log;
        LocalGameServices service(ownData, {});
        // Starts as true so that false can only come from the callback.
        bool bAnswer = true;
        service.SignIn([&bAnswer](bool bOk) { bAnswer = bOk; });
        EXPECT_FALSE(bAnswer);
        EXPECT_FALSE(service.IsSignedIn());
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, std::string("Game services: sign-in failed, damaged ") + c.file));
        // The sign-in was refused, so these two reports must be dropped; storing them would
        // overwrite the damaged file that has to keep its bytes.
        service.ReportProgress("a", 100.0, nullptr);
        service.ReportScore("lb", 5);
        EXPECT_EQ(own.ReadRaw(c.file), c.contents);
        EXPECT_TRUE(Records(service).empty());
        EXPECT_TRUE(Scores(service, "lb").empty());
    }
}

TEST_F(LocalService, SignedOutItTakesNoReportsAndWritesNothing) {
    LocalGameServices service(data, {{"first", "ui_first", "", "", 10}});
    bool bOk = true;
    service.ReportProgress("first", 100.0, [&bOk](bool b) { bOk = b; });
    EXPECT_FALSE(bOk);
    service.ReportScore("lb", 10);
    // Starts with one entry, so an empty list afterwards shows that the callback ran and delivered
    // nothing.
    std::vector<AchievementDescription> descriptions{{"x", "", "", "", 0}};
    service.LoadAchievementDescriptions([&descriptions](auto d) { descriptions = std::move(d); });
    EXPECT_TRUE(descriptions.empty());
    EXPECT_FALSE(folder.Has(LocalGameServices::ACHIEVEMENTS_FILE));
    EXPECT_FALSE(folder.Has(LocalGameServices::LEADERBOARDS_FILE));
}

TEST_F(LocalService, ResetClearsTheStoredAchievements) {
    {
        auto service = Launch();
        service->ReportProgress("first", 100.0, nullptr);
        // The reset has to reach the file, since the next service reads its records from there and
        // not from this instance.
        service->ResetAchievements(nullptr);
    }
    auto again = Launch();
    EXPECT_TRUE(Records(*again).empty());
}

} // namespace

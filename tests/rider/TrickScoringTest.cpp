// Scoring a landed jump's spins: the combination's points with boosts and the
// extra-spin bonus (paid once), the cheer by spin count, and the log-hop ladder.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "rider/PointScale.h"
#include "rider/TrickCounter.h"
#include "rider/TrickLanding.h"
#include "rider/TrickSequenceManager.h"

using Engine::Json;
using Frostrun::LogCounter;
using Frostrun::PointScale;
using Frostrun::TrickBoost;
using Frostrun::TrickDirection;
using Frostrun::TrickLanding;
using Frostrun::TrickScoring;
using Frostrun::TrickSequence;
using Frostrun::TrickSequenceManager;

namespace {

TrickSequence Spins(std::initializer_list<TrickDirection> dirs) {
    TrickSequence s;
    for (TrickDirection d : dirs) s.AddToSequence(d);
    return s;
}

TrickSequenceManager List() {
    const Json json = Json::array({
        Json{{"d0", "LEFT"}, {"name", "trick_left_360"}, {"score", 100}},
        Json{{"d0", "LEFT"}, {"d1", "RIGHT"}, {"name", "trick_switchback"}, {"score", 300}},
        Json{{"d0", "UP"}, {"d1", "UP"}, {"d2", "UP"}, {"d3", "UP"}, {"name", "trick_quad_front_flip"}, {"score", 500}},
    });
    TrickSequenceManager list;
    list.LoadTrickSequenceDB(&json);
    return list;
}

} // namespace

TEST(TrickScoring, CleanLandingsScoreTheCombinationOnce) {
    using D = TrickDirection;
    const TrickSequenceManager list = List();
    struct Case {
        const char* name;
        TrickSequence spins;
        TrickBoost boost;
        int extraSpinScore;
        bool bScored;
        int points;
        int extraSpins;
        const char* message;
    };
    const Case cases[] = {
        {"two spins score the trick", Spins({D::LEFT, D::RIGHT}), {}, 200, true, 300, 0, "popup_airtrick_congrats_level_2"},
        {"the order of the spins matters", Spins({D::RIGHT, D::LEFT}), {}, 200, false, 0, 0, ""},
        {"one spin with a flat bonus", Spins({D::LEFT}), {1.0f, 50.0f}, 200, true, 150, 0, ""},
        {"four flips", Spins({D::UP, D::UP, D::UP, D::UP}), {}, 200, true, 500, 0, "popup_airtrick_congrats_level_4"},
        // Six spins whose last four match: 500 + 2 x 200, not 1300.
        {"extra spins are paid once", Spins({D::LEFT, D::DOWN, D::UP, D::UP, D::UP, D::UP}), {}, 200, true, 900, 2,
         "popup_airtrick_congrats_level_5"},
        {"five spins doubled", Spins({D::DOWN, D::UP, D::UP, D::UP, D::UP}), {2.0f, 0.0f}, 200, true, 1400, 1,
         "popup_airtrick_congrats_level_5"},
        {"the game-init extra-spin score", Spins({D::DOWN, D::UP, D::UP, D::UP, D::UP}), {}, 75, true, 575, 1,
         "popup_airtrick_congrats_level_5"},
        {"bonus then multiplier", Spins({D::LEFT, D::RIGHT}), {1.5f, 100.0f}, 200, true, 600, 0,
         "popup_airtrick_congrats_level_2"},
        {"no spins", TrickSequence(), {2.0f, 100.0f}, 200, false, 0, 0, ""},
        {"not in the list", Spins({D::DOWN}), {}, 200, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrickLanding landing = TrickScoring::CleanLanding(c.spins, &list, c.boost, c.extraSpinScore);
        EXPECT_TRUE(landing.bClean);
        EXPECT_EQ(landing.bScored, c.bScored);
        EXPECT_EQ(landing.mPoints, c.points);
        EXPECT_EQ(landing.mExtraSpins, c.extraSpins);
        EXPECT_EQ(landing.mSpins, c.spins.Count());
        EXPECT_EQ(landing.mMessageKey, c.message);
        EXPECT_EQ(landing.mName.empty(), !c.bScored);
    }
    const TrickLanding noList = TrickScoring::CleanLanding(Spins({D::LEFT}), nullptr, {}, 200);
    EXPECT_FALSE(noList.bScored) << "without a trick list nothing is a combination";
}

TEST(TrickScoring, ALandingWrittenOverTheLastOneLeavesNothingOfIt) {
    // A rider scores every landing into one result: each must read as a fresh one,
    // whatever the landing before it left there.
    using D = TrickDirection;
    const TrickSequenceManager list = List();
    struct Case {
        const char* name;
        TrickSequence spins;
        TrickBoost boost;
        const TrickSequenceManager* list;
    };
    const Case cases[] = {
        {"a long combination", Spins({D::UP, D::UP, D::UP, D::UP}), {}, &list},
        {"then one not in the list", Spins({D::RIGHT, D::LEFT}), {}, &list},
        {"then a short one with a bonus", Spins({D::LEFT}), {1.0f, 50.0f}, &list},
        {"then six spins", Spins({D::LEFT, D::DOWN, D::UP, D::UP, D::UP, D::UP}), {2.0f, 0.0f}, &list},
        {"then no list", Spins({D::LEFT, D::RIGHT}), {}, nullptr},
        {"then no spins", TrickSequence(), {}, &list},
        {"then two spins", Spins({D::LEFT, D::RIGHT}), {}, &list},
    };
    TrickLanding reused;
    reused.mSpinPoints = 70; // the rider's own figure from an earlier jump
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrickScoring::CleanLanding(c.spins, c.list, c.boost, 200, reused);
        const TrickLanding fresh = TrickScoring::CleanLanding(c.spins, c.list, c.boost, 200);
        EXPECT_EQ(reused.bClean, fresh.bClean);
        EXPECT_EQ(reused.bScored, fresh.bScored);
        EXPECT_EQ(reused.mName, fresh.mName);
        EXPECT_EQ(reused.mSpins, fresh.mSpins);
        EXPECT_EQ(reused.mExtraSpins, fresh.mExtraSpins);
        EXPECT_EQ(reused.mPoints, fresh.mPoints);
        EXPECT_EQ(reused.mSpinPoints, 0);
        EXPECT_EQ(reused.mMessageKey, fresh.mMessageKey);
    }
    reused.Clear();
    EXPECT_FALSE(reused.bClean);
    EXPECT_TRUE(reused.mName.empty());
    EXPECT_TRUE(reused.mMessageKey.empty());
    EXPECT_EQ(reused.mSpins, 0);
}

TEST(TrickScoring, TrickScoreKeepsTheExtraSpinPointsInsideTheFinalScore) {
    const Frostrun::TrickMetaData trick{"t", 500.0f, 4};
    struct Case {
        const char* name;
        int spins;
        TrickBoost boost;
        float finalScore;
        int extraSpins;
        int extraSpinScore;
    };
    const Case cases[] = {
        {"one spin never earns extras", 1, {}, 500.0f, 0, 0},
        {"four spins", 4, {}, 500.0f, 0, 0},
        {"six spins", 6, {}, 900.0f, 2, 400},
        {"five spins doubled", 5, {2.0f, 0.0f}, 1400.0f, 1, 400},
        {"flat bonus multiplied too", 2, {3.0f, 10.0f}, 1530.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frostrun::TrickScore s = TrickSequenceManager::GetTrickScore(trick, c.spins, c.boost, 200);
        EXPECT_FLOAT_EQ(s.mFinalScore, c.finalScore);
        EXPECT_EQ(s.mExtraSpins, c.extraSpins);
        EXPECT_EQ(s.mExtraSpinScore, c.extraSpinScore);
    }
}

TEST(TrickScoring, CheersRiseWithTheSpinCount) {
    struct Case {
        int spins;
        const char* key;
    };
    const Case cases[] = {{-1, ""},
                          {0, ""},
                          {1, ""},
                          {2, "popup_airtrick_congrats_level_2"},
                          {3, "popup_airtrick_congrats_level_3"},
                          {4, "popup_airtrick_congrats_level_4"},
                          {5, "popup_airtrick_congrats_level_5"},
                          {8, "popup_airtrick_congrats_level_5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spins);
        EXPECT_STREQ(TrickScoring::CongratsKey(c.spins), c.key);
    }
}

TEST(LogHops, ConsecutiveBouncesClimbTheLadderUntilReset) {
    const Json json = Json::array({Json{{"ladderenum", "ladder_loghop"}, {"a", 10}, {"b", 20}}});
    PointScale ladders;
    ladders.LoadPointScale(&json);
    LogCounter counter;
    std::vector<int> heard;
    int bounces = 0;
    counter.SetScored([&](int points, int n) {
        heard.push_back(points);
        bounces += n;
    });
    counter.SetLadder(&ladders);
    for (int i = 0; i < 3; ++i) counter.Add(1);
    EXPECT_EQ(heard, (std::vector<int>{10, 20, 20})) << "past the ladder's end the last value";
    EXPECT_EQ(bounces, 3);
    EXPECT_EQ(counter.Value(), 3);
    counter.Reset();
    counter.Add(1);
    EXPECT_EQ(heard.back(), 10) << "a reset starts the ladder again";
    counter.SetLadder(nullptr);
    counter.Add(1);
    EXPECT_EQ(heard.back(), 0) << "no ladder, no points, still heard";
    EXPECT_EQ(counter.LastPoints(), 0);
}

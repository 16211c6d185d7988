/*
 * Checks the keyed counters that GameMetrics holds in two containers, MAIN and WAYPOINT, and the
 * rules for changing them. The tests write values by key, run one operation, then read back both
 * what it should change and what it should leave alone. The resets, the copy and the sum differ
 * mainly in which keys they spare, so those tests fill protected keys as well as run counters. The
 * rest covers lives, spinner slots, advert counters, the start distance taken from the game-init
 * values, and the loaders of the tables that the metrics own.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "run/GameMetrics.h"
#include "toolbox/GameInit.h"

using Frostrun::GameMetrics;
using C = Frostrun::GameMetrics::MetricContainer;

namespace {

// Fills the ten run counters with distinct values, so that a mixed-up key shows in the result. The
// seven ints take base to base + 6, coins first and score last. By then base has moved on by 7,
// and the floats build on that: base 1 gives a distance of 8.5, an air time of 8.25 and a jump of
// 8.
void SetRunCounters(GameMetrics& m, C c, int base) {
    for (const char* key : {GameMetrics::COINS_KEY, GameMetrics::BIG_COINS_KEY, GameMetrics::SLALOM_FLAGS_PASSED_KEY,
                            GameMetrics::RAMPS_KEY, GameMetrics::SPINS_KEY, GameMetrics::LOG_HOP_KEY,
                            GameMetrics::SCORE_KEY})
        m.SetValue<int>(c, key, base++);
    m.SetValue<float>(c, GameMetrics::DIST_KEY, base + 0.5f);
    m.SetValue<float>(c, GameMetrics::TOTAL_AIR_TIME, base + 0.25f);
    m.SetValue<float>(c, GameMetrics::LONGEST_JUMP_KEY, static_cast<float>(base));
}

} // namespace

TEST(GameMetricsValues, BothContainersStartWithTheDefaults) {
    // Both constructor arguments may be null: counters, resets and table loading work without
    // them.
    GameMetrics m(nullptr, nullptr);
    for (C c : {C::MAIN, C::WAYPOINT}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_EQ(m.GetValue<int>(c, GameMetrics::AVATAR_LIVES), 50000000);
        EXPECT_EQ(m.GetValue<int>(c, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), 1);
        EXPECT_EQ(m.GetValue<int>(c, GameMetrics::PLAYER_COINBANK), 0);
        EXPECT_EQ(m.GetValue<float>(c, GameMetrics::DIST_KEY), 0.0f);
        // The count pins the number of default entries, so a new default key has to be reflected
        // here.
        EXPECT_EQ(m.Container(c).Count(), 19u);
    }
}

TEST(GameMetricsValues, AbsentKeysAndInvalidContainers) {
    GameMetrics m(nullptr, nullptr);
    // Reading an absent key gives the zero of the requested type and is no error.
    EXPECT_EQ(m.GetValue<int>(C::MAIN, "NoSuchKey"), 0);
    EXPECT_EQ(m.GetValue<bool>(C::MAIN, "NoSuchKey"), false);
    m.AddInt(C::WAYPOINT, "Fresh", 3); // adding to an absent key creates it
    EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, "Fresh"), 3);
    m.SetValue<bool>(C::MAIN, "Flag", true);
    EXPECT_TRUE(m.GetValue<bool>(C::MAIN, "Flag"));

    // MAX and -1 lie just outside the two real containers, one at either end. Writes, adds and
    // resets on them are ignored, and reads give 0. MAIN's score is read afterwards to show that
    // the 5 did not land in a neighbouring container.
    m.SetValue<int>(C::MAX, GameMetrics::SCORE_KEY, 5);
    m.AddInt(static_cast<C>(-1), GameMetrics::SCORE_KEY, 5);
    m.ResetMetrics(C::MAX, true);
    EXPECT_EQ(m.GetValue<int>(C::MAX, GameMetrics::AVATAR_LIVES), 0);
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::SCORE_KEY), 0);
    EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, GameMetrics::AVATAR_LIVES), 50000000); // the ignored reset touched nothing
}

TEST(GameMetricsValues, ArithmeticStaysExact) {
    GameMetrics m(nullptr, nullptr);
    // Between 2^25 and 2^26 neighbouring floats are 4 apart, so the default of 50000000 less one
    // life can be held exactly only in integer arithmetic.
    m.SubInt(C::MAIN, GameMetrics::AVATAR_LIVES, 1); // a float would round 49999999 back up
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::AVATAR_LIVES), 49999999);
    m.SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 2147483000);
    // The sum would be 2147484000, which is 353 above INT32_MAX. The add stops at the limit
    // instead of wrapping to a negative bank.
    m.AddInt(C::MAIN, GameMetrics::PLAYER_COINBANK, 1000);
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), INT32_MAX);
    m.AddFloat(C::WAYPOINT, GameMetrics::DIST_KEY, 1.5f);
    m.AddFloat(C::WAYPOINT, GameMetrics::DIST_KEY, 2.25f);
    EXPECT_FLOAT_EQ(m.GetValue<float>(C::WAYPOINT, GameMetrics::DIST_KEY), 3.75f);
}

TEST(GameMetricsValues, LongJumpKeepsTheLarger) {
    GameMetrics m(nullptr, nullptr);
    m.SetLongJump(C::WAYPOINT, 12.0f);
    // The shorter jump comes second, so a plain overwrite would leave 8 and fail.
    m.SetLongJump(C::WAYPOINT, 8.0f);
    EXPECT_EQ(m.GetValue<float>(C::WAYPOINT, GameMetrics::LONGEST_JUMP_KEY), 12.0f);
}

TEST(GameMetricsResets, ProtectedKeysPerFlag) {
    // bSessionsKept stands for the whole group of session, rating and ad counters, which a run
    // reset spares and a full reset clears together. mainLives is the expected value after 42 was
    // stored.
    struct Case { const char* name; bool bResetAll; bool bSessionsKept; int mainLives; };
    const Case cases[] = {
        {"run reset keeps sessions, rating, ad counters and lives", false, true, 42},
        {"full reset keeps only the bank and the slots", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameMetrics m(nullptr, nullptr);
        // The values differ from the defaults (900 against 0, 3 against 1), so a key that was
        // reset and given its default again is told apart from one that was kept.
        m.SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 900);
        m.SetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS, 3);
        m.SetValue<int>(C::MAIN, GameMetrics::AVATAR_LIVES, 42);
        // A key outside the default set is not protected, so both kinds of reset clear it.
        m.SetValue<bool>(C::MAIN, "Flag", true);
        for (const char* key : {GameMetrics::TOTAL_SESSIONS_PLAYED, GameMetrics::TOTAL_SESSIONS_WON,
                                GameMetrics::RATE_SESSIONS_WON, GameMetrics::PLAY_VIDEO_AD_COUNT,
                                GameMetrics::PLAY_CROSSPROMO_AD_COUNT, GameMetrics::GAME_RATED})
            m.SetValue<int>(C::MAIN, key, 2);
        SetRunCounters(m, C::MAIN, 5);
        m.ResetMetrics(C::MAIN, c.bResetAll);
        EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 900);
        EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), 3);
        EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::AVATAR_LIVES), c.mainLives);
        EXPECT_FALSE(m.GetValue<bool>(C::MAIN, "Flag"));
        for (const char* key : {GameMetrics::TOTAL_SESSIONS_PLAYED, GameMetrics::TOTAL_SESSIONS_WON,
                                GameMetrics::RATE_SESSIONS_WON, GameMetrics::PLAY_VIDEO_AD_COUNT,
                                GameMetrics::PLAY_CROSSPROMO_AD_COUNT, GameMetrics::GAME_RATED}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(m.GetValue<int>(C::MAIN, key), c.bSessionsKept ? 2 : 0);
        }
        EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::SCORE_KEY), 0);
        EXPECT_EQ(m.GetValue<float>(C::MAIN, GameMetrics::DIST_KEY), 0.0f);
        // Only MAIN was reset, yet the waypoint's lives drop from their default of 50000000 to 0.
        EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, GameMetrics::AVATAR_LIVES), 0); // after any reset
    }
}

TEST(GameMetricsResets, WaypointFullResetKeepsBankAndSlotsAndNoLives) {
    GameMetrics m(nullptr, nullptr);
    m.SetValue<int>(C::WAYPOINT, GameMetrics::PLAYER_COINBANK, 70);
    m.SetValue<int>(C::WAYPOINT, GameMetrics::TOTAL_SESSIONS_PLAYED, 4);
    m.ResetMetrics(C::WAYPOINT, true);
    EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, GameMetrics::PLAYER_COINBANK), 70);
    // The slot count was not set here, so the kept value is the default of 1.
    EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), 1);
    EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, GameMetrics::TOTAL_SESSIONS_PLAYED), 0);
    // Unlike the bank and the slots, the default lives do not survive, and the reset does not put
    // them back.
    EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, GameMetrics::AVATAR_LIVES), 0);
}

TEST(GameMetricsResets, AddMetricsAddsRunCountersAndKeepsTheLongerJump) {
    GameMetrics m(nullptr, nullptr);
    SetRunCounters(m, C::MAIN, 10);  // ints 10..16, floats 17.5, 17.25, jump 17
    SetRunCounters(m, C::WAYPOINT, 1); // ints 1..7, floats 8.5, 8.25, jump 8
    m.SetValue<int>(C::WAYPOINT, GameMetrics::PLAYER_COINBANK, 99);
    // The first argument is the target and the second the source. Counters are summed, but the
    // longest jump takes the larger of the two, so 17 and 8 give 17 and not 25.
    m.AddMetrics(C::MAIN, C::WAYPOINT);
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::COINS_KEY), 11);
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::SCORE_KEY), 16 + 7);
    // 17.5 + 8.5 for the distance; the air time below is 17.25 + 8.25.
    EXPECT_FLOAT_EQ(m.GetValue<float>(C::MAIN, GameMetrics::DIST_KEY), 26.0f);
    EXPECT_FLOAT_EQ(m.GetValue<float>(C::MAIN, GameMetrics::TOTAL_AIR_TIME), 25.5f);
    EXPECT_EQ(m.GetValue<float>(C::MAIN, GameMetrics::LONGEST_JUMP_KEY), 17.0f);
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 0); // not a run counter
}

TEST(GameMetricsResets, CopyMetricsKeepsPersistentCountersAndCopiesTheRun) {
    GameMetrics m(nullptr, nullptr);
    m.SetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK, 250);
    m.SetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_PLAYED, 8);
    m.SetValue<int>(C::MAIN, GameMetrics::AVATAR_LIVES, 3);
    // MAIN starts from 50 and the waypoint from 1, so a run counter that was not copied would show
    // up as different.
    SetRunCounters(m, C::MAIN, 50);
    SetRunCounters(m, C::WAYPOINT, 1);
    // The target comes first here too. Run counters are overwritten, not added, while the bank,
    // the sessions and the lives of the target stay.
    m.CopyMetrics(C::MAIN, C::WAYPOINT);
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::PLAYER_COINBANK), 250);
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_PLAYED), 8);
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::AVATAR_LIVES), 3);
    // The loops split by type because the first seven counters are stored as ints and the last
    // three as floats.
    for (const char* key : {GameMetrics::COINS_KEY, GameMetrics::BIG_COINS_KEY, GameMetrics::SLALOM_FLAGS_PASSED_KEY,
                            GameMetrics::RAMPS_KEY, GameMetrics::SPINS_KEY, GameMetrics::LOG_HOP_KEY,
                            GameMetrics::SCORE_KEY}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(m.GetValue<int>(C::MAIN, key), m.GetValue<int>(C::WAYPOINT, key));
    }
    for (const char* key : {GameMetrics::DIST_KEY, GameMetrics::TOTAL_AIR_TIME, GameMetrics::LONGEST_JUMP_KEY}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(m.GetValue<float>(C::MAIN, key), m.GetValue<float>(C::WAYPOINT, key));
    }
}

TEST(GameMetricsResets, NewLevelClearsScoreInBoth) {
    GameMetrics m(nullptr, nullptr);
    m.SetValue<int>(C::MAIN, GameMetrics::SCORE_KEY, 5);
    m.SetValue<int>(C::WAYPOINT, GameMetrics::SCORE_KEY, 6);
    m.SetValue<int>(C::WAYPOINT, GameMetrics::COINS_KEY, 7);
    m.ResetForNewLevel();
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::SCORE_KEY), 0);
    EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, GameMetrics::SCORE_KEY), 0);
    // Only the score is cleared; other run counters such as the coins carry over into the new
    // level.
    EXPECT_EQ(m.GetValue<int>(C::WAYPOINT, GameMetrics::COINS_KEY), 7);
}

TEST(GameMetricsLives, EndlessLevelsStartWithOneLife) {
    GameMetrics m(nullptr, nullptr);
    bool bEndless = false;
    // The query captures bEndless by reference and is asked again on later resets, so flipping the
    // local switches the level type without setting the query anew.
    m.SetEndlessLevelQuery([&bEndless] { return bEndless; });
    m.SetValue<int>(C::MAIN, GameMetrics::AVATAR_LIVES, 0);
    m.ResetLives();
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::AVATAR_LIVES), 50000000);
    bEndless = true;
    m.ResetLives();
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::AVATAR_LIVES), 1);
    // GetInitLives follows the same query, so it agrees with what ResetLives has just stored.
    EXPECT_EQ(m.GetInitLives(), 1);
}

TEST(GameMetricsSpinners, SlotsStayBetweenOneAndThree) {
    struct Case { const char* name; int start; int add; int expected; };
    // The sums are held within 1 to 3: 1 + 5 = 6 becomes 3, and 2 - 3 = -1 becomes 1. The other
    // two cases stay in range, the last of them on the upper limit.
    const Case cases[] = {{"+5 from 1", 1, 5, 3}, {"-3 from 2", 2, -3, 1}, {"+1 from 1", 1, 1, 2}, {"+0 from 3", 3, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameMetrics m(nullptr, nullptr);
        m.SetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS, c.start);
        m.AddSpinnerBlock(c.add);
        EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), c.expected);
        // A reset goes back to one slot, the default, and not to the count the case started with.
        m.ResetSpinnerBlocks();
        EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::UNLOCKED_NUM_BOOST_SPINNERS), 1);
    }
}

TEST(GameMetricsAdverts, CrossPromoAfterThreeAndCountersReset) {
    GameMetrics m(nullptr, nullptr);
    // Fresh metrics without game-init values do not ask for an advert.
    EXPECT_FALSE(m.ShouldViewAd());
    m.SetValue<int>(C::MAIN, GameMetrics::PLAY_CROSSPROMO_AD_COUNT, 2);
    EXPECT_FALSE(m.ShouldViewCrossPromo());
    // The limit is inclusive: a count of 2 is too few and 3 is enough.
    m.SetValue<int>(C::MAIN, GameMetrics::PLAY_CROSSPROMO_AD_COUNT, 3);
    EXPECT_TRUE(m.ShouldViewCrossPromo());
    m.ResetCrossPromoAdCounter();
    EXPECT_FALSE(m.ShouldViewCrossPromo());
    // The video counter is separate from the cross-promo one and has its own reset.
    m.SetValue<int>(C::MAIN, GameMetrics::PLAY_VIDEO_AD_COUNT, 6);
    m.ResetAdCounter();
    EXPECT_EQ(m.GetValue<int>(C::MAIN, GameMetrics::PLAY_VIDEO_AD_COUNT), 0);
}

TEST(GameMetricsStartDistance, RisesAfterTheGivenNumberOfRuns) {
    Frostrun::GameInit init;
    // Game-init values come as a list of key and value pairs. With these two, the start distance
    // becomes 500 once more than 10 sessions have been played.
    Engine::Json values = Engine::Json::array({Engine::Json{{"key", "IncreaseDiffNumSessions"}, {"value", 10}},
                                               Engine::Json{{"key", "DifficultyStartDist"}, {"value", 500}}});
    init.LoadGameInit(&values);
    // A null init and one with nothing loaded both give 0, even after 50 sessions. The metrics get
    // a pointer, so both GameInit objects are declared outside the loop and outlive them.
    struct Case { const char* name; const Frostrun::GameInit* init; int sessions; float expected; };
    Frostrun::GameInit empty;
    const Case cases[] = {
        {"ten runs", &init, 10, 0.0f},
        {"eleven runs", &init, 11, 500.0f},
        {"no values", &empty, 50, 0.0f},
        {"no game-init at all", nullptr, 50, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameMetrics m(nullptr, c.init);
        m.SetValue<int>(C::MAIN, GameMetrics::TOTAL_SESSIONS_PLAYED, c.sessions);
        // The comparison is strict: 10 sessions still start at 0, and the eleventh moves the start
        // to 500.
        EXPECT_EQ(m.GetStartDistance(), c.expected);
    }
}

TEST(GameMetricsTables, LoadersReplaceTheOwnedTables) {
    GameMetrics m(nullptr, nullptr);
    // One entry per table is enough, since the point is that a loader fills the table and a later
    // load replaces it.
    Engine::Json tricks = Engine::Json::array({Engine::Json{{"d0", "LEFT"}, {"name", "A"}, {"score", 10}}});
    Engine::Json ladders = Engine::Json::array({Engine::Json{{"ladderenum", "ladder_spin"}, {"a", 100}}});
    Engine::Json pickups = Engine::Json::array({Engine::Json{{"pickupitem", "Life"}, {"chance", 1.0f}}});
    Engine::Json boosts = Engine::Json::array({Engine::Json{{"name", "Magnet"}, {"weight", 1}}});
    m.LoadTrickDatabase(&tricks);
    m.LoadPointScale(&ladders);
    m.LoadPickupTable(&pickups);
    m.LoadBoostTable(&boosts);
    EXPECT_EQ(m.TrickList().TrickList().size(), 1u);
    // Index 0 is the "a" value of the ladder.
    EXPECT_EQ(m.PointLadders().GetPointScaleValue(Frostrun::ScoreLadder::LADDER_SPIN, 0), 100);
    EXPECT_EQ(m.Pickups().Items().size(), 1u);
    EXPECT_TRUE(m.Boosts().GetItemByName("Magnet"));
    // The capture begins after the good loads, so the count at the end covers just the four null
    // ones.
    Engine::LogCapture capture;
    // A null document empties the table instead of keeping the old contents, and logs one error
    // per loader, hence 4 in all.
    m.LoadTrickDatabase(nullptr);
    m.LoadPointScale(nullptr);
    m.LoadPickupTable(nullptr);
    m.LoadBoostTable(nullptr);
    EXPECT_TRUE(m.TrickList().TrickList().empty());
    EXPECT_EQ(m.PointLadders().GetPointScaleLength(Frostrun::ScoreLadder::LADDER_SPIN), 0);
    EXPECT_TRUE(m.Pickups().Items().empty());
    EXPECT_TRUE(m.Boosts().SpinnerBoosts().empty());
    EXPECT_EQ(capture.CountContaining("recieved invalid JSON object"), 4);
}

// The run's status effects stepped at the physics step: value queries, timers,
// the shield's god mode and its break, the magnet's hold on its coins, and the
// boosts a run starts with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Json.h"
#include "progression/BoostTable.h"
#include "progression/SpinnerBoosts.h"
#include "rider/CoinMagnetEffect.h"
#include "rider/StatusEffectHooks.h"
#include "rider/StatusEffectTracker.h"

namespace {

using Frostrun::BoostItem;
using Frostrun::CoinMagnetEffect;
using Frostrun::ShieldEffect;
using Frostrun::SpinnerBoosts;
using Frostrun::StatusEffectTracker;
using Frostrun::StatusEffectType;
using Frostrun::ValueContainer;
using Type = BoostItem::ItemType;

constexpr float STEP = 0.02f; // the physics step

// The run's side as the tracker sees it: god mode and the game-over flag.
class RecordingEffectHooks : public Frostrun::StatusEffectHooks {
public:
    void EnableGodMode(bool bOn) override {
        bGodMode = bOn;
        godModeCalls.push_back(bOn);
    }
    bool IsGameOver() const override { return bGameOver; }
    Engine::GameObject* PlayerObject() const override { return nullptr; }
    Engine::GameObject* RunObject() const override { return nullptr; }
    Frostrun::TrackRunHooks* Course() const override { return nullptr; }

    bool bGodMode = false;
    bool bGameOver = false;
    std::vector<bool> godModeCalls;
};

class Tracker : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject* go = scene.CreateGameObject("GameWorld");
        tracker = go->AddComponent<StatusEffectTracker>();
        tracker->SetHooks(&hooks);
        tracker->SetEventSink([this](StatusEffectTracker::Event e, StatusEffectType t) { events.push_back({e, t}); });
    }
    // Physics steps for that many seconds of game time.
    void Ride(float seconds) {
        const int steps = static_cast<int>(seconds / STEP + 0.5f);
        for (int i = 0; i < steps; ++i) tracker->FixedUpdate();
    }
    struct Reported {
        StatusEffectTracker::Event event;
        StatusEffectType type;
    };

    Engine::Scene scene;
    RecordingEffectHooks hooks;
    StatusEffectTracker* tracker = nullptr;
    std::vector<Reported> events;
};

BoostItem Boost(const char* name, Type type, int value, bool bUseOnce = false) {
    return BoostItem(name, "", 0, "", type, StatusEffectType::NONE, Frostrun::PickupType::PICKUP_NONE, value, 1.0f, bUseOnce,
                     false);
}

} // namespace

TEST_F(Tracker, AbsentEffectsLeaveScoresAlone) {
    struct Case {
        const char* name;
        StatusEffectType type;
        int expected;
    } cases[] = {
        {"coin multiplier", StatusEffectType::COINMULTIPLY, 1},
        {"trick multiplier", StatusEffectType::TRICKMULTIPLY, 1},
        {"slalom multiplier", StatusEffectType::SLALOMMULTIPLY, 1},
        {"coin bonus", StatusEffectType::COINADD, 0},
        {"trick bonus", StatusEffectType::TRICKADD, 0},
        {"slalom bonus", StatusEffectType::SLALOMADD, 0},
        {"shield", StatusEffectType::SHIELD, 0},
        {"magnet", StatusEffectType::COINMAGNET, 0},
        {"none", StatusEffectType::NONE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tracker->GetStatusEffectValue(c.type), c.expected);
        EXPECT_FALSE(tracker->IsActive(c.type));
    }
}

TEST_F(Tracker, ValuesAreReadAndASecondOfAKindRestartsTheFirst) {
    tracker->AddStatusEffect(std::make_unique<ValueContainer>(StatusEffectType::TRICKMULTIPLY, 4.0f, 3));
    tracker->AddStatusEffect(std::make_unique<ValueContainer>(StatusEffectType::COINADD, -1.0f, 2));
    EXPECT_EQ(tracker->GetStatusEffectValue(StatusEffectType::TRICKMULTIPLY), 3);
    EXPECT_EQ(tracker->GetStatusEffectValue(StatusEffectType::COINADD), 2);
    EXPECT_EQ(tracker->GetStatusEffectValue(StatusEffectType::COINMULTIPLY), 1);
    Ride(3.0f);
    // The second of a kind is dropped: the value stays, the timer starts over.
    tracker->AddStatusEffect(std::make_unique<ValueContainer>(StatusEffectType::TRICKMULTIPLY, 9.0f, 7));
    ASSERT_EQ(tracker->Effects().size(), 2u);
    EXPECT_EQ(tracker->GetStatusEffectValue(StatusEffectType::TRICKMULTIPLY), 3);
    EXPECT_NEAR(tracker->GetStatusEffect(StatusEffectType::TRICKMULTIPLY)->TimeLeft(), 4.0f, 1e-4f);
    Ride(4.1f);
    EXPECT_FALSE(tracker->IsActive(StatusEffectType::TRICKMULTIPLY));
    EXPECT_EQ(tracker->GetStatusEffectValue(StatusEffectType::TRICKMULTIPLY), 1);
    EXPECT_TRUE(tracker->IsActive(StatusEffectType::COINADD)) << "a run-long bonus never runs out";
}

TEST_F(Tracker, ATimedEffectLastsItsGameTimeInPhysicsSteps) {
    tracker->StartTimedEffect(StatusEffectType::SHIELD, 5.0f);
    Ride(4.9f);
    EXPECT_TRUE(tracker->IsActive(StatusEffectType::SHIELD));
    EXPECT_NEAR(tracker->GetStatusEffect(StatusEffectType::SHIELD)->TimeLeft(), 0.1f, 1e-3f);
    Ride(0.2f);
    EXPECT_FALSE(tracker->IsActive(StatusEffectType::SHIELD));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, StatusEffectTracker::Event::Started);
    EXPECT_EQ(events[1].event, StatusEffectTracker::Event::Expired);
}

TEST_F(Tracker, ASecondPickupAddsItsTimeAndLeavesARunLongOneAlone) {
    tracker->StartTimedEffect(StatusEffectType::SHIELD, 5.0f);
    tracker->StartTimedEffect(StatusEffectType::SHIELD, 5.0f);
    EXPECT_NEAR(tracker->GetStatusEffect(StatusEffectType::SHIELD)->TimeLeft(), 10.0f, 1e-4f);
    tracker->StartTimedEffect(StatusEffectType::COINMAGNET, StatusEffectTracker::STATUSEFFECT_TIME_INFINITE);
    tracker->StartTimedEffect(StatusEffectType::COINMAGNET, 5.0f);
    const Frostrun::StatusEffect* magnet = tracker->GetStatusEffect(StatusEffectType::COINMAGNET);
    ASSERT_NE(magnet, nullptr);
    EXPECT_TRUE(magnet->IsTimeInfinite());
    Ride(60.0f);
    EXPECT_TRUE(tracker->IsActive(StatusEffectType::COINMAGNET));
    EXPECT_FALSE(tracker->IsActive(StatusEffectType::SHIELD));
}

TEST_F(Tracker, AShieldHoldsGodModeAndBreaksOnOneHit) {
    tracker->StartTimedEffect(StatusEffectType::SHIELD, 5.0f);
    EXPECT_TRUE(hooks.bGodMode);
    Ride(1.0f);
    EXPECT_TRUE(tracker->AbsorbHazardHit());
    EXPECT_FALSE(tracker->AbsorbHazardHit()) << "a broken shield takes no second hit";
    // The grace after the break keeps the rider safe from the rest of the obstacle.
    EXPECT_TRUE(hooks.bGodMode);
    Ride(ShieldEffect::BREAK_GRACE + 0.05f);
    EXPECT_FALSE(tracker->IsActive(StatusEffectType::SHIELD));
    EXPECT_FALSE(hooks.bGodMode);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].event, StatusEffectTracker::Event::ShieldBroken) << "a burst is no expiry";
    EXPECT_FALSE(tracker->AbsorbHazardHit()) << "no shield, nothing absorbed";
}

TEST_F(Tracker, TheGameOverEndsEveryEffectAtTheNextStep) {
    tracker->StartTimedEffect(StatusEffectType::SHIELD, 5.0f);
    tracker->AddStatusEffect(std::make_unique<ValueContainer>(StatusEffectType::COINMULTIPLY, -1.0f, 2));
    hooks.bGameOver = true;
    tracker->FixedUpdate();
    EXPECT_TRUE(tracker->Effects().empty());
    EXPECT_FALSE(hooks.bGodMode);
}

TEST_F(Tracker, LeavingTheRunEndsShieldsAndGodMode) {
    tracker->StartTimedEffect(StatusEffectType::SHIELD, 5.0f);
    tracker->StartTimedEffect(StatusEffectType::COINMAGNET, 5.0f);
    tracker->RemoveAllStatuses();
    EXPECT_TRUE(tracker->Effects().empty());
    EXPECT_FALSE(hooks.bGodMode);
    EXPECT_EQ(hooks.godModeCalls, (std::vector<bool>{true, false}));
}

TEST_F(Tracker, AMagnetEndsWhenItsTimeIsUpAndItHoldsNoCoin) {
    auto magnet = std::make_unique<CoinMagnetEffect>(2.0f);
    CoinMagnetEffect* m = magnet.get();
    tracker->AddStatusEffect(std::move(magnet));
    Ride(1.0f);
    EXPECT_EQ(m->PulledCoinCount(), 0);
    m->RemoveFromCoinList(12345); // a coin it never took: nothing to let go
    Ride(1.1f);
    EXPECT_FALSE(tracker->IsActive(StatusEffectType::COINMAGNET));
}

// The magnet that ended is reused for the next pickup: it must start like a new one,
// with the new pickup's time and nothing kept from the last.
TEST_F(Tracker, AMagnetPickedUpAgainAfterTheLastEndedStartsAfresh) {
    enum class End { TimeRanOut, RunOver, RunLeft };
    struct Case {
        const char* name;
        float firstSeconds;
        End end;
        float secondSeconds;
    };
    constexpr float RUN_LONG = StatusEffectTracker::STATUSEFFECT_TIME_INFINITE;
    const Case cases[] = {
        {"its time ran out", 2.0f, End::TimeRanOut, 3.0f},
        {"the run was over", 5.0f, End::RunOver, 3.0f},
        {"the run was left", 5.0f, End::RunLeft, 1.5f},
        {"a run-long one was left", RUN_LONG, End::RunLeft, 2.5f},
        {"a timed one before a run-long one", 2.0f, End::TimeRanOut, RUN_LONG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracker->RemoveAllStatuses();
        tracker->StartTimedEffect(StatusEffectType::COINMAGNET, c.firstSeconds);
        ASSERT_TRUE(tracker->IsActive(StatusEffectType::COINMAGNET));
        switch (c.end) {
        case End::TimeRanOut: Ride(c.firstSeconds + 0.1f); break;
        case End::RunOver:
            hooks.bGameOver = true;
            tracker->FixedUpdate();
            hooks.bGameOver = false;
            break;
        case End::RunLeft: tracker->RemoveAllStatuses(); break;
        }
        ASSERT_FALSE(tracker->IsActive(StatusEffectType::COINMAGNET));
        events.clear();
        tracker->StartTimedEffect(StatusEffectType::COINMAGNET, c.secondSeconds);
        const Frostrun::StatusEffect* magnet = tracker->GetStatusEffect(StatusEffectType::COINMAGNET);
        ASSERT_NE(magnet, nullptr);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].event, StatusEffectTracker::Event::Started);
        const bool bRunLong = c.secondSeconds <= 0.0f;
        EXPECT_EQ(magnet->IsTimeInfinite(), bRunLong);
        if (bRunLong) continue;
        EXPECT_FLOAT_EQ(magnet->Duration(), c.secondSeconds);
        EXPECT_FLOAT_EQ(magnet->TimeLeft(), c.secondSeconds);
        EXPECT_EQ(static_cast<const CoinMagnetEffect*>(magnet)->PulledCoinCount(), 0);
        Ride(c.secondSeconds - 0.1f);
        EXPECT_TRUE(tracker->IsActive(StatusEffectType::COINMAGNET)) << "it lasts the new pickup's time";
        Ride(0.2f);
        EXPECT_FALSE(tracker->IsActive(StatusEffectType::COINMAGNET));
    }
}

TEST(SpinnerBoostsApply, EachKindBecomesItsRunLongEffect) {
    struct Case {
        const char* name;
        Type boost;
        StatusEffectType effect;
        int value;
    } cases[] = {
        {"coin multiplier", Type::SLOT_ITEM_MULTIPLIER_COIN, StatusEffectType::COINMULTIPLY, 3},
        {"trick multiplier", Type::SLOT_ITEM_MULTIPLIER_TRICK, StatusEffectType::TRICKMULTIPLY, 2},
        {"slalom multiplier", Type::SLOT_ITEM_MULTIPLIER_SLALOM, StatusEffectType::SLALOMMULTIPLY, 2},
        {"coin bonus", Type::SLOT_ITEM_ADD_COIN, StatusEffectType::COINADD, 1},
        {"trick bonus", Type::SLOT_ITEM_ADD_TRICK, StatusEffectType::TRICKADD, 100},
        {"slalom bonus", Type::SLOT_ITEM_ADD_SLALOM, StatusEffectType::SLALOMADD, 50},
        {"magnet", Type::SLOT_ITEM_EFFECT_COINMAGNET, StatusEffectType::COINMAGNET, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Scene scene;
        StatusEffectTracker* tracker = scene.CreateGameObject("GameWorld")->AddComponent<StatusEffectTracker>();
        SpinnerBoosts boosts;
        boosts.AddBoost(Boost(c.name, c.boost, c.value));
        int lives = 0;
        boosts.ApplyBoosts(*tracker, [&lives](int n) { lives += n; });
        const Frostrun::StatusEffect* e = tracker->GetStatusEffect(c.effect);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->IsTimeInfinite());
        EXPECT_EQ(e->Value(), c.value);
        EXPECT_EQ(tracker->Effects().size(), 1u);
        EXPECT_EQ(lives, 0);
    }
}

TEST(SpinnerBoostsApply, TwoWinsOfAKindAddUpAndTimeBoostsMakeNoEffect) {
    Engine::Scene scene;
    StatusEffectTracker* tracker = scene.CreateGameObject("GameWorld")->AddComponent<StatusEffectTracker>();
    SpinnerBoosts boosts;
    boosts.AddBoost(Boost("x2", Type::SLOT_ITEM_MULTIPLIER_COIN, 2));
    boosts.AddBoost(Boost("x2", Type::SLOT_ITEM_MULTIPLIER_COIN, 2));
    boosts.AddBoost(Boost("magnet time", Type::SLOT_ITEM_EXTEND_TIME_MAGNET, 5));
    boosts.AddBoost(Boost("shield time", Type::SLOT_ITEM_EXTEND_TIME_SHIELD, 5));
    ASSERT_EQ(boosts.Items().size(), 3u);
    boosts.ApplyBoosts(*tracker, {});
    EXPECT_EQ(tracker->GetStatusEffectValue(StatusEffectType::COINMULTIPLY), 4);
    EXPECT_EQ(tracker->Effects().size(), 1u);
}

TEST(SpinnerBoostsApply, AnExtraLifeIsAddedOncePerSetNeverAgainAtAContinue) {
    for (bool bUseOnce : {true, false}) {
        SCOPED_TRACE(bUseOnce ? "once-only" : "not once-only");
        Engine::Scene scene;
        StatusEffectTracker* tracker = scene.CreateGameObject("GameWorld")->AddComponent<StatusEffectTracker>();
        SpinnerBoosts boosts;
        boosts.AddBoost(Boost("life", Type::SLOT_ITEM_PICKUP_EXTRALLIFE, 2, bUseOnce));
        boosts.AddBoost(Boost("x3", Type::SLOT_ITEM_MULTIPLIER_COIN, 3));
        int lives = 0;
        auto addLives = [&lives](int n) { lives += n; };
        boosts.ApplyBoosts(*tracker, addLives);
        EXPECT_EQ(lives, 2);
        // A continue clears the effects and applies the set again.
        tracker->RemoveAllStatuses();
        boosts.ApplyBoosts(*tracker, addLives);
        EXPECT_EQ(lives, 2);
        EXPECT_EQ(tracker->GetStatusEffectValue(StatusEffectType::COINMULTIPLY), 3) << "the multiplier comes back";
    }
}

TEST(SpinnerBoostsApply, CharacterBoostsAreFoundByNameAndUnknownNamesWarn) {
    Engine::Json json = Engine::Json::array(
        {Engine::Json{{"name", "boost_coin_multiplier_2"}, {"boosttype", "SLOT_ITEM_MULTIPLIER_COIN"}, {"value", 2}, {"weight", 1}},
         Engine::Json{{"name", "boost_trick_add_100"}, {"boosttype", "SLOT_ITEM_ADD_TRICK"}, {"value", 100}, {"weight", 1}}});
    Frostrun::BoostTable table;
    table.LoadBoostData(&json);
    Engine::LogCapture log;
    SpinnerBoosts boosts;
    boosts.AddBoostsByName({"boost_coin_multiplier_2", "", "boost_missing", "boost_trick_add_100"}, table);
    ASSERT_EQ(boosts.Items().size(), 2u);
    EXPECT_EQ(boosts.Items()[0].mType, Type::SLOT_ITEM_MULTIPLIER_COIN);
    EXPECT_EQ(boosts.Items()[1].mValue, 100);
    EXPECT_TRUE(log.HasExact(Engine::LogLevel::Warning, "Boost: boost_missing doesn't exist! Did not add boost."));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

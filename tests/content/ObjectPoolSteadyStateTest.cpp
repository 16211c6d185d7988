// Taking copies from the pool and returning them, once every list has held its
// copies, allocates nothing; and a random mix of lending and returning keeps
// every copy either idle (inactive, under the container, listed once) or in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "FuzzBudget.h"
#include "content/AssetLoader.h"
#include "content/ContentTestKit.h"
#include "content/ObjectPool.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using Engine::GameObject;
using Frostrun::AssetLoader;
using Frostrun::ObjectPool;

namespace {
// The same names stand in the SetUp manifest, so each of these keys has a list from the start, and
// the tests can look one up without lending first.
constexpr std::array<const char*, 3> TEMPLATES = {"_test/PoolCoin", "_test/PoolChunk", "_test/PoolPlain"};
// Has to match the "initialnum" values in the manifest. One round lends 3 * 6 = 18 copies, which
// empties every list without asking for a seventh copy of a template.
constexpr int PREMADE = 6;
} // namespace

// The pool keeps working against the loader and the scene, so the member order matters: pool is
// declared after loader and goes first, and the runtime in the base class outlives both.
class PoolSteadyState : public ContentTest::PoolSceneTest {
protected:
    void SetUp() override {
        PoolSceneTest::SetUp();
        pool = std::make_unique<ObjectPool>(GetScene(), &loader);
        // Loader and pool refer to each other. This link must be in place before LoadFromJSON,
        // because loading the manifest is what fills the pool's lists.
        loader.SetObjectPool(pool.get());
        Engine::Json manifest = ContentTest::ParseJson(R"([
            {"assetname": "_test/PoolCoin", "initialnum": 6, "zdepth": 2},
            {"assetname": "_test/PoolChunk", "initialnum": 6},
            {"assetname": "_test/PoolPlain", "initialnum": 6}
        ])");
        loader.LoadFromJSON(&manifest);
        for (int i = 0; i < 4; ++i) pieces[i] = GetScene().CreateGameObject("Piece", GetScene().CreateGameObject("Track"));
    }

    AssetLoader loader;
    std::unique_ptr<ObjectPool> pool;
    std::array<GameObject*, 4> pieces{}; // the parents copies are lent to
};

TEST_F(PoolSteadyState, LendingAndReturningAllocatesNothing) {
    std::vector<GameObject*> lent;
    lent.reserve(TEMPLATES.size() * PREMADE);
    // Deals six copies of a template over four pieces, shifted by the round. In round 1 the
    // indices are 1, 2, 3, 0, 1, 2, so pieces 1 and 2 get two copies and the others one. The
    // pattern repeats after four rounds, which is why four warm-up rounds cover every way of
    // dealing.
    auto lend = [&](int round) {
        for (const char* name : TEMPLATES)
            for (int i = 0; i < PREMADE; ++i) lent.push_back(pool->GetGameObject(name, pieces[(round + i) % 4]));
    };
    auto giveBack = [&](int round) {
        for (GameObject* go : lent) {
            // A run hides collected pickups; the pool shows them again.
            if (GameObject* coin = go->FindChild("CoinA")) coin->SetActive(false);
            // Moves the copy off the origin, so that Recycle has a position to clear in every
            // round but round 0, where only the depth differs.
            go->GetTransform().SetLocalPosition({1.0f * round, 0, 2});
            pool->Recycle(go);
        }
        // clear() keeps the capacity reserved for 18 pointers. A vector that had to grow again
        // would show up in the allocation count.
        lent.clear();
    };
    // The first rounds, with a frame while the copies are out, start every
    // copy's components and size the pieces' child lists for every way the
    // copies are dealt; that may allocate.
    for (int round = 0; round < 4; ++round) {
        lend(round);
        Step();
        giveBack(round);
        Step();
    }

    // Read only after the warm-up. No frame runs between the two readings, so the difference
    // covers just 50 rounds of 18 lends and 18 returns.
    std::uint64_t before = Engine::AllocationCounter::Count();
    for (int round = 1; round <= 50; ++round) {
        lend(round);
        giveBack(round);
    }
    std::uint64_t allocations = Engine::AllocationCounter::Count() - before;

    EXPECT_EQ(allocations, 0u);
    // Copies made on demand would mean a list ran dry, and the zero above would then say nothing
    // about plain reuse.
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 0);
    for (const char* name : TEMPLATES) EXPECT_EQ(pool->GetNumObjectsInPool(name), PREMADE) << name;
}

TEST_F(PoolSteadyState, LendingAndReturningAcrossFramesAllocatesNothing) {
    std::vector<GameObject*> lent;
    lent.reserve(PREMADE);
    // Has all six copies out at once and runs a frame while they are, so first-time work for each
    // copy is over before counting starts.
    for (int warm = 0; warm < 2; ++warm) {
        for (int i = 0; i < PREMADE; ++i) lent.push_back(pool->GetGameObject("_test/PoolChunk", pieces[i % 4]));
        Step();
        for (GameObject* go : lent) pool->Recycle(go);
        lent.clear();
        Step();
    }
    // Unlike the test above, the counted stretch includes Step(), so a frame that allocates fails
    // this test as well.
    std::uint64_t before = Engine::AllocationCounter::Count();
    // Idle copies are lent oldest first, so the six take turns: in 60 frames each goes out ten
    // times, under changing pieces.
    for (int frame = 0; frame < 60; ++frame) {
        // One piece recycled and one laid per frame, as the treadmill does.
        GameObject* go = pool->GetGameObject("_test/PoolChunk", pieces[frame % 4]);
        Step();
        pool->Recycle(go);
    }
    EXPECT_EQ(Engine::AllocationCounter::Count() - before, 0u);
}

TEST_F(PoolSteadyState, RandomLendingAndReturningKeepsEveryCopyIdleOrInUse) {
    // The fixed seed makes a failing sequence repeatable.
    std::mt19937 rng(1234);
    std::vector<GameObject*> inUse;
    FrostrunTest::FuzzBudget budget(3000);
    Engine::LogCapture capture;
    while (budget.Next()) {
        // Values 0 to 4 lend and 5 to 9 return, with three special cases: 0 lends without a
        // parent, 8 also runs a frame, and 9 hides the copy before returning it. With nothing in
        // use every value lends, which also keeps size() - 1 below from wrapping round.
        int op = std::uniform_int_distribution<int>(0, 9)(rng);
        if (op < 5 || inUse.empty()) {
            const char* name = TEMPLATES[std::uniform_int_distribution<std::size_t>(0, TEMPLATES.size() - 1)(rng)];
            GameObject* parent = op == 0 ? nullptr : pieces[std::uniform_int_distribution<int>(0, 3)(rng)];
            GameObject* go = pool->GetGameObject(name, parent);
            ASSERT_NE(go, nullptr);
            ASSERT_TRUE(go->ActiveInHierarchy());
            ASSERT_EQ(std::count(inUse.begin(), inUse.end(), go), 0) << "lent twice";
            inUse.push_back(go);
        } else {
            std::size_t pick = std::uniform_int_distribution<std::size_t>(0, inUse.size() - 1)(rng);
            GameObject* go = inUse[pick];
            if (op == 9) go->SetActive(false); // returned already hidden
            pool->Recycle(go);
            inUse.erase(inUse.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        if (op == 8) Step();
    }
    int idleTotal = 0;
    for (const char* name : TEMPLATES) {
        const ObjectPool::IdleList* list = pool->GetObjectList(name);
        ASSERT_NE(list, nullptr);
        for (Engine::GameObjectId id : *list) {
            GameObject* go = GetScene().Resolve(id);
            ASSERT_NE(go, nullptr);
            EXPECT_FALSE(go->ActiveSelf());
            EXPECT_EQ(go->Parent(), pool->PoolContainer());
            EXPECT_EQ(std::count(list->begin(), list->end(), id), 1);
            EXPECT_EQ(std::count(inUse.begin(), inUse.end(), go), 0);
        }
        idleTotal += static_cast<int>(list->size());
    }
    for (GameObject* go : inUse) EXPECT_TRUE(go->ActiveSelf());
    // No copy may be lost or counted twice. With 18 pre-made and 2 made on demand, for example, 15
    // idle copies require exactly 5 in use.
    EXPECT_EQ(idleTotal + static_cast<int>(inUse.size()),
              static_cast<int>(TEMPLATES.size()) * PREMADE + pool->CopiesMadeOnDemand());
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

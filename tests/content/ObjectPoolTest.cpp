// The object pool: pre-made copies, lending and taking back, the idle lists
// per template key, the container, terrain snapping, destruction and the
// logged errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/AssetLoader.h"
#include "content/ContentTestKit.h"
#include "content/ObjectPool.h"
#include "content/RaycastAdjustPosition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "toolbox/GameUtils.h"

using ContentTest::PoolResetProbe;
using Engine::GameObject;
using Engine::LogLevel;
using Frostrun::AssetInfo;
using Frostrun::AssetLoader;
using Frostrun::ObjectPool;
using Frostrun::RaycastAdjustPosition;

namespace {
// The folder is part of these names, so the whole string, folder included, is the key of the list.
// The overload with a separate folder argument keys by the bare name instead.
constexpr const char* COIN = "_test/PoolCoin";
constexpr const char* CHUNK = "_test/PoolChunk";
constexpr const char* PLAIN = "_test/PoolPlain";

// Gives false both when the key has no list and when the list lacks the object. Lists hold ids,
// not pointers, hence the comparison by Id().
bool InList(const ObjectPool& pool, std::string_view name, const GameObject* go) {
    const ObjectPool::IdleList* list = pool.GetObjectList(name);
    return list && std::find(list->begin(), list->end(), go->Id()) != list->end();
}

// Compares exactly, without a tolerance: the pool is expected to assign the zero position and the
// identity rotation, not to arrive near them.
bool AtOriginUnrotated(const GameObject& go) {
    const Engine::Transform& t = go.GetTransform();
    return t.LocalPosition() == Engine::Vec3{} && t.LocalRotation().w == 1.0f && t.LocalRotation().x == 0.0f &&
           t.LocalRotation().y == 0.0f && t.LocalRotation().z == 0.0f;
}
} // namespace

// Pairs a loader and a pool as the steady-state fixture does, but loads no manifest, so each test
// starts with no lists and chooses its own catalogue. The pool is declared after the loader it
// points to and is therefore destroyed first.
class PoolTest : public ContentTest::PoolSceneTest {
protected:
    void SetUp() override {
        PoolSceneTest::SetUp();
        pool = std::make_unique<ObjectPool>(GetScene(), &loader);
        loader.SetObjectPool(pool.get());
        user = GetScene().CreateGameObject("Track");
    }
    // Works only once SetUp has given the loader its pool, since the entries' "initialnum" copies
    // are made during this call.
    void LoadManifest(std::string_view text) {
        Engine::Json doc = ContentTest::ParseJson(text);
        loader.LoadFromJSON(&doc);
    }
    // Asks the pool each time instead of keeping a pointer, because the pool replaces a container
    // that has been destroyed.
    GameObject* Container() { return pool->PoolContainer(); }

    AssetLoader loader;
    std::unique_ptr<ObjectPool> pool;
    GameObject* user = nullptr; // a parent copies are lent to
};

// ---- the container ----

TEST_F(PoolTest, AContainerIsMadeWhenTheSceneHasNoneAndReusedByTheNextPool) {
    // The scene held no object of this name before SetUp built the pool, so this one came from the
    // pool's constructor.
    GameObject* container = Container();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->Name(), "ObjectPool");
    EXPECT_EQ(container->Parent(), nullptr);
    // A second pool on the same scene has to find the existing object by its name. Two containers
    // would split the idle copies.
    ObjectPool next(GetScene(), &loader);
    EXPECT_EQ(next.PoolContainer(), container);
}

TEST_F(PoolTest, TheScenesObjectPoolIsFoundByNameAnywhere) {
    Engine::Scene& scene = GetScene();
    GameObject* app = scene.CreateGameObject("App");
    // Made before the valid candidate, so a search that took the first matching name without
    // looking at its active state would stop here.
    GameObject* hidden = scene.CreateGameObject("ObjectPool", app);
    hidden->SetActive(false);
    GameObject* nested = scene.CreateGameObject("ObjectPool", scene.CreateGameObject("Managers", app));
    // No frame follows, so the object is destroyed but not yet freed when the next pool searches.
    // Left alive, it would be an active candidate itself and the expected result would no longer
    // be certain.
    scene.Destroy(pool->PoolContainer()); // the one the fixture's pool made
    ObjectPool found(scene, &loader);
    EXPECT_EQ(found.PoolContainer(), nested) << "inactive and destroyed ones are passed over";
}

TEST_F(PoolTest, ALostContainerIsReplacedAndItsStaleCopiesAreSkipped) {
    LoadManifest(R"([{"assetname": "_test/PoolCoin", "initialnum": 2}])");
    GameObject* old = Container();
    GetScene().Destroy(old);
    Step(); // frees the container with its idle copies
    Engine::LogCapture capture;
    // The list still holds two ids that no longer resolve. Lending has to drop both, find nothing
    // idle and make a new copy, all without an error.
    GameObject* coin = pool->GetGameObject(COIN, user);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 1) << "both idle copies went with the old container";
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    // Returning a copy needs somewhere to park it, so by the end of this call a new container must
    // exist.
    pool->Recycle(coin);
    ASSERT_NE(Container(), nullptr);
    EXPECT_EQ(coin->Parent(), Container());
    // The count is 1 and not 3, which shows that the two stale ids really left the list.
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 1);
}

// ---- pre-made copies ----

TEST_F(PoolTest, CreatePoolListMakesIdleCopiesUnderTheContainer) {
    Engine::LogCapture capture;
    // A default AssetInfo carries no depth that calls for snapping, which is why the copies below
    // must lack the RaycastAdjustPosition component.
    AssetInfo info;
    pool->CreatePoolList(COIN, info, 3);
    EXPECT_EQ(capture.Lines().size(), 0u);
    const ObjectPool::IdleList* list = pool->GetObjectList(COIN);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(Container()->ChildCount(), 3);
    for (Engine::GameObjectId id : *list) {
        GameObject* copy = GetScene().Resolve(id);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Name(), "_test/PoolCoin(Clone)");
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->Parent(), Container());
        EXPECT_TRUE(AtOriginUnrotated(*copy)) << "the template's own position and turn are cleared";
        EXPECT_EQ(copy->GetComponent<RaycastAdjustPosition>(), nullptr);
    }
    // The pool also records which name belongs to a key, and the collision message is built from
    // that record.
    EXPECT_EQ(pool->HashToStringList().at(Frostrun::GameUtils::FNV32Hash(COIN)), COIN);
}

TEST_F(PoolTest, CreatePoolListWithNothingToMakeLeavesAnEmptyListAndLogsNothing) {
    struct Case {
        const char* name;
        const char* templateName;
        int count;
    };
    // A count of zero or less makes no copies, yet it still creates the list and records the name.
    // With no copies wanted, an unknown template is not reported either.
    const Case cases[] = {
        {"count 0", PLAIN, 0},
        {"negative count", "_test/PoolChunk", -4},
        {"unknown template, no copies wanted", "_test/NoSuchTemplate", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        // Comparing the scene's object count also catches a copy that was made and then left out
        // of the list.
        int before = GetScene().ObjectCount();
        pool->CreatePoolList(c.templateName, AssetInfo{}, c.count);
        ASSERT_NE(pool->GetObjectList(c.templateName), nullptr);
        EXPECT_EQ(pool->GetNumObjectsInPool(c.templateName), 0);
        EXPECT_EQ(GetScene().ObjectCount(), before);
        EXPECT_TRUE(capture.Lines().empty());
        EXPECT_EQ(pool->HashToStringList().count(Frostrun::GameUtils::FNV32Hash(c.templateName)), 1u);
    }
}

TEST_F(PoolTest, AManifestsUnknownTemplateIsLoggedBySkippedAndTheRestLoads) {
    Engine::LogCapture capture;
    LoadManifest(R"([{"assetname": "_test/NoSuchTemplate", "initialnum": 3, "pointvalue": 8},
                     {"assetname": "_test/PoolCoin", "initialnum": 2}])");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Template not found: _test/NoSuchTemplate"));
    EXPECT_FALSE(capture.Contains("Instantiate():")) << "the pool adds nothing at pre-load time";
    EXPECT_EQ(pool->GetNumObjectsInPool("_test/NoSuchTemplate"), 0);
    const AssetInfo* info = nullptr;
    // A template that fails to load costs only its copies. The entry can still be looked up, with
    // "pointvalue" 8 read back as mScore.
    ASSERT_TRUE(loader.GetAssetByName("_test/NoSuchTemplate", info)) << "the catalogue entry stays";
    EXPECT_EQ(info->mScore, 8);
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 2);
}

TEST_F(PoolTest, ADuplicateManifestEntryMakesNoCopies) {
    // The first entry for a name decides: 2 coins and not 2 + 5 = 7, and 1 plain copy and not 5.
    // The second pair repeats the check for entries marked "isavatar".
    LoadManifest(R"([{"assetname": "_test/PoolCoin", "initialnum": 2},
                     {"assetname": "_test/PoolCoin", "initialnum": 5},
                     {"assetname": "_test/PoolPlain", "initialnum": 1, "isavatar": true},
                     {"assetname": "_test/PoolPlain", "initialnum": 4, "isavatar": true}])");
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 2);
    EXPECT_EQ(pool->GetNumObjectsInPool(PLAIN), 1);
}

// ---- lending and taking back ----

TEST_F(PoolTest, NeverSeenNamesHaveNoList) {
    // The order of the two checks matters: if asking for the count created an empty list, the
    // lookup after it would no longer give null.
    EXPECT_EQ(pool->GetNumObjectsInPool("Nothing"), 0);
    EXPECT_EQ(pool->GetObjectList("Nothing"), nullptr);
}

TEST_F(PoolTest, AnEmptyListMakesACopyThatComesBackAfterRecycle) {
    // Nothing was pre-made, so the pool has to instantiate the template. The copy must meet the
    // same conditions as a pre-made one: "(Clone)" in its name and a cleared position and turn.
    GameObject* first = pool->GetGameObject(COIN, user);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "_test/PoolCoin(Clone)");
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), user);
    EXPECT_TRUE(AtOriginUnrotated(*first));
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 1);
    ASSERT_NE(pool->GetObjectList(COIN), nullptr) << "making a copy creates its list";
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 0) << "a copy in use is in no list";

    pool->Recycle(first);
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 1);
    // Counted after the return and before the second lend, so an unchanged number proves that the
    // copy was reused and no other object was made.
    int objects = GetScene().ObjectCount();
    GameObject* again = pool->GetGameObject(COIN, user);
    EXPECT_EQ(again, first);
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 1);
    EXPECT_EQ(GetScene().ObjectCount(), objects);
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 0);
}

TEST_F(PoolTest, IdleCopiesAreLentOldestFirstAndGrowWhenTheListRunsDry) {
    pool->CreatePoolList(COIN, AssetInfo{}, 2);
    // Copied by value, because lending removes entries from the pool's own list.
    std::vector<Engine::GameObjectId> premade = *pool->GetObjectList(COIN);
    GameObject* a = pool->GetGameObject(COIN, user);
    GameObject* b = pool->GetGameObject(COIN, user);
    GameObject* c = pool->GetGameObject(COIN, user);
    EXPECT_EQ(a->Id(), premade[0]);
    EXPECT_EQ(b->Id(), premade[1]);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 1);
    for (GameObject* go : {a, b, c}) {
        EXPECT_TRUE(go->ActiveInHierarchy());
        EXPECT_EQ(go->Parent(), user);
    }
    // All three copies are out, so the list is empty. Returning b and then a leaves it as b, a,
    // and the next lend takes b from the front.
    pool->Recycle(b);
    pool->Recycle(a);
    EXPECT_EQ(pool->GetGameObject(COIN, user), b) << "returned copies queue behind the ones already idle";
}

TEST_F(PoolTest, WithNoParentAnIdleCopyStaysUnderTheContainerAndANewOneIsARoot) {
    pool->CreatePoolList(COIN, AssetInfo{}, 1);
    // A null parent means the copy is not moved. It becomes active where it already is, under the
    // container, so the parent alone does not tell whether a copy is idle.
    GameObject* idle = pool->GetGameObject(COIN, nullptr);
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(idle->ActiveInHierarchy());
    EXPECT_EQ(idle->Parent(), Container());
    // The only idle copy is out, so this one is new. It has never been under the container, and
    // without a parent it becomes a root of the scene.
    GameObject* made = pool->GetGameObject(COIN, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), nullptr);
    EXPECT_TRUE(made->ActiveInHierarchy());
}

TEST_F(PoolTest, RecycleResetsClearsAndHidesTheCopy) {
    GameObject* coin = pool->GetGameObject(COIN, user);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->Layer(), "Pickups");
    coin->GetTransform().SetLocalPosition({3, 1, 9});
    coin->GetTransform().SetLocalEulerAngles({0, 30, 0});
    // The probe pointer stays usable through the whole test because Recycle keeps the object
    // alive. Its count of 0 shows that making and lending a copy sends no Reset.
    auto* probe = coin->GetComponent<PoolResetProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->mResets, 0);

    pool->Recycle(coin);
    EXPECT_EQ(probe->mResets, 1);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_EQ(coin->Parent(), Container());
    EXPECT_EQ(coin->Layer(), "Default");
    EXPECT_EQ(coin->Tag(), "Pickup") << "only the layer is reset";
    EXPECT_TRUE(AtOriginUnrotated(*coin));
    EXPECT_TRUE(InList(*pool, COIN, coin));

    GameObject* again = pool->GetGameObject(COIN, user);
    EXPECT_EQ(probe->mResets, 1) << "lending sends no second Reset";
    // Lending does not bring the template's layer back: a fresh copy is on "Pickups", a reused one
    // on "Default". Code that needs a layer on a reused copy has to set it after taking it.
    EXPECT_EQ(again->Layer(), "Default");
}

TEST_F(PoolTest, RecycleFindsTheListByTheNameBeforeTheFirstParenthesis) {
    struct Case {
        const char* name;
        const char* objectName;
        const char* list;
    };
    // The list is found from the object's name alone, cut at the first parenthesis, so
    // "Coin(2)(Clone)" goes to "Coin" and a name without one is used whole. The objects need not
    // come from the pool, and renaming a lent copy changes the list it returns to.
    const Case cases[] = {
        {"a clone of Coin", "Coin(Clone)", "Coin"},
        {"any suffix", "Coin(2)(Clone)", "Coin"},
        {"an object named after a template", "_test/PoolPlain", PLAIN},
        {"a name starting with a parenthesis", "(Clone)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GetScene().CreateGameObject(c.objectName, user);
        pool->Recycle(go);
        EXPECT_TRUE(InList(*pool, c.list, go));
        EXPECT_EQ(go->Parent(), Container());
        EXPECT_FALSE(go->ActiveSelf());
    }
    GameObject* plain = pool->GetGameObject(PLAIN, user);
    EXPECT_EQ(plain->Name(), "_test/PoolPlain") << "a recycled scene object is lent like any copy";
    // The scene object was handed out in place of a copy, so no template had to be instantiated.
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 0);
}

TEST_F(PoolTest, ARecycledChunkShowsItsCollectedPickupsAgain) {
    GameObject* chunk = pool->GetGameObject(CHUNK, user);
    ASSERT_NE(chunk, nullptr);
    // These pointers are used across both returns. That works because the pool hides and shows the
    // children but never replaces them.
    GameObject* coinA = chunk->FindChild("CoinA");
    GameObject* coinB = chunk->FindChild("CoinB");
    GameObject* log = chunk->FindChild("Log");
    GameObject* deep = chunk->FindChild("Row/DeepCoin");
    ASSERT_TRUE(coinA && coinB && log && deep);
    coinA->SetActive(false); // collected
    log->SetActive(false);   // broken, but no pickup
    deep->SetActive(false);  // a pickup below a child: not a direct child

    // Sends Reset first and then shows the direct children that are pickups. CoinA is therefore
    // visible afterwards although it heard nothing, while Log and DeepCoin stay as the run left
    // them.
    pool->Recycle(chunk);
    GameObject* again = pool->GetGameObject(CHUNK, user);
    ASSERT_EQ(again, chunk);
    EXPECT_TRUE(coinA->ActiveInHierarchy());
    EXPECT_TRUE(coinB->ActiveInHierarchy());
    EXPECT_FALSE(log->ActiveSelf());
    EXPECT_FALSE(deep->ActiveSelf());
    EXPECT_EQ(chunk->GetComponent<PoolResetProbe>()->mResets, 1);
    EXPECT_EQ(coinA->GetComponent<PoolResetProbe>()->mResets, 0) << "hidden when Reset went out";
    EXPECT_EQ(log->GetComponent<PoolResetProbe>()->mResets, 0);
    EXPECT_EQ(deep->GetComponent<PoolResetProbe>()->mResets, 0);

    // CoinA was shown by the previous return, so it is active this time when Reset goes out and
    // counts its first one, while the chunk counts its second.
    pool->Recycle(chunk);
    EXPECT_EQ(chunk->GetComponent<PoolResetProbe>()->mResets, 2);
    EXPECT_EQ(coinA->GetComponent<PoolResetProbe>()->mResets, 1) << "active descendants hear Reset too";
}

TEST_F(PoolTest, ACopyReturnedInactiveStillHearsReset) {
    struct Case {
        const char* name;
        bool bUnderInactiveParent;
    };
    // A copy can be inactive through its own flag or through a parent's. In the second case its
    // own flag is still set, so Recycle also has to clear that one.
    const Case cases[] = {{"deactivated copy", false}, {"under a hidden parent", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = GetScene().CreateGameObject("Holder", user);
        GameObject* coin = pool->GetGameObject(COIN, holder);
        ASSERT_NE(coin, nullptr);
        if (c.bUnderInactiveParent)
            holder->SetActive(false);
        else
            coin->SetActive(false);
        auto* probe = coin->GetComponent<PoolResetProbe>();
        // A relative count is needed because the second case gets the same coin back from the
        // list: its probe goes from 0 to 1 in the first case and from 1 to 2 in the second.
        int before = probe->mResets;
        pool->Recycle(coin);
        // Inactive children of a chunk hear nothing, but the returned copy itself must count one
        // more Reset however it came to be inactive.
        EXPECT_EQ(probe->mResets, before + 1);
        EXPECT_FALSE(coin->ActiveSelf());
        EXPECT_EQ(coin->Parent(), Container());
        EXPECT_TRUE(InList(*pool, COIN, coin));
    }
}

TEST_F(PoolTest, ACopyRecycledTwiceIsReportedWhenItIsFoundActiveInItsList) {
    GameObject* coin = pool->GetGameObject(COIN, user);
    pool->Recycle(coin);
    // Recycle does not look for an existing entry, so the list now holds the same id twice.
    pool->Recycle(coin);
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 2);
    // Takes the first entry and leaves the second, which now refers to an active copy under Track.
    EXPECT_EQ(pool->GetGameObject(COIN, user), coin);

    Engine::LogCapture capture;
    // Reaches the leftover entry, finds its object active, logs it and moves on. No other entry is
    // left, so a new copy is made. The leftover stays listed, which is why the count below is 1.
    GameObject* next = pool->GetGameObject(COIN, user);
    EXPECT_TRUE(capture.HasExact(
        LogLevel::Error, "GetGameObject(): Error -- GameObject(_test/PoolCoin(Clone)) in pool is active and has a parent: Track"));
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, coin) << "the active entry is passed over";
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 1) << "and stays in the list";
    EXPECT_TRUE(coin->ActiveSelf());
}

TEST_F(PoolTest, ACopyDestroyedWhileIdleIsDroppedQuietly) {
    pool->CreatePoolList(COIN, AssetInfo{}, 2);
    GameObject* first = GetScene().Resolve(pool->GetObjectList(COIN)->front());
    // No frame runs after this, so the destroyed copy still heads the list when the next lend
    // starts. Lending must drop it without a log line and use the second entry, taking the list
    // from 2 to 0.
    GetScene().Destroy(first);
    Engine::LogCapture capture;
    GameObject* lent = pool->GetGameObject(COIN, user);
    ASSERT_NE(lent, nullptr);
    EXPECT_NE(lent, first);
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 0);
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 0);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PoolTest, RecycleOfNothingIsReported) {
    Engine::LogCapture capture;
    pool->Recycle(nullptr);
    GameObject* gone = GetScene().CreateGameObject("Coin(Clone)");
    // Destroyed objects are freed when a frame runs. Adding a Step() here would leave the pointer
    // dangling for the Recycle call below.
    GetScene().Destroy(gone);
    pool->Recycle(gone);
    EXPECT_EQ(capture.CountContaining("Recycle(): no live GameObject to take back"), 2);
    // Both calls are turned down before a list is looked up, so the name "Coin" leaves no empty
    // list behind.
    EXPECT_EQ(pool->GetObjectList("Coin"), nullptr);
}

// ---- folders, missing templates, collisions ----

TEST_F(PoolTest, TheFolderOnlyFindsTheTemplateTheListIsTheBareNames) {
    // The folder serves only to find the template. The key is "PoolDialog", so templates of the
    // same name in different folders would share one list.
    GameObject* dialog = pool->GetGameObject("_test/pooldialogs", "PoolDialog", user);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Name(), "PoolDialog(Clone)");
    EXPECT_EQ(dialog->Tag(), "Dialog");
    pool->Recycle(dialog);
    EXPECT_EQ(pool->GetNumObjectsInPool("PoolDialog"), 1);
    EXPECT_EQ(pool->GetGameObject("PoolDialog", user), dialog) << "no folder needed while a copy is idle";
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 1);
}

TEST_F(PoolTest, ATemplateThatDoesNotLoadGivesNullAndTheFixedError) {
    struct Case {
        const char* name;
        const char* folder;
        bool bInstantiate;
    };
    // All three routes end in the same message, which begins with "Instantiate()" even when the
    // caller used GetGameObject, and it names the template without its folder.
    const Case cases[] = {
        {"GetGameObject", "", false}, {"GetGameObject in a folder", "_ui", false}, {"Instantiate", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        GameObject* go = c.bInstantiate ? pool->Instantiate(c.folder, "NoSuchThing", user)
                                        : pool->GetGameObject(c.folder, "NoSuchThing", user);
        EXPECT_EQ(go, nullptr);
        EXPECT_TRUE(capture.HasExact(LogLevel::Error,
                                     "Instantiate(): Could not make a new game object of prefab type NoSuchThing"));
        // The list is created even though the template never loads, so a list that exists does not
        // prove that its template does.
        ASSERT_NE(pool->GetObjectList("NoSuchThing"), nullptr);
        EXPECT_EQ(pool->GetNumObjectsInPool("NoSuchThing"), 0);
    }
    EXPECT_EQ(pool->CopiesMadeOnDemand(), 0);
}

TEST_F(PoolTest, InstantiateAlwaysMakesANewCopyOutsideTheList) {
    pool->CreatePoolList(COIN, AssetInfo{}, 1);
    // Passes over the idle copy on purpose: the list keeps its single entry, and the new object
    // joins a list only if it is recycled later.
    GameObject* made = pool->Instantiate("", COIN, user);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->ActiveSelf());
    EXPECT_EQ(made->Parent(), user);
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 1);
    EXPECT_FALSE(InList(*pool, COIN, made));
}

TEST_F(PoolTest, NamesWithEqualHashesShareOneListAndTheSecondIsReported) {
    const std::uint32_t key = Frostrun::GameUtils::FNV32Hash("costarring");
    // Guards the premise of the test. If the hash function changed and these words no longer
    // collided, the checks below would be meaningless.
    ASSERT_EQ(key, Frostrun::GameUtils::FNV32Hash("liquid"));
    GameObject* costarring = pool->GetGameObject("_test", "costarring", user);
    ASSERT_NE(costarring, nullptr);
    pool->Recycle(costarring);

    Engine::LogCapture capture;
    // Lists are found by hash alone, so a request for "liquid" receives the idle "costarring"
    // copy.
    EXPECT_EQ(pool->GetGameObject("_test", "liquid", user), costarring) << "one list for both names";
    EXPECT_TRUE(capture.Lines().empty()) << "taking an idle copy makes no check";

    // The shared list is empty now, so a new copy has to be made. Only on this path is the
    // recorded name compared with the requested one. The mismatch is logged, but the correct
    // template is still used.
    GameObject* liquid = pool->GetGameObject("_test", "liquid", user);
    ASSERT_NE(liquid, nullptr);
    EXPECT_EQ(liquid->Tag(), "Liquid");
    EXPECT_TRUE(capture.HasExact(LogLevel::Error,
                                 "Potential hash collision between reverseHash(costarring) and prefabName(liquid)"));
    EXPECT_EQ(pool->HashToStringList().at(key), "costarring") << "the first name stays";
    pool->Recycle(liquid);
    // The "liquid" copy is counted under "costarring" because both names lead to the same key. The
    // real "costarring" copy is still in use.
    EXPECT_EQ(pool->GetNumObjectsInPool("costarring"), 1);
}

TEST_F(PoolTest, PreloadRecordsTheNameWithoutACollisionCheck) {
    Engine::LogCapture capture;
    pool->CreatePoolList("_test/costarring", AssetInfo{}, 0);
    pool->CreatePoolList("liquid", AssetInfo{}, 0);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(pool->HashToStringList().at(Frostrun::GameUtils::FNV32Hash("liquid")), "liquid");
}

// ---- terrain snapping ----

TEST_F(PoolTest, CopiesOfTemplatesWithADepthCarryTerrainSnapping) {
    // Only a depth above zero calls for snapping, so the entries cover positive, zero and negative
    // values, a template that brings its own component, and a character.
    LoadManifest(R"([
        {"assetname": "_test/PoolCoin", "initialnum": 1, "zdepth": 3},
        {"assetname": "_test/PoolPlain", "initialnum": 1, "zdepth": 0},
        {"assetname": "_test/PoolChunk", "initialnum": 1, "zdepth": -2},
        {"assetname": "_test/PoolSnapped", "initialnum": 1, "zdepth": 5},
        {"assetname": "_test/PoolDialogs", "initialnum": 0},
        {"assetname": "_test/liquid", "initialnum": 1, "zdepth": 4, "isavatar": true}
    ])");
    struct Case {
        const char* name;
        const char* templateName;
        bool bPremade;      // taken from the pre-made list, else made on demand
        int expectedDepth;  // 0: no snapping component
        // Read only when expectedDepth is not 0, since otherwise there is no component to ask.
        bool bTilt;
    };
    // The order of the rows matters. Each row takes a copy and never returns it, so a pre-made row
    // uses up the single idle copy and the on-demand row for the same template has to come after
    // it.
    const Case cases[] = {
        {"zdepth 3, pre-made", COIN, true, 3, true},
        {"zdepth 3, made on demand", COIN, false, 3, true},
        {"zdepth 0", PLAIN, true, 0, true},
        {"negative zdepth", CHUNK, true, 0, true},
        {"the template's own component gets the depth", "_test/PoolSnapped", true, 5, false},
        {"a character's pre-made copy", "_test/liquid", true, 4, true},
        {"a character made on demand is no plain entry", "_test/liquid", false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int premadeBefore = pool->GetNumObjectsInPool(c.templateName);
        // Confirms which path the row is about to take: 1 idle copy means the pre-made one is
        // lent, 0 means a new one is made.
        ASSERT_EQ(premadeBefore, c.bPremade ? 1 : 0);
        GameObject* copy = pool->GetGameObject(c.templateName, user);
        ASSERT_NE(copy, nullptr);
        auto snaps = copy->GetComponents<RaycastAdjustPosition>();
        if (c.expectedDepth == 0) {
            EXPECT_TRUE(snaps.empty());
        } else {
            // Exactly one component, so a template with its own gets the depth written into it
            // instead of a second component. Its tilt setting is left alone: PoolSnapped ends with
            // depth 5 and TiltObject still false.
            ASSERT_EQ(snaps.size(), 1u);
            EXPECT_EQ(snaps[0]->ZDepth, c.expectedDepth);
            EXPECT_EQ(snaps[0]->TiltObject, c.bTilt);
        }
    }
}

TEST_F(PoolTest, ATemplatesOwnSnappingWithoutACatalogueDepthKeepsItsDefaults) {
    // No manifest is loaded in this test, so the catalogue has no depth to write over the
    // component's own value.
    GameObject* copy = pool->GetGameObject("_test/PoolSnapped", user);
    ASSERT_NE(copy, nullptr);
    auto* snap = copy->GetComponent<RaycastAdjustPosition>();
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->ZDepth, RaycastAdjustPosition::MAX_Z_DEPTH);
    EXPECT_FALSE(snap->TiltObject);
    EXPECT_FLOAT_EQ(RaycastAdjustPosition::RAYCAST_HEIGHT, 100.0f);
}

// ---- destruction ----

TEST_F(PoolTest, DestroyAllFreesIdleCopiesAndLeavesCopiesInUseAlone) {
    LoadManifest(R"([{"assetname": "_test/PoolCoin", "initialnum": 3},
                     {"assetname": "_test/PoolChunk", "initialnum": 2}])");
    GameObject* inUse = pool->GetGameObject(COIN, user);
    // Ids are copied by value before the lists disappear. They can still be asked about after the
    // objects are freed, which pointers could not. One of the three coins is in use, so this holds
    // two coins, and the next line adds one chunk.
    std::vector<Engine::GameObjectId> idle = *pool->GetObjectList(COIN);
    idle.push_back(pool->GetObjectList(CHUNK)->front());

    pool->DestroyAll();
    EXPECT_EQ(pool->GetObjectList(COIN), nullptr);
    EXPECT_EQ(pool->GetObjectList(CHUNK), nullptr);
    // The destroyed copies are freed by the frame, so the checks on the ids and on the container's
    // children come after it.
    Step();
    for (Engine::GameObjectId id : idle) EXPECT_EQ(GetScene().Resolve(id), nullptr);
    EXPECT_EQ(Container()->ChildCount(), 0);
    ASSERT_EQ(GetScene().Resolve(inUse->Id()), inUse);
    EXPECT_TRUE(inUse->ActiveSelf());
    EXPECT_EQ(inUse->Parent(), user);

    // A copy that was out during DestroyAll can still come back: its name leads to the key, and a
    // new list is made for it.
    pool->Recycle(inUse);
    ASSERT_NE(pool->GetObjectList(COIN), nullptr) << "a fresh list for its key";
    EXPECT_EQ(pool->GetNumObjectsInPool(COIN), 1);
    EXPECT_EQ(pool->HashToStringList().count(Frostrun::GameUtils::FNV32Hash(COIN)), 1u) << "never cleared";
}

TEST_F(PoolTest, DestroyAllSparesACopyInUseThatIsStillListed) {
    GameObject* coin = pool->GetGameObject(COIN, user);
    pool->Recycle(coin);
    pool->Recycle(coin);
    // The list goes from two entries to one, and that entry now refers to an active copy.
    // DestroyAll has to look at the object's state, because being listed does not prove that it is
    // idle.
    pool->GetGameObject(COIN, user); // lends it; the second entry stays
    pool->DestroyAll();
    Step();
    EXPECT_EQ(GetScene().Resolve(coin->Id()), coin);
}

TEST_F(PoolTest, DestroyPoolByNameCopyNameOrKeyTouchesOnlyThatTemplate) {
    struct Case {
        const char* name;
        std::function<void(ObjectPool&)> destroy;
    };
    // A copy's name is cut at the parenthesis as in Recycle, so all three forms lead to the key of
    // COIN.
    const Case cases[] = {
        {"by name", [](ObjectPool& p) { p.DestroyPool(COIN); }},
        {"by a copy's name", [](ObjectPool& p) { p.DestroyPool("_test/PoolCoin(Clone)"); }},
        {"by key", [](ObjectPool& p) { p.DestroyPoolHash(Frostrun::GameUtils::FNV32Hash(COIN)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool->CreatePoolList(COIN, AssetInfo{}, 2);
        pool->CreatePoolList(PLAIN, AssetInfo{}, 1);
        // Read before the destroy call, because the list it comes from is gone afterwards.
        Engine::GameObjectId coinId = pool->GetObjectList(COIN)->front();
        c.destroy(*pool);
        EXPECT_EQ(pool->GetObjectList(COIN), nullptr);
        EXPECT_EQ(pool->GetNumObjectsInPool(PLAIN), 1);
        Step();
        EXPECT_EQ(GetScene().Resolve(coinId), nullptr);
        // Removes the PLAIN list as well, so the next case starts without lists and its expected
        // count of 1 does not depend on what an earlier case left behind.
        pool->DestroyAll();
    }
    // An unknown name is accepted and must not leave a new empty list behind.
    pool->DestroyPool("NeverSeen"); // nothing to do
    EXPECT_EQ(pool->GetObjectList("NeverSeen"), nullptr);
}

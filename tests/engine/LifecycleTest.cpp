/*
 * Checks the order in which a component's callbacks arrive, from creation through frames,
 * suspension and destruction. Recorder components write each callback into a Journal, and the
 * tests run whole frames and compare the journal with an exact list, so an extra or misplaced
 * callback fails as surely as a missing one. Clearing the journal between steps limits each
 * comparison to what the last step caused.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestKit.h"

using namespace EngineTest;
using Engine::GameObject;
using Engine::Tick;
using Strings = std::vector<std::string>;

class FreshRuntime : public ::testing::Test {
protected:
    Journal mJournal; // first: the runtime's teardown still writes to it
    std::unique_ptr<Engine::Runtime> mRuntime = MakeFixedRuntime();
    // Bound from mRuntime, so it has to be declared after it: members are initialised in
    // declaration order.
    Engine::Scene& mScene = mRuntime->GetScene();
};

TEST_F(FreshRuntime, AwakeAndEnableAtOnceThenStartBeforeTheFirstTicks) {
    GameObject* o = mScene.CreateGameObject("A");
    o->AddComponent<Recorder>(mJournal, "a");
    // Both callbacks come from inside AddComponent, before a frame has run; Start is left to the
    // next frame.
    EXPECT_EQ(mJournal.entries, (Strings{"a.Awake", "a.OnEnable"}));
    mJournal.Clear();
    mRuntime->RunFrame();
    EXPECT_EQ(mJournal.entries, (Strings{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    mJournal.Clear();
    mRuntime->RunFrame();
    EXPECT_EQ(mJournal.entries, (Strings{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(FreshRuntime, ComponentsMadeDuringUpdateStartInTheNextFrame) {
    struct Spawner : Engine::Component {
        Journal& journal;
        bool bSpawned = false;
        explicit Spawner(Journal& j) : journal(j) { SetTicks(Tick::Update); }
        void Update() override {
            // Update comes again in the second frame, and without this guard another object would
            // be spawned and add its own Awake and OnEnable to the journal.
            if (bSpawned) return;
            bSpawned = true;
            gameObject()->GetScene().CreateGameObject("Spawned")->AddComponent<Recorder>(journal, "s");
        }
    };
    mScene.CreateGameObject("Spawner")->AddComponent<Spawner>(mJournal);
    mRuntime->RunFrame();
    // The new component wakes in the middle of Update, yet it gets no LateUpdate in this frame,
    // although that pass is still to come. Its Start comes first in the next frame, ahead of its
    // ticks.
    EXPECT_EQ(mJournal.entries, (Strings{"s.Awake", "s.OnEnable"}));
    mJournal.Clear();
    mRuntime->RunFrame();
    EXPECT_EQ(mJournal.entries, (Strings{"s.Start", "s.FixedUpdate", "s.Update", "s.LateUpdate"}));
}

TEST_F(FreshRuntime, InactiveAtCreationWakesWhenFirstActivated) {
    GameObject* o = mScene.CreateGameObject("A");
    o->SetActive(false);
    // Adding to an inactive object holds back even Awake, so the frame below leaves the journal
    // empty.
    o->AddComponent<Recorder>(mJournal, "a");
    mRuntime->RunFrame();
    EXPECT_TRUE(mJournal.entries.empty());
    o->SetActive(true);
    EXPECT_EQ(mJournal.entries, (Strings{"a.Awake", "a.OnEnable"}));
    mJournal.Clear();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(mJournal.entries, (Strings{"a.OnDisable", "a.OnEnable"})) << "Awake runs once";
}

TEST_F(FreshRuntime, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    GameObject* o = mScene.CreateGameObject("A");
    struct Quiet : Recorder {
        // Disabling in the constructor happens before the component is awoken, so OnEnable is not
        // sent on creation. Awake still is, because it depends on the object being active and not
        // on the component being enabled.
        Quiet(Journal& j) : Recorder(j, "q") { SetEnabled(false); }
    };
    Recorder* r = o->AddComponent<Quiet>(mJournal);
    EXPECT_EQ(mJournal.entries, (Strings{"q.Awake"}));
    mRuntime->RunFrame();
    EXPECT_EQ(mJournal.entries, (Strings{"q.Awake"}));
    mJournal.Clear();
    r->SetEnabled(true);
    mRuntime->RunFrame();
    // Start was held back through the earlier frame and now follows OnEnable, still ahead of the
    // first ticks.
    EXPECT_EQ(mJournal.entries, (Strings{"q.OnEnable", "q.Start", "q.FixedUpdate", "q.Update", "q.LateUpdate"}));
    EXPECT_TRUE(r->IsActiveAndEnabled());
}

TEST_F(FreshRuntime, OnlyTheTicksAskedForArrive) {
    struct Case {
        const char* name;
        Tick ticks;
        Strings expected;
    };
    const Case cases[] = {
        {"none", Tick::None, {}},
        {"update", Tick::Update, {"t.Update"}},
        {"late", Tick::LateUpdate, {"t.LateUpdate"}},
        {"fixed and late", Tick::FixedUpdate | Tick::LateUpdate, {"t.FixedUpdate", "t.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own journal and runtime, so no recorder from an earlier case can
        // write into it. The journal is declared first and so outlives the runtime, whose teardown
        // still writes to it.
        Journal journal;
        auto runtime = MakeFixedRuntime();
        runtime->GetScene().CreateGameObject("T")->AddComponent<Recorder>(journal, "t", c.ticks);
        runtime->RunFrame(); // Start
        journal.Clear();
        runtime->RunFrame();
        EXPECT_EQ(journal.entries, c.expected);
    }
}

TEST_F(FreshRuntime, TicksChangedLaterTakeEffect) {
    Recorder* r = mScene.CreateGameObject("A")->AddComponent<Recorder>(mJournal, "a", Tick::None);
    mRuntime->RunFrame();
    mJournal.Clear();
    // The change is made between frames on a component that has already started, so the next frame
    // brings just the Update and no second Start.
    r->SetTicks(Tick::Update);
    mRuntime->RunFrame();
    EXPECT_EQ(mJournal.entries, (Strings{"a.Update"}));
    mJournal.Clear();
    r->SetTicks(Tick::None);
    mRuntime->RunFrame();
    EXPECT_TRUE(mJournal.entries.empty());
}

TEST_F(FreshRuntime, DestroyedObjectDisablesThenDestroysAtTheEndOfTheFrame) {
    GameObject* o = mScene.CreateGameObject("A");
    o->AddComponent<Recorder>(mJournal, "a");
    mRuntime->RunFrame();
    mJournal.Clear();
    // Destroy only marks the object here. The next frame still gives it all its ticks, and
    // OnDisable and OnDestroy follow after LateUpdate.
    mScene.Destroy(o);
    EXPECT_TRUE(o->IsDestroyed());
    EXPECT_TRUE(mJournal.entries.empty()) << "nothing happens before the end of the frame";
    mRuntime->RunFrame();
    EXPECT_EQ(mJournal.entries, (Strings{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(FreshRuntime, NeverAwokenComponentsGetNoOnDestroy) {
    GameObject* o = mScene.CreateGameObject("A");
    o->SetActive(false);
    o->AddComponent<Recorder>(mJournal, "a");
    mScene.Destroy(o);
    mRuntime->RunFrame();
    EXPECT_TRUE(mJournal.entries.empty());
    // The object itself is removed even though its component, which never woke, got no callback.
    EXPECT_EQ(mScene.ObjectCount(), 0);
}

TEST_F(FreshRuntime, ApplicationEventsReachActiveAndEnabledComponents) {
    mScene.CreateGameObject("A")->AddComponent<Recorder>(mJournal, "a");
    GameObject* inactive = mScene.CreateGameObject("B");
    inactive->AddComponent<Recorder>(mJournal, "b");
    inactive->SetActive(false);
    GameObject* child = mScene.CreateGameObject("C", mScene.Find("A"));
    // The child's object is active under an active parent, so its silence below comes from the
    // component being disabled. B covers the other case: an enabled component on an inactive
    // object.
    child->AddComponent<Recorder>(mJournal, "c")->SetEnabled(false);
    mJournal.Clear();
    mRuntime->Suspend();
    mRuntime->Suspend(); // already suspended: nothing new
    mRuntime->Resume();
    mRuntime->Shutdown();
    // A second shutdown must not send Quit again; the single a.Quit below proves it.
    mRuntime->Shutdown();
    EXPECT_EQ(mJournal.entries, (Strings{"a.Pause", "a.Unpause", "a.Quit"}));
}

TEST(SceneTeardown, DestroyingTheRuntimeSendsQuitThenDestroysEverything) {
    Journal journal;
    {
        // The inner scope destroys the runtime while the journal is still alive to be read. No
        // frame is run, so the component gets Quit and its teardown callbacks without ever having
        // had Start.
        auto runtime = MakeFixedRuntime();
        runtime->GetScene().CreateGameObject("A")->AddComponent<Recorder>(journal, "a");
        journal.Clear();
    }
    EXPECT_EQ(journal.entries, (Strings{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

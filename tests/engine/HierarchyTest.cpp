/*
 * Checks the object tree and the maths that places objects in it. The first half builds a small
 * tree with a recorder on each object, then destroys, deactivates or moves parts of it and
 * compares the recorded calls and lookups. Destruction has two stages: Destroy marks, and the end
 * of the frame or FlushDestroyed removes. The second half checks world positions through parents,
 * rotation helpers and the stamp that tells whether an object's pose may have changed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/EngineTestKit.h"

using namespace EngineTest;
using Engine::GameObject;
using Engine::GameObjectId;
using Engine::Quat;
using Engine::Vec3;
using Strings = std::vector<std::string>;

namespace {
// Compares each axis on its own, so a failure shows which one is off. Angles need a wider
// tolerance than positions, since they are recovered from a rotation through trigonometry.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

// A tree of four objects whose recorders share a journal. No frame has run when a test starts, so
// Start has not been called yet.
class SceneWithTree : public ::testing::Test {
protected:
    // Root -> Body -> Head, Root -> Tail
    void SetUp() override {
        mRoot = mScene.CreateGameObject("Root");
        mBody = mScene.CreateGameObject("Body", mRoot);
        mHead = mScene.CreateGameObject("Head", mBody);
        mTail = mScene.CreateGameObject("Tail", mRoot);
        mRoot->AddComponent<Recorder>(mJournal, "root");
        mBody->AddComponent<Recorder>(mJournal, "body");
        mHead->AddComponent<Recorder>(mJournal, "head");
        mTail->AddComponent<Recorder>(mJournal, "tail");
        // Drops the entries written while the recorders were added, so a test sees just the calls
        // it causes.
        mJournal.Clear();
    }

    // The order of these members matters. The journal must outlive the runtime, whose teardown
    // makes recorders write to it, and mScene is bound to the scene of the runtime created just
    // before it.
    Journal mJournal;
    std::unique_ptr<Engine::Runtime> mRuntime = MakeFixedRuntime();
    Engine::Scene& mScene = mRuntime->GetScene();
    GameObject* mRoot = nullptr;
    GameObject* mBody = nullptr;
    GameObject* mHead = nullptr;
    GameObject* mTail = nullptr;
};

TEST_F(SceneWithTree, DestroyedObjectLivesUntilTheEndOfTheFrameAndItsIdGoesStale) {
    // The ids are taken while the objects exist, because the pointers must not be used once the
    // frame has removed them.
    GameObjectId headId = mHead->Id();
    GameObjectId bodyId = mBody->Id();
    mScene.Destroy(mBody);
    EXPECT_TRUE(mBody->IsDestroyed());
    EXPECT_TRUE(mHead->IsDestroyed()) << "children are marked with their parent";
    // Resolve still answers for a marked object, while Find and the tag lookups already pass over
    // it.
    EXPECT_EQ(mScene.Resolve(bodyId), mBody) << "still there until the end of the frame";
    EXPECT_EQ(mScene.FindWithTag("Untagged"), mRoot);
    EXPECT_EQ(mScene.Find("Root/Body"), nullptr) << "lookups skip marked objects";
    mRuntime->RunFrame();
    EXPECT_EQ(mScene.Resolve(bodyId), nullptr);
    EXPECT_EQ(mScene.Resolve(headId), nullptr);
    // Root and Tail remain; Head went together with its parent.
    EXPECT_EQ(mScene.ObjectCount(), 2);
    EXPECT_EQ(mRoot->Children(), (std::vector<GameObject*>{mTail}));

    // A new object may reuse the slot; the old id still resolves to nothing.
    GameObject* fresh = mScene.CreateGameObject("Fresh");
    // Repeated after a new object has been made: if the slot were all that an id compares, an old
    // id could now lead to Fresh.
    EXPECT_EQ(mScene.Resolve(bodyId), nullptr);
    EXPECT_EQ(mScene.Resolve(headId), nullptr);
    EXPECT_EQ(mScene.Resolve(fresh->Id()), fresh);
    EXPECT_EQ(mScene.Resolve(GameObjectId{}), nullptr);
}

// Expects two full passes, parent first in each: OnDisable for the whole branch, then OnDestroy.
// So no object in the branch is destroyed while another one is still enabled.
TEST_F(SceneWithTree, DestroyingAParentDestroysChildrenAfterDisablingAll) {
    mScene.Destroy(mBody);
    mScene.FlushDestroyed();
    EXPECT_EQ(mJournal.entries, (Strings{"body.OnDisable", "head.OnDisable", "body.OnDestroy", "head.OnDestroy"}));
}

TEST_F(SceneWithTree, DestroyingAComponentLeavesTheObject) {
    Recorder* r = mTail->GetComponent<Recorder>();
    mScene.Destroy(r);
    // The component can still be read here because it has only been marked; after the flush the
    // pointer r must not be used.
    EXPECT_TRUE(r->IsDestroyed());
    mScene.FlushDestroyed();
    EXPECT_EQ(mJournal.entries, (Strings{"tail.OnDisable", "tail.OnDestroy"}));
    EXPECT_EQ(mTail->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(mScene.Resolve(mTail->Id()), mTail);
}

// Destroys the tree and the killer itself from inside Update, while the runtime is going through
// its components. This works because Destroy just marks, and removal waits until the end of the
// frame.
TEST_F(SceneWithTree, DestroyDuringUpdateOfAnotherObjectIsSafe) {
    struct Killer : Engine::Component {
        GameObject* victim;
        explicit Killer(GameObject* v) : victim(v) { SetTicks(Engine::Tick::Update); }
        void Update() override {
            if (victim) gameObject()->GetScene().Destroy(victim);
            gameObject()->GetScene().Destroy(gameObject());
            victim = nullptr;
        }
    };
    mScene.CreateGameObject("Killer")->AddComponent<Killer>(mRoot);
    mRuntime->RunFrame();
    // The victim is Root, so its three descendants go with it, and the killer removes itself:
    // nothing is left.
    EXPECT_EQ(mScene.ObjectCount(), 0);
    EXPECT_TRUE(mScene.Roots().empty());
    // A further frame on the empty scene would trip over any component still listed for updates.
    mRuntime->RunFrame();
}

// Head is switched off before its root, so it gets no second OnDisable. When Root comes back Head
// stays off, because its own flag is still false, and no OnEnable is recorded for it.
TEST_F(SceneWithTree, DeactivationPropagatesAndInactiveChildrenStayQuiet) {
    mHead->SetActive(false);
    mJournal.Clear();
    mRoot->SetActive(false);
    EXPECT_EQ(mJournal.entries, (Strings{"root.OnDisable", "body.OnDisable", "tail.OnDisable"}));
    // Body's own flag is untouched by its parent; only the state combined with the parents above
    // it turns false.
    EXPECT_TRUE(mBody->ActiveSelf());
    EXPECT_FALSE(mBody->ActiveInHierarchy());
    mJournal.Clear();
    mRoot->SetActive(true);
    EXPECT_EQ(mJournal.entries, (Strings{"root.OnEnable", "body.OnEnable", "tail.OnEnable"}));
    EXPECT_FALSE(mHead->ActiveInHierarchy());
    EXPECT_EQ(mScene.Find("Root/Body/Head"), nullptr) << "Find returns active objects only";
    EXPECT_EQ(mRoot->FindChild("Body/Head"), mHead) << "FindChild includes inactive ones";
}

// Tail keeps its own active flag, but its new parent is inactive, so the move alone must trigger
// OnDisable.
TEST_F(SceneWithTree, ReparentingUnderAnInactiveObjectDisables) {
    GameObject* shelf = mScene.CreateGameObject("Shelf");
    shelf->SetActive(false);
    mJournal.Clear();
    mTail->SetParent(shelf);
    EXPECT_EQ(mJournal.entries, (Strings{"tail.OnDisable"}));
    EXPECT_EQ(mTail->Parent(), shelf);
    EXPECT_EQ(mRoot->Children(), (std::vector<GameObject*>{mBody}));
}

// Head lies below Root, so this move would close a ring. The call logs an error and leaves the
// tree as it was.
TEST_F(SceneWithTree, SetParentRefusesLoops) {
    Engine::LogCapture capture;
    mRoot->SetParent(mHead);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, "SetParent would make a loop: Root"));
    EXPECT_EQ(mRoot->Parent(), nullptr);
}

TEST_F(SceneWithTree, LookupsByPathTagAndComponent) {
    mHead->SetTag("Player");
    mTail->SetTag("Player");
    EXPECT_EQ(mScene.Find("Root/Body/Head"), mHead);
    EXPECT_EQ(mScene.Find("Root/Nope"), nullptr);
    // With two matches the first one is returned. Head comes before Tail both in the tree and in
    // creation order.
    EXPECT_EQ(mScene.FindWithTag("Player"), mHead);
    EXPECT_EQ(mScene.FindAllWithTag("Player"), (std::vector<GameObject*>{mHead, mTail}));
    mHead->SetActive(false);
    EXPECT_EQ(mScene.FindWithTag("Player"), mTail) << "inactive objects are skipped";
    // The search begins at the object itself, so its own component wins over those of its
    // children.
    EXPECT_EQ(mRoot->GetComponentInChildren<Recorder>(), mRoot->GetComponent<Recorder>());
    EXPECT_EQ(mBody->GetComponentInChildren<Recorder>(), mBody->GetComponent<Recorder>());
    mBody->GetComponent<Recorder>()->gameObject()->SetActive(false);
    // Body is now off and Head was switched off above, so the branch holds no active recorder;
    // passing true lets the search accept inactive objects.
    EXPECT_EQ(mBody->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mBody->GetComponentInChildren<Recorder>(true), mBody->GetComponent<Recorder>());
    EXPECT_EQ(mHead->GetComponentInParent<Recorder>(), mHead->GetComponent<Recorder>());
    EXPECT_NE(mRoot->InstanceID(), mBody->InstanceID());
}

TEST_F(SceneWithTree, SceneLoadReplacesAllButPersistentRoots) {
    GameObject* keep = mScene.CreateGameObject("Keeper");
    mScene.DontDestroyOnLoad(keep);
    // This marks the four tree objects and spares the root registered above; they stay in the
    // scene until the flush that follows.
    mScene.UnloadAllExcept();
    mScene.FlushDestroyed();
    EXPECT_EQ(mScene.Roots(), (std::vector<GameObject*>{keep}));
}

// ---- transforms ----

TEST(TransformMaths, WorldValuesComeThroughParents) {
    struct Case {
        const char* name;
        Vec3 parentPosition;
        Vec3 parentEuler;
        Vec3 parentScale;
        Vec3 childLocal;
        Vec3 expectedWorld;
    };
    // A local point is scaled, then rotated, then moved. In the fourth case (0, 0, 1) becomes (0,
    // 0, 2), yaw 90 turns that into (2, 0, 0), and the parent's position makes it (12, 0, 0).
    const Case cases[] = {
        {"translation only", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"yaw 90 turns +z into +x", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {0, 0, 1}, {1, 0, 0}},
        {"pitch 90 turns +z down", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, -1, 0}},
        {"scale then rotate then move", {10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {0, 0, 1}, {12, 0, 0}},
        {"non-uniform scale", {0, 0, 0}, {0, 0, 0}, {1, 3, 1}, {1, 1, 1}, {1, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Scene scene;
        GameObject* parent = scene.CreateGameObject("P");
        GameObject* child = scene.CreateGameObject("C", parent);
        parent->GetTransform().SetLocalPosition(c.parentPosition);
        parent->GetTransform().SetLocalEulerAngles(c.parentEuler);
        parent->GetTransform().SetLocalScale(c.parentScale);
        child->GetTransform().SetLocalPosition(c.childLocal);
        ExpectNear(child->GetTransform().Position(), c.expectedWorld);
        // The same row is used backwards: taking the expected world point into the parent's space
        // must give the child's local position again.
        ExpectNear(parent->GetTransform().InverseTransformPoint(c.expectedWorld), c.childLocal);
    }
}

TEST(TransformMaths, SetParentKeepsTheWorldPlaceOrTheLocalValues) {
    Engine::Scene scene;
    GameObject* parent = scene.CreateGameObject("P");
    parent->GetTransform().SetLocalPosition({5, 0, 0});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* a = scene.CreateGameObject("A");
    a->GetTransform().SetLocalPosition({1, 2, 3});
    a->GetTransform().SetLocalEulerAngles({0, 30, 0});
    // With true the world pose is kept, so the local values have to absorb the parent's: a yaw of
    // 30 under a yaw of 90 becomes a local yaw of -60, and a scale of 1 under 2 becomes 0.5.
    a->SetParent(parent, true);
    ExpectNear(a->GetTransform().Position(), {1, 2, 3});
    ExpectNear(a->GetTransform().EulerAngles(), {0, 30, 0}, 1e-3f);
    ExpectNear(a->GetTransform().LossyScale(), {1, 1, 1});

    GameObject* b = scene.CreateGameObject("B");
    b->GetTransform().SetLocalPosition({0, 0, 1});
    // With false the local values are kept, so the object moves in the world: (0, 0, 1) is scaled
    // to 2, turned onto +x and shifted by 5, giving (7, 0, 0).
    b->SetParent(parent, false);
    ExpectNear(b->GetTransform().LocalPosition(), {0, 0, 1});
    ExpectNear(b->GetTransform().Position(), {7, 0, 0});
}

TEST(TransformMaths, WorldSettersInvertTheChain) {
    Engine::Scene scene;
    GameObject* parent = scene.CreateGameObject("P");
    parent->GetTransform().SetLocalPosition({0, 1, 0});
    parent->GetTransform().SetLocalEulerAngles({0, -45, 0});
    GameObject* child = scene.CreateGameObject("C", parent);
    // The setter has to undo the parent's offset and turn. The offset from the parent is (3, 2,
    // 3), and turning it back by 45 degrees gives a local position of about (4.24, 2, 0).
    child->GetTransform().SetPosition({3, 3, 3});
    // Set after the position, so the checks below also show that turning the child leaves its
    // place alone.
    child->GetTransform().SetRotation(Quat::Euler(10, 20, 30));
    ExpectNear(child->GetTransform().Position(), {3, 3, 3});
    ExpectNear(child->GetTransform().EulerAngles(), {10, 20, 30}, 1e-3f);
    ExpectNear(child->GetTransform().Forward(), Quat::Euler(10, 20, 30) * Vec3::Forward());
}

TEST(QuatMaths, EulerAnglesRoundTrip) {
    struct Case {
        const char* name;
        Vec3 euler;
    };
    // The expected angles lie between 0 and 360, so a pitch of -20 is written as 340. Pitch stays
    // within 90 degrees of level, because beyond that the same rotation can be written with other
    // angles.
    const Case cases[] = {
        {"identity", {0, 0, 0}}, {"yaw", {0, 135, 0}},      {"pitch", {30, 0, 0}},
        {"roll", {0, 0, 300}},   {"mixed", {20, 200, 45}}, {"negative pitch wraps", {340, 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Quat::Euler(c.euler).EulerAngles(), c.euler, 2e-3f);
    }
}

TEST(QuatMaths, CompositionAndHelpers) {
    Quat yaw90 = Quat::AngleAxis(90, Vec3::Up());
    // Two quarter turns make a half turn, which points forward backwards.
    ExpectNear((yaw90 * yaw90) * Vec3::Forward(), {0, 0, -1});
    ExpectNear(yaw90.Inverse() * (yaw90 * Vec3{1, 2, 3}), {1, 2, 3});
    ExpectNear(Quat::LookRotation({1, 0, 0}) * Vec3::Forward(), {1, 0, 0});
    ExpectNear(Quat::FromToRotation({0, 1, 0}, {0, 0, 1}) * Vec3{0, 1, 0}, {0, 0, 1});
    EXPECT_NEAR(Quat::Angle(Quat{}, Quat::Slerp(Quat{}, yaw90, 0.5f)), 45.0f, 1e-3f);
    ExpectNear(Vec3{1, 0, 0}.Cross({0, 1, 0}), {0, 0, 1});
    EXPECT_FLOAT_EQ((Vec3{3, 4, 0}).Length(), 5.0f);
    // A zero vector has no direction, so the result is expected to be zero and not a division by
    // zero.
    ExpectNear(Vec3{}.Normalized(), {0, 0, 0});
}

// The pose stamp moves exactly when something on the way up to the root changed,
// which is how the physics world skips colliders that did not move.
TEST_F(SceneWithTree, PoseStampMovesWhenTheTransformOrOneAboveItChanges) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool bHeadMoves;
    };
    // The cases run in order on one tree and their changes add up, which is why each row describes
    // a single change and not a starting state.
    const std::vector<Case> cases = {
        {"own position", [this] { mHead->GetTransform().SetLocalPosition({1, 0, 0}); }, true},
        {"parent rotation", [this] { mBody->GetTransform().SetRotation(Quat::Euler({0, 30, 0})); }, true},
        {"root scale", [this] { mRoot->GetTransform().SetLocalScale({2, 2, 2}); }, true},
        {"sibling branch", [this] { mTail->GetTransform().SetLocalPosition({0, 3, 0}); }, false},
        {"own child", [this] {
             // The change happens below Head. A new child and its movement must leave Head's own
             // stamp alone, since stamps follow changes downwards and not up.
             mScene.CreateGameObject("Hat", mHead)->GetTransform().SetLocalPosition({0, 1, 0});
         }, false},
        {"new parent", [this] { mHead->SetParent(mTail, true); }, true}, // last: the cases above need Head under Body
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for each case, so a change made by an earlier row is not counted for this
        // one.
        const std::uint64_t before = mHead->GetTransform().PoseStamp();
        c.change();
        // Only inequality is tested; nothing here relies on how far or in which direction the
        // stamp moves.
        EXPECT_EQ(mHead->GetTransform().PoseStamp() != before, c.bHeadMoves);
    }
}

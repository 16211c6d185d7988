/*
 * Drives Animator through a rig loaded from a test asset and through small definitions written
 * inline as JSON. A typical test plays or fades to a state, moves time on by hand with Advance or
 * by whole frames with RunFrame, and then reads the pose from the child transforms. The expected
 * numbers follow from the clips: Slide moves Body 2 units along x in one second, and Grow scales
 * it from 1 to 3 in two. Further tests cover transitions, clip events, logged errors in
 * definitions, cloning and heap use in steady running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "engine/EngineTestKit.h"
#include "engine/animation/Animator.h"
#include "engine/core/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

using Engine::Animator;
using Engine::GameObject;
using Engine::Vec3;

namespace {

// Tolerance for positions and normalized times. Angles and scales use wider ones, given where they
// are checked.
constexpr float EPS = 1e-4f;

void ExpectVec(const Vec3& actual, const Vec3& expected, const char* why = "") {
    // Adds the reason to the output of whichever component fails, since the three checks below do
    // not name it.
    SCOPED_TRACE(why);
    EXPECT_NEAR(actual.x, expected.x, EPS);
    EXPECT_NEAR(actual.y, expected.y, EPS);
    EXPECT_NEAR(actual.z, expected.z, EPS);
}

// Yaw in degrees, -180..180, of an object's local rotation.
float Yaw(GameObject* o) {
    float y = o->GetTransform().LocalEulerAngles().y;
    // Euler angles above 180 are folded down, so 270 becomes -90. Exactly 180 is left as it is, so
    // a half turn may read as 180 or, with rounding, close to -180.
    return y > 180.0f ? y - 360.0f : y;
}

// Counts the named message the animator's clips send.
class EventCounter : public Engine::Component {
public:
    // Both messages raise the same count, and a test uses clips that send one or the other.
    // Listening starts in Awake, so the component must be added before the tick whose event is to
    // be counted.
    void Awake() override {
        ListenMessage("Halfway", [this](const Engine::MessageArg& arg) {
            ++mCount;
            // The -1 is what is stored if the message carries no integer, which keeps that apart
            // from both the initial 0 and the expected 7.
            mLastArg = arg.AsInt(-1);
        });
        ListenMessage("Tick", [this](const Engine::MessageArg&) { ++mCount; });
    }
    int mCount = 0;
    int mLastArg = 0;
};

// Rig.json: Body (rest at 0,0,5) with Arm (rest at 1,0,0), and Light (inactive at rest).
class RigAnimator : public ::testing::Test {
protected:
    // Component types are registered and the root is set before the rig is instantiated, because
    // the template is read from that root and names its components by type. A failed ASSERT here
    // keeps the test body from running with null pointers.
    void SetUp() override {
        Frostrun::RegisterGameComponents();
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        mRig = Engine::Resources::Instantiate("_test/anim/Rig");
        ASSERT_NE(mRig, nullptr);
        mAnimator = mRig->GetComponent<Animator>();
        ASSERT_NE(mAnimator, nullptr);
        mBody = mRig->FindChild("Body");
        mArm = mRig->FindChild("Body/Arm");
        mLight = mRig->FindChild("Light");
        ASSERT_TRUE(mBody && mArm && mLight);
    }
    // The time scale is global, not part of the runtime, so a test that stops time would otherwise
    // freeze the ones after it.
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    // A RunFrame moves time on by 0.1 seconds at time scale 1, so three frames make 0.3.
    std::unique_ptr<Engine::Runtime> mRuntime = EngineTest::MakeFixedRuntime(0.1);
    GameObject* mRig = nullptr;
    Animator* mAnimator = nullptr;
    GameObject* mBody = nullptr;
    GameObject* mArm = nullptr;
    GameObject* mLight = nullptr;
};

// An animator made in code from inline fields, on a root with children named in childPaths.
Animator* MakeAnimator(Engine::Scene& scene, const char* fields, const std::vector<std::string>& children) {
    GameObject* root = scene.CreateGameObject("Root");
    // Inactive while it is built, so the animator wakes only after its children exist and its
    // fields are read.
    root->SetActive(false);
    for (const std::string& name : children) scene.CreateGameObject(name, root);
    auto* animator = root->AddComponent<Animator>();
    auto parsed = Engine::JsonReader::Parse(fields);
    // EXPECT is used because gtest's fatal ASSERT macros cannot be used in a function that returns
    // a value. The next line therefore has to test the parse result again.
    EXPECT_TRUE(parsed.value.has_value()) << parsed.error;
    if (parsed.value) animator->ReadFields(*parsed.value);
    root->SetActive(true);
    return animator;
}

} // namespace

TEST_F(RigAnimator, StartsInTheDefaultStateAtRest) {
    EXPECT_EQ(mAnimator->CurrentStateName(), "Idle");
    EXPECT_TRUE(mAnimator->IsInState("Idle"));
    ExpectVec(mBody->GetTransform().LocalPosition(), {0, 0, 5});
    EXPECT_FALSE(mLight->ActiveSelf());
}

TEST_F(RigAnimator, PlayedStatesPoseChildrenAtTimes) {
    struct Case {
        const char* name;
        const char* state;
        float seconds;
        Vec3 bodyPosition;
        Vec3 bodyScale;
        float armYaw;
        bool bLightActive;
    };
    // Slide is linear: at 0.25 s Body is at 2 * 0.25 = 0.5 and Arm at 90 * 0.25 = 22.5 degrees.
    // Grow eases in with the square of the time over two seconds: at 1.5 s the scale is 1 + 2 *
    // 0.75 * 0.75 = 2.125. Its position key is a step, so y stays 0 just before 1 s and is 4 at 1
    // s.
    const Case cases[] = {
        {"slide start", "Slide", 0.0f, {0, 0, 0}, {1, 1, 1}, 0.0f, false},
        {"slide quarter", "Slide", 0.25f, {0.5f, 0, 0}, {1, 1, 1}, 22.5f, false},
        {"slide light switches on arrival", "Slide", 0.5f, {1, 0, 0}, {1, 1, 1}, 45.0f, true},
        {"slide three quarters", "Slide", 0.75f, {1.5f, 0, 0}, {1, 1, 1}, 67.5f, true},
        {"grow eased in, position held by a step key", "Grow", 1.0f - 1e-3f, {0, 0, 0}, {1.499f, 1, 1}, 0.0f, false},
        {"grow step key reached", "Grow", 1.0f, {0, 4, 0}, {1.5f, 1, 1}, 0.0f, false},
        {"grow three quarters", "Grow", 1.5f, {0, 4, 0}, {2.125f, 1, 1}, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rig is shared by the cases, so Play must also undo the last pose: the first Grow
        // case follows one that left the light on and expects it off.
        mAnimator->Play(c.state);
        // At 0 seconds Advance is skipped, which checks that Play alone already sets the pose.
        if (c.seconds > 0.0f) mAnimator->Advance(c.seconds);
        EXPECT_TRUE(mAnimator->IsInState(c.state));
        ExpectVec(mBody->GetTransform().LocalPosition(), c.bodyPosition);
        EXPECT_NEAR(mBody->GetTransform().LocalScale().x, c.bodyScale.x, 1e-3f);
        EXPECT_NEAR(Yaw(mArm), c.armYaw, 1e-2f);
        EXPECT_EQ(mLight->ActiveSelf(), c.bLightActive);
        ExpectVec(mArm->GetTransform().LocalPosition(), {1, 0, 0}); // not animated: left alone
    }
}

TEST_F(RigAnimator, QuaternionKeysTurnBySphericalInterpolation) {
    // The second argument of Play is a normalized time, while Advance takes seconds.
    mAnimator->Play("Turn", 0.5f);
    EXPECT_NEAR(Yaw(mArm), 45.0f, 1e-2f);
    mAnimator->Advance(0.5f);
    EXPECT_NEAR(Yaw(mArm), 90.0f, 1e-2f);
}

TEST_F(RigAnimator, LoopingWrapsAndCountsLoopsWhileClampedHoldsTheEnd) {
    mAnimator->SetInteger("mode", 2); // keeps Spin from turning back to Idle
    mAnimator->Play("Spin");          // speed 0.5 on a one-second clip
    // Half a second at speed 0.5 is a quarter of the clip, and a quarter of a full turn is 90
    // degrees. Two more seconds add one whole loop, so the time grows to 1.25 and the yaw is the
    // same again.
    mAnimator->Advance(0.5f);
    EXPECT_NEAR(mAnimator->NormalizedTime(), 0.25f, EPS);
    EXPECT_NEAR(Yaw(mBody), 90.0f, 1e-2f);
    mAnimator->Advance(2.0f);
    EXPECT_NEAR(mAnimator->NormalizedTime(), 1.25f, EPS) << "loops count in the normalized time";
    EXPECT_NEAR(Yaw(mBody), 90.0f, 1e-2f);

    mAnimator->Play("Grow");
    // Five seconds is well past the end of the two-second clip, so the time stops at 1 and the
    // last key holds, also on the further tick.
    mAnimator->Advance(5.0f);
    EXPECT_FLOAT_EQ(mAnimator->NormalizedTime(), 1.0f);
    ExpectVec(mBody->GetTransform().LocalScale(), {3, 1, 1});
    mAnimator->Advance(1.0f);
    ExpectVec(mBody->GetTransform().LocalScale(), {3, 1, 1});
}

TEST_F(RigAnimator, PlayAtNormalizedTimePosesAtOnce) {
    mAnimator->Play("Slide", 0.25f);
    EXPECT_NEAR(mAnimator->NormalizedTime(), 0.25f, EPS);
    ExpectVec(mBody->GetTransform().LocalPosition(), {0.5f, 0, 0});

    // 2.5 means two whole loops and a half. The pose comes from the fraction 0.5, a half turn, and
    // the absolute value below accepts either sign of 180.
    mAnimator->Play("Spin", 2.5f);
    EXPECT_NEAR(mAnimator->NormalizedTime(), 2.5f, EPS);
    EXPECT_NEAR(std::fabs(Yaw(mBody)), 180.0f, 1e-2f);
    ExpectVec(mBody->GetTransform().LocalPosition(), {0, 0, 5}, "Spin does not move Body: back at rest");

    mAnimator->Play("Grow", 3.0f);
    EXPECT_FLOAT_EQ(mAnimator->NormalizedTime(), 1.0f) << "a clip that does not loop stops at its end";
}

TEST_F(RigAnimator, CrossFadeHalfwayBlendsBothPoses) {
    mAnimator->Play("Slide", 0.5f);
    // Fades over 1 second and starts Grow at normalized time 0.5, which is 1 second into its two.
    mAnimator->CrossFade("Grow", 1.0f, 0.5f);
    EXPECT_TRUE(mAnimator->IsInState("Grow")) << "the target is current from the start of the fade";
    EXPECT_TRUE(mAnimator->IsInTransition());
    ExpectVec(mBody->GetTransform().LocalPosition(), {1, 0, 0}, "weight 0: still the Slide pose");

    // Half of the fade has passed, so both poses weigh 0.5: x is (2 + 0) / 2 = 1 and y is (0 + 4)
    // / 2 = 2. Slide reaches its end on this tick, but it is no longer the current state, so its
    // way back to Idle does not cut in.
    mAnimator->Advance(0.5f);
    // Slide at 1 s: Body (2,0,0), Arm yaw 90, no scale (rest 1). Grow at 1.5 s: Body (0,4,0), scale 2.125.
    ExpectVec(mBody->GetTransform().LocalPosition(), {1, 2, 0});
    // Slide has no scale track and contributes the rest scale 1, so the blend is (1 + 2.125) / 2 =
    // 1.5625.
    EXPECT_NEAR(mBody->GetTransform().LocalScale().x, 1.5625f, 1e-3f);
    EXPECT_NEAR(Yaw(mArm), 45.0f, 1e-2f) << "Grow leaves the arm at rest, so the fade turns it back halfway";
    EXPECT_TRUE(mAnimator->IsInTransition());

    // The fade is complete and Grow has reached its end at 2 seconds, so its last keys show
    // without any share of Slide.
    mAnimator->Advance(0.5f);
    EXPECT_FALSE(mAnimator->IsInTransition());
    ExpectVec(mBody->GetTransform().LocalPosition(), {0, 4, 0});
    EXPECT_NEAR(mBody->GetTransform().LocalScale().x, 3.0f, 1e-3f);
    EXPECT_NEAR(Yaw(mArm), 0.0f, 1e-2f);
    EXPECT_FALSE(mLight->ActiveSelf()) << "the light Slide switched on is back at rest";
}

TEST_F(RigAnimator, CrossFadeInterruptedStartsFromThePoseReached) {
    mAnimator->Play("Slide", 0.5f);    // Body (1,0,0)
    mAnimator->CrossFade("Grow", 1.0f, 0.5f);
    mAnimator->Advance(0.5f);          // Body (1,2,0)
    // Interrupts a fade that is half done. The new fade starts from the blended pose (1, 2, 0),
    // not from the pose of Slide or of Grow.
    mAnimator->CrossFade("Idle", 1.0f);
    ExpectVec(mBody->GetTransform().LocalPosition(), {1, 2, 0}, "no jump when a fade is cut short");
    mAnimator->Advance(0.5f);
    // The mean of (1, 2, 0) and (0, 0, 5), since half of the one-second fade has passed.
    ExpectVec(mBody->GetTransform().LocalPosition(), {0.5f, 1, 2.5f}, "halfway to rest (0,0,5)");
    mAnimator->Advance(0.5f);
    ExpectVec(mBody->GetTransform().LocalPosition(), {0, 0, 5});
}

TEST_F(RigAnimator, TriggerIsConsumedByOneTransition) {
    mAnimator->SetTrigger("go");
    // Setting a trigger does not change the state by itself. Transitions are decided in Advance,
    // so even a small step is needed to see the effect.
    mAnimator->Advance(0.1f);
    EXPECT_TRUE(mAnimator->IsInState("Slide"));
    mAnimator->Advance(1.0f); // exit time 1 takes it back to Idle
    EXPECT_TRUE(mAnimator->IsInState("Idle"));
    mAnimator->Advance(0.1f);
    EXPECT_TRUE(mAnimator->IsInState("Idle")) << "the trigger was used up by the first transition";

    mAnimator->SetTrigger("go");
    // Reset before any tick has looked at the trigger, so no transition can have used it.
    mAnimator->ResetTrigger("go");
    mAnimator->Advance(0.1f);
    EXPECT_TRUE(mAnimator->IsInState("Idle")) << "a reset trigger fires nothing";
}

TEST_F(RigAnimator, BoolAndIntConditionsChooseTheTransition) {
    struct Case {
        const char* name;
        bool bGrow;
        int mode;
        const char* expected;
    };
    // The bound on mode includes 2 itself, as 1 stays in Idle and 2 leads to Spin. In the last
    // case both transitions could fire, and their order in the rig decides.
    const Case cases[] = {
        {"nothing set", false, 0, "Idle"},
        {"bool true", true, 0, "Grow"},
        {"int below the bound", false, 1, "Idle"},
        {"int at the bound", false, 2, "Spin"},
        {"int above the bound", false, 7, "Spin"},
        {"both hold: the first written wins", true, 3, "Grow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns to Idle first, as the case before may have left the animator in Grow or Spin,
        // where other transitions apply.
        mAnimator->Play("Idle");
        mAnimator->SetBool("grow", c.bGrow);
        mAnimator->SetInteger("mode", c.mode);
        EXPECT_EQ(mAnimator->GetBool("grow"), c.bGrow);
        EXPECT_EQ(mAnimator->GetInteger("mode"), c.mode);
        mAnimator->Advance(0.1f);
        EXPECT_EQ(mAnimator->CurrentStateName(), c.expected);
    }

    mAnimator->SetBool("grow", false);
    mAnimator->SetInteger("mode", 2);
    // With mode at 2 the way back does not fire, so Spin holds. Setting it to 0 then meets the
    // condition and leads to Idle.
    mAnimator->Play("Spin");
    mAnimator->Advance(0.1f);
    EXPECT_TRUE(mAnimator->IsInState("Spin"));
    mAnimator->SetInteger("mode", 0);
    mAnimator->Advance(0.1f);
    EXPECT_TRUE(mAnimator->IsInState("Idle")) << "the == condition leads back";
}

TEST_F(RigAnimator, AnyStateTransitionLeavesWhateverPlaysButNotIntoItself) {
    mAnimator->Play("Spin");
    mAnimator->SetBool("dead", true);
    mAnimator->Advance(0.1f);
    EXPECT_TRUE(mAnimator->IsInState("Dead"));
    int finished = 0;
    // Set after Dead was entered, so the count covers Dead alone. Entering it anew while the flag
    // is set would start it over and let it finish a second time.
    mAnimator->SetOnStateFinished([&finished](std::string_view) { ++finished; });
    mAnimator->Advance(0.1f);
    mAnimator->Advance(0.1f);
    EXPECT_EQ(finished, 1) << "Dead is not entered again while the flag stays set";
}

TEST_F(RigAnimator, ExitTimeWaitsForTheEndAndTheFinishedCallbackFiresOnce) {
    std::vector<std::string> finished;
    // The name arrives as a string_view, and the list stores its own copy, which stays valid after
    // the callback returns.
    mAnimator->SetOnStateFinished([&finished](std::string_view name) { finished.emplace_back(name); });
    mAnimator->Play("Slide");
    mAnimator->Advance(0.9f);
    EXPECT_TRUE(mAnimator->IsInState("Slide"));
    EXPECT_TRUE(finished.empty());
    // Brings the total to 1.0, the end of Slide, so the callback and the exit transition both
    // happen on this tick.
    mAnimator->Advance(0.1f);
    EXPECT_TRUE(mAnimator->IsInState("Idle"));
    ExpectVec(mBody->GetTransform().LocalPosition(), {0, 0, 5}, "Idle animates nothing: rest pose");
    EXPECT_NEAR(Yaw(mArm), 0.0f, 1e-2f);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], "Slide");
}

TEST_F(RigAnimator, ClipEventsSendTheirMessageOnceWhenPassed) {
    // Added before Slide starts, so its listeners are in place when the event passes.
    auto* counter = mRig->AddComponent<EventCounter>();
    mAnimator->Play("Slide");
    mAnimator->Advance(0.4f);
    EXPECT_EQ(counter->mCount, 0);
    // Moves from 0.4 to 0.6 and so passes the event at 0.5. The next step, to 0.8, starts beyond
    // it and sends nothing.
    mAnimator->Advance(0.2f);
    EXPECT_EQ(counter->mCount, 1);
    EXPECT_EQ(counter->mLastArg, 7);
    mAnimator->Advance(0.2f);
    EXPECT_EQ(counter->mCount, 1);
    mAnimator->Play("Slide", 0.5f);
    // A tick of zero length still sends an event that lies exactly on the start time.
    mAnimator->Advance(0.0f);
    EXPECT_EQ(counter->mCount, 2) << "a state entered right on an event sends it on its first tick";
}

TEST_F(RigAnimator, UnscaledAnimatorRunsWhileTheTimeScaleIsZero) {
    // A second rig in the same scene stays on scaled time, which shows that the setting belongs to
    // one animator.
    GameObject* other = Engine::Resources::Instantiate("_test/anim/Rig");
    auto* paused = other->GetComponent<Animator>();
    mAnimator->SetUnscaledTime(true);
    mAnimator->Play("Slide");
    paused->Play("Slide");
    Engine::Time::SetTimeScale(0.0f);
    for (int i = 0; i < 3; ++i) mRuntime->RunFrame();
    // Three frames of 0.1 seconds count in full despite the zero scale, and Slide's 2 units per
    // second put Body at 0.6.
    EXPECT_NEAR(mAnimator->NormalizedTime(), 0.3f, 1e-3f);
    EXPECT_NEAR(mBody->GetTransform().LocalPosition().x, 0.6f, 1e-3f);
    EXPECT_FLOAT_EQ(paused->NormalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(other->FindChild("Body")->GetTransform().LocalPosition().x, 0.0f);

    Engine::Time::SetTimeScale(1.0f);
    mRuntime->RunFrame();
    EXPECT_NEAR(paused->NormalizedTime(), 0.1f, 1e-3f) << "the scaled one goes on when time runs again";
}

TEST_F(RigAnimator, DeadChildIsSkipped) {
    // Frees Body at once, and Arm with it, while the animator has tracks for both. The tracks of
    // Light have to go on working.
    mRuntime->GetScene().DestroyImmediate(mBody);
    mAnimator->Play("Slide");
    // Passes 0.5, where Slide switches the light on.
    mAnimator->Advance(0.6f);
    EXPECT_TRUE(mLight->ActiveSelf()) << "the living child still animates";
    EXPECT_NEAR(mAnimator->NormalizedTime(), 0.6f, EPS);
}

TEST_F(RigAnimator, CloneStartsInTheOriginalsStateAndParameters) {
    mAnimator->Play("Spin", 0.25f);
    mAnimator->SetInteger("mode", 4);
    GameObject* copy = Engine::Resources::Instantiate(*mRig);
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->GetComponent<Animator>();
    EXPECT_TRUE(copied->IsInState("Spin"));
    EXPECT_NEAR(copied->NormalizedTime(), 0.25f, EPS);
    EXPECT_EQ(copied->GetInteger("mode"), 4);
    // The copy already has the pose of Spin at a quarter turn, with no Advance between cloning and
    // this check.
    EXPECT_NEAR(Yaw(copy->FindChild("Body")), 90.0f, 1e-2f);
}

TEST_F(RigAnimator, BadNamesAreLoggedOnceAndChangeNothing) {
    Engine::LogCapture capture;
    mAnimator->Play("Nowhere");
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Animator has no state Nowhere"));
    EXPECT_TRUE(mAnimator->IsInState("Idle"));
    mAnimator->SetBool("nope", true);
    // Repeated on purpose, as the warning for a missing parameter is expected once and not per
    // call.
    mAnimator->SetBool("nope", true);
    EXPECT_FALSE(mAnimator->GetBool("nope"));
    EXPECT_EQ(capture.CountContaining("Animator has no parameter nope"), 1);
    // The parameter exists but is a bool, so reading it as an integer gives 0 and logs a different
    // warning from the one for a missing name.
    EXPECT_EQ(mAnimator->GetInteger("grow"), 0);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Animator parameter is of another kind grow"));
    mAnimator->SetTrigger("mode");
    EXPECT_EQ(mAnimator->GetInteger("mode"), 0) << "a trigger call does not touch an int";
}

TEST(AnimatorChildren, MissingChildPathIsLoggedAndItsTracksSkipped) {
    Frostrun::RegisterGameComponents();
    Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
    auto runtime = EngineTest::MakeFixedRuntime(0.1);
    // Opened before the rig is created, because the missing child is reported during
    // instantiation. That is also why the RigAnimator fixture, which loads the rig in SetUp, is
    // not used.
    Engine::LogCapture capture;
    GameObject* rig = Engine::Resources::Instantiate("_test/anim/Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Warning, "Animator could not find child Ghost"));
    // One report for the path is expected.
    EXPECT_EQ(capture.CountContaining("could not find child"), 1);
    auto* animator = rig->GetComponent<Animator>();
    animator->Play("Slide");
    animator->Advance(0.5f);
    ExpectVec(rig->FindChild("Body")->GetTransform().LocalPosition(), {1, 0, 0});
}

TEST(AnimatorDefinitionErrors, MalformedPiecesAreLoggedAndLeftOut) {
    struct Case {
        const char* name;
        const char* fields;
        const char* log;
    };
    // Each definition has one faulty piece and a usable state A. The faulty piece must be dropped
    // while A still becomes the current state, including where no default state is named or the
    // named one does not exist.
    const Case cases[] = {
        {"unknown property",
         R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "", "property": "colour", "keys": [{"time": 0, "value": [1, 1, 1]}]}]}}]})",
         "Animator unknown property colour"},
        {"unknown ease",
         R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "", "property": "position", "keys": [{"time": 0, "value": [1, 1, 1], "ease": "Wobbly"}]}]}}]})",
         "Animator unknown ease Wobbly"},
        {"bad key value",
         R"({"states": [{"name": "A", "clip": {"tracks": [{"path": "Arm", "property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]}}]})",
         "Animator key has a bad value A Arm"},
        {"transition to an unknown state",
         R"({"parameters": [{"name": "p", "type": "bool"}], "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "p"}]}]}]})",
         "Animator transition to unknown state B"},
        {"condition on an unknown parameter",
         R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "q"}]}]}]})",
         "Animator condition on unknown parameter q"},
        {"transition that would always fire",
         R"({"states": [{"name": "A", "transitions": [{"to": "B"}]}, {"name": "B"}]})",
         "Animator transition has no condition and no exit time A -> B"},
        {"unknown comparison",
         R"({"parameters": [{"name": "n", "type": "int"}], "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "n", "op": "~", "value": 1}]}]}]})",
         "Animator unknown comparison ~"},
        {"unknown parameter type",
         R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A"}]})",
         "Animator unknown parameter type float"},
        {"unknown shared clip", R"({"states": [{"name": "A", "clip": "Missing"}]})", "Animator has no clip Missing"},
        {"unknown default state", R"({"defaultState": "Z", "states": [{"name": "A"}]})", "Animator has no default state Z"},
    };
    auto runtime = EngineTest::MakeFixedRuntime(0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        // The child Arm is there so that the bad key on path Arm is not mixed up with a path that
        // cannot be found.
        Animator* animator = MakeAnimator(runtime->GetScene(), c.fields, {"Arm"});
        EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error, c.log));
        EXPECT_EQ(animator->CurrentStateName(), "A") << "the rest of the definition still works";
        // A transition that was left out must not fire on a tick. In the case of A -> B without
        // condition or exit time, one that was kept would move to B here.
        animator->Advance(0.1f);
        EXPECT_EQ(animator->CurrentStateName(), "A");
    }
}

TEST(AnimatorLoops, LoopingExitTimeFiresOnTheLoopThatPassesTheMark) {
    // The looping clip is one second long and the exit time is 0.5, so the marks lie at 0.5, 1.5
    // and so on. The transition needs stop to be true on the tick that passes a mark.
    auto runtime = EngineTest::MakeFixedRuntime(0.1);
    Animator* animator = MakeAnimator(runtime->GetScene(), R"({
        "parameters": [{"name": "stop", "type": "bool"}],
        "states": [
          {"name": "Bob", "clip": {"loop": true, "length": 1,
             "tracks": [{"path": "Cube", "property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 1, 0]}]}],
             "events": [{"time": 0, "message": "Tick"}]},
           "transitions": [{"to": "Still", "exitTime": 0.5, "conditions": [{"parameter": "stop"}]}]},
          {"name": "Still"}
        ]})", {"Cube"});
    auto* counter = animator->gameObject()->AddComponent<EventCounter>();
    animator->Advance(0.0f);
    EXPECT_EQ(counter->mCount, 1) << "an event at 0 is sent on the first tick";
    // Passes the first mark at 0.5 while stop is still false, so the chance is lost until the next
    // loop.
    animator->Advance(0.7f);
    animator->SetBool("stop", true);
    animator->Advance(0.2f); // 0.9: past the mark of this loop, no transition
    EXPECT_TRUE(animator->IsInState("Bob"));
    animator->Advance(0.2f); // 1.1: the loop wrapped, event at 0 again
    EXPECT_EQ(counter->mCount, 2);
    EXPECT_TRUE(animator->IsInState("Bob"));
    animator->Advance(0.5f); // 1.6: passes 1.5
    EXPECT_TRUE(animator->IsInState("Still"));
}

TEST(AnimatorAllocation, SteadyTicksAllocateNothing) {
    Frostrun::RegisterGameComponents();
    Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
    auto runtime = EngineTest::MakeFixedRuntime(0.1);
    GameObject* rig = Engine::Resources::Instantiate("_test/anim/Rig");
    ASSERT_NE(rig, nullptr);
    rig->AddComponent<EventCounter>();
    auto* animator = rig->GetComponent<Animator>();
    int finished = 0;
    animator->SetOnStateFinished([&finished](std::string_view) { ++finished; });
    // One round through the costly paths: a trigger, a clip event, a state end, a fade, an
    // interrupted fade and a direct Play. It ends in Idle with mode 0, so the next round starts
    // from the same state.
    auto cycle = [&](int i) {
        animator->SetTrigger("go");         // Idle -> Slide, its event, its end, back to Idle
        // The values run through 0, 1 and 2, so one round in three reaches the bound that opens
        // the way from Idle to Spin.
        animator->SetInteger("mode", i % 3);
        animator->SetBool("grow", false);
        // Fourteen frames are 1.4 seconds, longer than the one-second Slide.
        for (int k = 0; k < 14; ++k) runtime->RunFrame();
        animator->CrossFade("Grow", 0.3f, 0.2f);
        // A single frame leaves the 0.3 second fade unfinished, so the next call really interrupts
        // it.
        runtime->RunFrame();
        animator->CrossFade("Spin", 0.3f); // cuts the fade short: snapshot
        for (int k = 0; k < 5; ++k) runtime->RunFrame();
        animator->Play("Idle");
        animator->SetInteger("mode", 0);
        runtime->RunFrame();
    };
    cycle(0); // warm-up: first-time buffers of the scene and the clock
    // Read after the warm-up round, so buffers that grow once and are then reused do not count.
    // The 19 rounds that follow must leave the number unchanged, to the last allocation.
    const std::uint64_t before = Engine::AllocationCounter::Count();
    for (int i = 1; i < 20; ++i) cycle(i);
    EXPECT_EQ(Engine::AllocationCounter::Count(), before);
    // Guards against an empty success: if no state ever finished, the unchanged count above would
    // prove little.
    EXPECT_GT(finished, 0) << "the cycle really ran states to their end";
}

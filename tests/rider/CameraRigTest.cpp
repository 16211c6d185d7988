// The run cameras' rig stepped frame by frame: presets and their eased moves,
// the two followers, the zoom on jumps, the simple follower and the shake.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRunner.h"
#include "rider/CameraFollow.h"
#include "rider/CameraFollowTarget.h"
#include "rider/CameraLookAndFollowPresets.h"
#include "rider/CameraLookAtTarget.h"
#include "rider/CameraShake.h"
#include "rider/CameraZoomOnJump.h"

using Engine::Quat;
using Engine::Vec3;
using Frostrun::CameraFollow;
using Frostrun::CameraFollowTarget;
using Frostrun::CameraLookAndFollowPresets;
using Frostrun::CameraLookAtTarget;
using Frostrun::CameraPreset;
using Frostrun::CameraShake;
using Frostrun::CameraZoomOnJump;

namespace {

// Each axis gets its own non-fatal check, so one failing call reports every component that is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Rotations are equal when they turn the same way (q and -q included).
void ExpectSameRotation(const Quat& a, const Quat& b, float degrees = 0.05f) {
    // The bound is strict and in degrees, so a perfect match passes and anything from 0.05 degrees
    // up fails by default.
    EXPECT_LT(Quat::Angle(a, b), degrees);
}

// A camera with the preset rig and both followers, a rider at the origin, the
// game's tween runner ticked after every frame's updates, 60 frames a second.
class CameraRig : public ::testing::Test {
protected:
    void SetUp() override {
        // Every RunFrame then advances the clock by exactly 1/60 s, whatever the speed of the
        // machine running the tests.
        runtime->Clock().SetFixedFrameDelta(FRAME);
        tweens = std::make_unique<Engine::TweenRunner>(scene());
        // A preset move is played by the current runner. Without this line each preset change
        // would be a cut, as the last part of the test without a runner shows.
        Engine::TweenRunner::SetCurrent(tweens.get());
        // The hook runs once the frame's updates are done, so a move started in an update gets its
        // first step in the same frame. It hands over both the scaled and the unscaled step, which
        // lets a move go on while the time scale is zero.
        runtime->AddEndOfUpdateHook([this] { tweens->Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime()); });
        rider = scene().CreateGameObject("Rider");
        camera = scene().CreateGameObject("Camera");
        // This is the follow offset of "default" with the rider at the origin, so settling on that
        // preset needs no real travel.
        camera->GetTransform().SetPosition({0, 5, -12});
        presets = camera->AddComponent<CameraLookAndFollowPresets>();
        follow = camera->AddComponent<CameraFollowTarget>();
        lookat = camera->AddComponent<CameraLookAtTarget>();
        follow->SetTarget(rider);
        lookat->SetTarget(rider);
        // Tests select by position: 0 is "default", 1 "deathByPit", 2 "finishLine". Each row holds
        // the name, the follow offset, the look-at offset and the seconds of the move, so
        // reordering rows breaks the tests that use bare indices.
        presets->CameraPresets = {
            {"default", {0, 5, -12}, {0, 2, 0}, 1.0f},
            {"deathByPit", {0, 9, -15}, {0, -3, 3}, 1.0f},
            {"finishLine", {6, 3, 5}, {0, 1.2f, 0}, 1.0f},
        };
    }
    void TearDown() override {
        // The order matters. The global pointer is cleared first so that nothing reaches the
        // runner through it, then the runtime goes together with its hook, which dereferences
        // tweens, and the runner itself goes last.
        Engine::TweenRunner::SetCurrent(nullptr);
        runtime.reset();
        tweens.reset();
    }

    Engine::Scene& scene() { return runtime->GetScene(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime->RunFrame();
    }
    // Rounds up and adds a frame, so a move of nearly that length is certain to be over. For
    // example, 1.1 s comes to just over 66 frames as a float, is rounded up to 67 and runs 68,
    // which outlasts a one-second move of 60.
    void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / FRAME)) + 1); }
    Vec3 CameraPosition() const { return camera->GetTransform().Position(); }
    bool FollowersPaused() const { return follow->PauseUpdateLoop && lookat->PauseUpdateLoop; }
    // Where the framing of preset puts the camera with the rider at the origin.
    static Quat LookFrom(const Vec3& eye, const Vec3& point) { return Quat::LookRotation(point - eye); }

    static constexpr double FRAME = 1.0 / 60.0;
    // Created by the member initialiser because the first line of SetUp already uses it.
    std::unique_ptr<Engine::Runtime> runtime = std::make_unique<Engine::Runtime>();
    std::unique_ptr<Engine::TweenRunner> tweens;
    // The scene owns the objects and components behind these plain pointers, so they are dead once
    // TearDown resets the runtime.
    Engine::GameObject* rider = nullptr;
    Engine::GameObject* camera = nullptr;
    CameraLookAndFollowPresets* presets = nullptr;
    CameraFollowTarget* follow = nullptr;
    CameraLookAtTarget* lookat = nullptr;
};

} // namespace

// Name lookup gives -1 for no match, while an index outside the list is replaced by 0 in the next
// frame. The cases share one camera, so each starts from where the one before it settled.
TEST_F(CameraRig, PresetsAreFoundByNameAndAnIndexOutsideFallsBackToTheFirst) {
    EXPECT_EQ(presets->GetIndexOfPreset("default"), 0);
    EXPECT_EQ(presets->GetIndexOfPreset("finishLine"), 2);
    EXPECT_EQ(presets->GetIndexOfPreset("FinishLine"), -1) << "names are exact";
    EXPECT_EQ(presets->GetIndexOfPreset(""), -1);

    struct Case {
        const char* name;
        int selected;
        int expected;
    };
    const Case cases[] = {
        {"in range", 2, 2}, {"one past the end", 3, 0}, {"far beyond", 40, 0}, {"negative", -1, 0}, {"the middle", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presets->SelectPreset(c.selected);
        // SelectPreset only takes the request here; the frame's update corrects the index and
        // applies the preset.
        Frames(1);
        EXPECT_EQ(presets->SelectedPresetIndex, c.expected);
        EXPECT_EQ(presets->AppliedPresetIndex(), c.expected);
        // Exact equality after a single frame: the followers receive their final offsets at the
        // start of the move, and only the camera's own pose is eased.
        EXPECT_EQ(follow->TargetOffset, presets->CameraPresets[static_cast<std::size_t>(c.expected)].FollowOffset);
        EXPECT_EQ(lookat->TargetOffset, presets->CameraPresets[static_cast<std::size_t>(c.expected)].LookatOffset);
        // Lets the one-second move end, so the next case does not begin in the middle of it.
        Seconds(1.1f);
    }
}

// Checks the move at its start, near its middle and after its end, with the time scale at zero
// throughout. The followers have to stay paused while the tween writes the pose, or both would
// steer the same transform.
TEST_F(CameraRig, APresetChangeGlidesOnRealTimeAndThenResumesTheFollowers) {
    Seconds(1.1f); // settle on "default"
    const Vec3 start = CameraPosition();
    Engine::Time::SetTimeScale(0.0f); // paused: the move still plays
    presets->SelectPreset(presets->GetIndexOfPreset("deathByPit"));
    Frames(1);
    EXPECT_TRUE(presets->IsTransitioning());
    EXPECT_TRUE(FollowersPaused());
    SCOPED_TRACE("the move starts where the camera was");
    // The path from (0, 5, -12) to (0, 9, -15) is 5 units long, so a steady one-second move would
    // cover about 0.083 in a frame. The 0.05 leaves room only for a gentle first step.
    ExpectNear(CameraPosition(), start, 0.05f);
    Seconds(0.5f);
    const Vec3 halfway = CameraPosition();
    // Half a second in, y must lie well inside the climb from 5 to 9, between 5.5 and 8.5. That
    // rules out both a cut and a move that stands still while paused.
    EXPECT_GT(halfway.y, start.y + 0.5f);
    EXPECT_LT(halfway.y, 9.0f - 0.5f);
    // Together with the frames already run this goes past the one second of the move.
    Seconds(0.6f);
    EXPECT_FALSE(presets->IsTransitioning());
    EXPECT_FALSE(FollowersPaused());
    ExpectNear(CameraPosition(), {0, 9, -15});
    ExpectSameRotation(camera->GetTransform().Rotation(), LookFrom({0, 9, -15}, {0, -3, 3}));
    // The time scale is set through a static call and TearDown does not restore it, so the test
    // puts it back itself.
    Engine::Time::SetTimeScale(1.0f);
}

// The index stays at 2 here, so the change of the flip flag alone has to trigger the new move.
TEST_F(CameraRig, FlippingTheSamePresetReappliesItMirroredWithAMove) {
    presets->SelectPreset(2);
    Seconds(1.1f);
    ExpectNear(CameraPosition(), {6, 3, 5});
    presets->flipPresetsX = true;
    Frames(1);
    EXPECT_EQ(presets->AppliedPresetIndex(), 2);
    // Mirroring negates x in both offsets and leaves y and z: 6 becomes -6, and the look-at
    // point's 0 becomes -0.0, which compares equal to 0 as a float.
    EXPECT_EQ(follow->TargetOffset, Vec3(-6, 3, 5));
    EXPECT_EQ(lookat->TargetOffset, Vec3(-0.0f, 1.2f, 0));
    EXPECT_TRUE(presets->IsTransitioning()) << "the mirrored framing is reached by a move, not a cut";
    Seconds(1.1f);
    ExpectNear(CameraPosition(), {-6, 3, 5});
    EXPECT_FALSE(FollowersPaused());

    // Snapshotting stores the framing unmirrored, so applying it again lands in the same place.
    follow->TargetOffset = {-7, 4, 6};
    // The flip is still on, so the live x of -7 is negated on the way into the preset and stored
    // as 7.
    presets->SnapshotSelectedPreset();
    EXPECT_EQ(presets->CameraPresets[2].FollowOffset, Vec3(7, 4, 6));
}

// Two moves of different length overlap, so the moment the followers are released tells which
// completion ran.
TEST_F(CameraRig, ANewChangeMidMoveKillsTheOldMoveWithoutItsCompletion) {
    Seconds(1.1f);
    // The second move lasts two seconds against the first one's one. About 1.3 s after the first
    // began it would be over, while the second is then only some 0.8 s in.
    presets->CameraPresets[2].TransitionDuration = 2.0f;
    presets->SelectPreset(1);
    Seconds(0.5f);
    // Taken before the second selection, as this is the point the new move has to start from.
    const Vec3 midway = CameraPosition();
    presets->SelectPreset(2);
    Frames(1);
    {
        SCOPED_TRACE("the new move starts from wherever the camera is");
        // The tolerance covers the single frame of the new move that has already run.
        ExpectNear(CameraPosition(), midway, 0.1f);
    }
    // The first move would have ended (and unpaused the followers) by now.
    Seconds(0.8f);
    EXPECT_TRUE(FollowersPaused()) << "the killed move's completion ran";
    EXPECT_TRUE(presets->IsTransitioning());
    // Brings the second move to more than its two seconds, so its own completion has released the
    // followers.
    Seconds(1.3f);
    EXPECT_FALSE(FollowersPaused());
    ExpectNear(CameraPosition(), {6, 3, 5});
}

// Covers two ways for a move to be impossible: an empty preset list and no current tween runner.
// In neither may the followers be left paused, because no completion would come to release them.
TEST_F(CameraRig, WithoutPresetsOrATweenRunnerNothingHangs) {
    presets->CameraPresets.clear();
    // With the list empty no preset supplies an offset, so the test sets the follower's directly.
    follow->TargetOffset = {0, 5, -12};
    presets->SelectPreset(5);
    Frames(2);
    // An empty list also brings the requested 5 back to 0, although there is no preset 0 to apply.
    EXPECT_EQ(presets->SelectedPresetIndex, 0);
    EXPECT_FALSE(FollowersPaused());
    ExpectNear(CameraPosition(), {0, 5, -12});

    presets->CameraPresets = {{"default", {0, 5, -12}, {0, 2, 0}, 1.0f}, {"far", {0, 20, -30}, {0, 0, 0}, 1.0f}};
    Engine::TweenRunner::SetCurrent(nullptr);
    presets->SelectPreset(1);
    Frames(1);
    // One frame is enough to stand exactly on the new framing, which a one-second move could not
    // do.
    ExpectNear(CameraPosition(), {0, 20, -30});
    EXPECT_FALSE(FollowersPaused()) << "with nothing to play the move, the camera cuts and follows on";
}

TEST_F(CameraRig, LockVerticalHoldsTheOffsetsHeightWhateverTheRidersHeight) {
    presets->CameraPresets.clear(); // the followers alone
    follow->TargetOffset = {1, 5, -12};
    struct Case {
        const char* name;
        bool bLock;
        float riderY;
        float expectedY;
    };
    // Locked rows expect the offset's 5 whatever the rider does. Unlocked rows add the rider's
    // height: 7.5 + 5 = 12.5 and -4 + 5 = 1.
    const Case cases[] = {
        {"on the ground", true, 0.0f, 5.0f},       {"high in a jump", true, 7.5f, 5.0f},
        {"down in a pit", true, -4.0f, 5.0f},      {"unlocked follows the jump", false, 7.5f, 12.5f},
        {"unlocked follows the fall", false, -4.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        follow->lockVertical = c.bLock;
        rider->GetTransform().SetPosition({2, c.riderY, 0});
        // The follower eases towards its goal, so it needs several seconds for the remaining
        // distance to drop below the 1e-3 tolerance.
        Seconds(4.0f);
        if (c.bLock) EXPECT_EQ(CameraPosition().y, c.expectedY) << "exactly the offset's height";
        else EXPECT_NEAR(CameraPosition().y, c.expectedY, 1e-3f);
        // The lock affects y alone: in both modes x settles on the rider's 2 plus the offset's 1.
        EXPECT_NEAR(CameraPosition().x, 3.0f, 1e-3f);
    }
}

TEST_F(CameraRig, ALongFrameNeverCarriesTheCameraPastItsGoal) {
    presets->CameraPresets.clear();
    struct Case {
        const char* name;
        double frame;     // seconds
        float expectedX;  // after one frame from 0 towards 10 at LerpSpeed 4
    };
    // The share of the way covered is 4 times the frame, held to at most 1. So 0.05 s gives 0.2
    // and x = 2, 0.25 s gives exactly 1 and x = 10, and one second would give 4 without the limit,
    // throwing the camera out to x = 40.
    const Case cases[] = {
        {"an ordinary frame", 0.05, 2.0f}, {"exactly the whole way", 0.25, 10.0f}, {"a one-second hitch", 1.0, 10.0f},
        {"a debugger stop", 30.0, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case measures one frame from the same start, so the pose left by the previous case
        // has to be cleared.
        camera->GetTransform().SetPositionAndRotation({0, 0, 0}, Quat::Identity());
        rider->GetTransform().SetPosition({10, 0, 10});
        // The offset's z of -10 cancels the rider's z of 10, so the goal is (10, 0, 0) and only x
        // has to travel.
        follow->TargetOffset = {0, 0, -10};
        follow->lockVertical = false;
        lookat->TargetOffset = {0, 0, 0};
        runtime->Clock().SetFixedFrameDelta(c.frame);
        Frames(1);
        EXPECT_NEAR(CameraPosition().x, c.expectedX, 1e-4f);
        EXPECT_LE(CameraPosition().x, 10.0f);
        // The rotation is compared only when the step covers the whole way. In the ordinary frame
        // the turn is partial too, so it would not yet match the full look direction.
        if (c.expectedX == 10.0f)
            ExpectSameRotation(camera->GetTransform().Rotation(), LookFrom(CameraPosition(), {10, 0, 10}));
    }
}

TEST_F(CameraRig, TheTargetIsFoundByNameAndMayArriveLate) {
    presets->CameraPresets.clear();
    // A second camera is used because the fixture's own followers were handed their target
    // directly and never need the name.
    Engine::GameObject* other = scene().CreateGameObject("Camera2");
    other->GetTransform().SetPosition({0, 5, -12});
    auto* late = other->AddComponent<CameraFollowTarget>();
    // At 1000 per second a single 1/60 s frame already gives a share above 1, so the camera lands
    // on its goal in the frame after the target is found and the test waits only for the lookup.
    late->ReadFields(Engine::Json::parse(R"({"Target": "LateRider", "LerpSpeed": 1000, "TargetOffset": [0, 5, -12]})"));
    Frames(3);
    {
        SCOPED_TRACE("no target yet: the camera stays as placed");
        ExpectNear(other->GetTransform().Position(), {0, 5, -12});
    }
    Engine::GameObject* parent = scene().CreateGameObject("Course");
    // The late rider is placed under a parent, so the lookup has to find objects below the top
    // level as well.
    Engine::GameObject* arrived = scene().CreateGameObject("LateRider", parent);
    arrived->GetTransform().SetPosition({4, 0, 0});
    // A missing target is searched for at intervals and not in every frame; this waits a whole
    // interval and one frame more, whichever frame of it the rider arrived in.
    Frames(Frostrun::CameraTargetRef::LOOKUP_INTERVAL_FRAMES + 1);
    ExpectNear(other->GetTransform().Position(), {4, 5, -12});
    EXPECT_EQ(late->Target(), arrived);
    // From here on arrived dangles, so the test only asks whether the follower has dropped its
    // target.
    scene().DestroyImmediate(arrived);
    Frames(2);
    EXPECT_EQ(late->Target(), nullptr) << "a target that went is let go";
}

TEST(CameraZoomOnJump, TheRidersHeightBlendsPositionAndFieldOfView) {
    struct Case {
        const char* name;
        float minY, maxY, riderY;
        float expectedBlend;
    };
    // Between proper bounds the blend is (y - min) / (max - min) held to 0..1, so height 3 in 1..5
    // gives 2 / 4 = 0.5. With equal or swapped bounds it becomes a step at the first bound: 0 up
    // to it and 1 above. Height 3 with bounds 5 and 1 therefore gives 0 where the plain formula
    // gives 0.5, and equal bounds never lead to 0 / 0.
    const Case cases[] = {
        {"below the minimum", 1.0f, 5.0f, -2.0f, 0.0f},
        {"at the minimum", 1.0f, 5.0f, 1.0f, 0.0f},
        {"halfway", 1.0f, 5.0f, 3.0f, 0.5f},
        {"above the maximum", 1.0f, 5.0f, 9.0f, 1.0f},
        {"equal bounds, below", 2.0f, 2.0f, 1.0f, 0.0f},
        {"equal bounds, at", 2.0f, 2.0f, 2.0f, 0.0f},
        {"equal bounds, above", 2.0f, 2.0f, 2.5f, 1.0f},
        {"swapped bounds, below the first", 5.0f, 1.0f, 3.0f, 0.0f},
        {"swapped bounds, above the first", 5.0f, 1.0f, 6.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runtime = std::make_unique<Engine::Runtime>();
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        Engine::Scene& scene = runtime->GetScene();
        Engine::GameObject* rider = scene.CreateGameObject("Rider");
        rider->GetTransform().SetPosition({0, c.riderY, 0});
        Engine::GameObject* cam = scene.CreateGameObject("Camera");
        auto* camera = cam->AddComponent<Engine::Camera>();
        auto* zoom = cam->AddComponent<CameraZoomOnJump>();
        zoom->ReadFields(Engine::Json::parse(R"({"target": "Rider",
            "camMinSettings": {"position": [0, 4, -10], "FOV": 50},
            "camMaxSettings": {"position": [0, 8, -16], "FOV": 70}})"));
        zoom->targetMinY = c.minY;
        zoom->targetMaxY = c.maxY;
        runtime->RunFrame();
        // Asks for the blend directly with the height the frame has just used, so a wrong blend
        // can be told from a wrong use of it.
        const float blend = zoom->BlendFor(c.riderY);
        EXPECT_TRUE(std::isfinite(blend));
        EXPECT_FLOAT_EQ(blend, c.expectedBlend);
        const Vec3 p = cam->GetTransform().LocalPosition();
        const float fov = camera->GetSettings().fieldOfView;
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(fov));
        // A blend of 0 must give the minimum settings without rounding. The other rows are
        // interpolated, so at 0.5 y is 4 + 4 * 0.5 = 6 and the field of view 60, within a
        // tolerance.
        if (c.expectedBlend == 0.0f) {
            EXPECT_EQ(p, Vec3(0, 4, -10)) << "the minimum settings exactly";
            EXPECT_EQ(fov, 50.0f);
        } else {
            EXPECT_NEAR(p.y, 4.0f + 4.0f * c.expectedBlend, 1e-5f);
            EXPECT_NEAR(fov, 50.0f + 20.0f * c.expectedBlend, 1e-4f);
        }
    }
}

TEST(CameraFollowSimple, KeepsItsStartingOffsetAndClampsLongFrames) {
    struct Case {
        const char* name;
        double frame;
        bool bLockVertical;
        Vec3 expected; // after one frame with the rider moved to (10, 3, 0)
    };
    // The 0.1 s frame covers 0.3 of the way, so x goes from 0 to 3. Two seconds would ask for more
    // than the whole way and is held at 10. Locked, y stays at the starting 5; unlocked, it gains
    // the rider's 3.
    const Case cases[] = {
        {"ordinary frame", 0.1, true, {3, 5, -12}},
        {"a long frame lands, no further", 2.0, true, {10, 5, -12}},
        {"unlocked rises with the rider", 2.0, false, {10, 8, -12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto runtime = std::make_unique<Engine::Runtime>();
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        Engine::Scene& scene = runtime->GetScene();
        Engine::GameObject* rider = scene.CreateGameObject("Rider");
        Engine::GameObject* cam = scene.CreateGameObject("Camera");
        cam->GetTransform().SetPosition({0, 5, -12});
        auto* follower = cam->AddComponent<CameraFollow>();
        follower->ReadFields(Engine::Json::parse(R"({"target": "Rider", "lookAt": true, "ShowJumpGraph": true})"));
        follower->lockVertical = c.bLockVertical;
        runtime->RunFrame(); // takes the offset
        EXPECT_EQ(follower->Offset(), Vec3(0, 5, -12));
        // The rider may move only after the first frame. The offset is the camera's position
        // relative to the rider at that moment, so an earlier move would change it.
        rider->GetTransform().SetPosition({10, 3, 0});
        runtime->Clock().SetFixedFrameDelta(c.frame);
        runtime->RunFrame();
        ExpectNear(cam->GetTransform().Position(), c.expected);
        // One sample is taken per frame, so after two frames index 1 is the newest, with the rider
        // at height 3.
        EXPECT_EQ(follower->JumpSampleCount(), 2);
        EXPECT_FLOAT_EQ(follower->JumpSampleAt(1).height, 3.0f);
        // The clock may cap a long frame; the speed is over the frame the game saw.
        EXPECT_NEAR(follower->JumpSampleAt(1).verticalSpeed, 3.0f / Engine::Time::DeltaTime(), 1e-3f);
    }
}

TEST_F(CameraRig, AShakeSettlesBackExactlyOnRealTimeAndRidesOnAPresetMove) {
    presets->CameraPresets.clear();
    follow->TargetOffset = {0, 5, -12};
    auto* shake = camera->AddComponent<CameraShake>();
    Seconds(0.5f);
    const Vec3 rest = CameraPosition();
    Engine::Time::SetTimeScale(0.0f);
    shake->Shake(0.8f, 0.5f);
    bool bMoved = false;
    // Twenty frames are a third of a second, so the whole loop lies inside the half-second shake.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const float away = Vec3::Distance(CameraPosition(), rest);
        EXPECT_LE(away, 0.8f * 1.2f);
        // A shake may pass close to the rest position in some frames, so it is enough that one of
        // them is clearly away from it.
        bMoved = bMoved || away > 0.05f;
    }
    EXPECT_TRUE(bMoved) << "the camera shook while the game was paused";
    Seconds(0.6f);
    EXPECT_FALSE(shake->IsShaking());
    // Exact equality: the shake's offset has to be taken off completely, since any remainder would
    // add up from shake to shake.
    EXPECT_EQ(CameraPosition(), rest) << "no drift once the shake is over";
    Engine::Time::SetTimeScale(1.0f);

    // A shake during a preset move shows on top of the move, and the move still ends on its framing.
    presets->CameraPresets = {{"default", {0, 5, -12}, {0, 2, 0}, 1.0f}, {"far", {0, 9, -15}, {0, -3, 3}, 1.0f}};
    // The list was empty until now, so the camera first settles on the new "default" to give the
    // next move a known start.
    presets->SelectPreset(0);
    Seconds(1.1f);
    presets->SelectPreset(1);
    Frames(1);
    // The shake lasts half as long as the move, so it is over before the move arrives and must
    // leave no trace in the final framing.
    shake->Shake(1.0f, 0.5f);
    Frames(10);
    EXPECT_TRUE(presets->IsTransitioning());
    EXPECT_TRUE(shake->IsShaking());
    Seconds(1.2f);
    ExpectNear(CameraPosition(), {0, 9, -15});

    struct Case {
        const char* name;
        float strength, seconds;
        bool bShaking;
    };
    // Every comparison with NaN is false, so a plain test for strength <= 0 would let it through;
    // this row requires it to be refused as well.
    const Case cases[] = {{"nothing", 0.0f, 1.0f, false}, {"no time", 1.0f, 0.0f, false}, {"not a number", std::nanf(""), 1.0f, false},
                          {"a real knock", 0.3f, 0.2f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, so IsShaking answers for this call alone.
        shake->Stop();
        shake->Shake(c.strength, c.seconds);
        EXPECT_EQ(shake->IsShaking(), c.bShaking);
    }
}

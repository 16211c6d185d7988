// The rider on its test course: speed and steering, ground following, contacts,
// deaths, jumps and landings, and the same ride at any frame rate.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "RiderTestKit.h"

namespace {

using namespace RiderTest;
using Frostrun::Avatar;
using Frostrun::AVATAR_STATE_ALIVE;
using Frostrun::AVATAR_STATE_IN_AIR;
using Frostrun::AVATAR_STATE_TRICK;
using Zone = Frostrun::Ramp::Zone;

// Zeroing the recentring speed lasts beyond this call, so the yaw set here stays put through later
// frames until something steers. A test of the recentring itself must not use this helper.
void HoldYaw(Avatar& avatar, float yaw) {
    avatar.AdjustToCenterSpeed = 0.0f; // nothing pulls it back
    avatar.gameObject()->GetTransform().SetEulerAngles(Vec3(0, yaw, 0));
}

TEST_F(RiderOnCourse, ForwardSpeedChangesByOnePerFrameTowardsItsLimits) {
    struct Case {
        const char* name;
        float yaw;
        float startSpeedFrames; // frames of straight riding first
        int frames;
        float expected;
    };
    // Full carve traced: 40 straight frames reach the cap of 30, the first carved frame keeps it
    // and four more take it to 26. Over 40 carved frames the 39 losses would pass zero, so the
    // speed stops at 0.
    const Case cases[] = {
        {"straight: +1 a frame", 0.0f, 0, 5, 5.0f},
        {"straight: stops at the maximum", 0.0f, 0, 45, 30.0f},
        // The carve costs from the frame after the turn: the speed is worked out before the yaw is.
        {"full carve: -1 a frame", 40.0f, 40, 5, 26.0f},
        {"full carve: stops at the minimum", 40.0f, 40, 40, 0.0f},
        {"inside the dead zone costs nothing", 1.5f, 0, 5, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rider for each case: the expected speeds count up from a standstill.
        Build(1.0 / 60.0);
        mAvatar->StartAvatar();
        HoldYaw(*mAvatar, 0.0f);
        Frames(static_cast<int>(c.startSpeedFrames));
        HoldYaw(*mAvatar, c.yaw);
        Frames(c.frames);
        EXPECT_NEAR(mAvatar->ForwardSpeed(), c.expected, 1e-3f);
        // The treadmill has to run at the very speed the rider reports, or the course would move
        // at a different rate from the ride.
        EXPECT_NEAR(mTreadmill->CurrentSpeed, c.expected, 1e-3f);
    }
}

TEST_F(RiderOnCourse, HalfCarveGainsLessThanStraight) {
    // The limit is 40 degrees, so 20 is half of it. The expected values equal 1 - 0.5^3 = 0.875
    // and 0.5^2 = 0.25. The same formulas give 1 and 0 when straight and 0 and 1 at the limit, in
    // line with the +1 and -1 a frame tested above.
    HoldYaw(*mAvatar, 20.0f); // d = 0.5
    Frames(1);
    EXPECT_NEAR(mAvatar->PercentAcceleration(), 0.875f, 1e-4f);
    EXPECT_NEAR(mAvatar->PercentDeceleration(), 0.25f, 1e-4f);
}

TEST_F(RiderOnCourse, SteeringStepsAndRefusalAtTheLimit) {
    struct Case {
        const char* name;
        float startYaw;
        std::function<void(Avatar&)> control;
        float expected;
    };
    // The stick sets a target of stick * 40 degrees, and a call closes 60% of the error, up to 6
    // degrees. Half stick from 16: target 20, error 4, step 2.4, result 18.4. Full stick from 0:
    // 60% of 40 is 24, cut to 6. Left is positive yaw. A button step that would pass the limit is
    // dropped whole, not shortened: 39.5 stays 39.5, while 39 + 1 = 40 is taken.
    const Case cases[] = {
        {"full stick from straight turns 6 degrees", 0.0f, [](Avatar& a) { a.ControlSteering(1.0f); }, 6.0f},
        {"stick beyond 1 is 1", 0.0f, [](Avatar& a) { a.ControlSteering(3.0f); }, 6.0f},
        {"half stick closes 60% of the error", 16.0f, [](Avatar& a) { a.ControlSteering(0.5f); }, 18.4f},
        {"zero stick does nothing", 12.0f, [](Avatar& a) { a.ControlSteering(0.0f); }, 12.0f},
        {"left adds one step", 10.0f, [](Avatar& a) { a.ControlLeft(); }, 11.0f},
        {"right takes one step", 10.0f, [](Avatar& a) { a.ControlRight(); }, 9.0f},
        {"left past the limit is refused", 39.5f, [](Avatar& a) { a.ControlLeft(); }, 39.5f},
        {"right past the limit is refused", -39.5f, [](Avatar& a) { a.ControlRight(); }, -39.5f},
        {"left onto the limit is taken", 39.0f, [](Avatar& a) { a.ControlLeft(); }, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rider is shared by the cases, so the yaw is set anew for each. The controls act
        // within the call and no frame is needed before reading it.
        HoldYaw(*mAvatar, c.startYaw);
        c.control(*mAvatar);
        EXPECT_NEAR(mAvatar->Yaw(), c.expected, 1e-3f);
    }
    HoldYaw(*mAvatar, 0.0f);
    // Repeated full stick goes 6, 12, 18, 24, 30, 36, then 38.4, 39.36 and so on: it closes in on
    // 40 from below, which is why both the nearness and the upper bound hold.
    for (int i = 0; i < 100; ++i) mAvatar->ControlSteering(1.0f);
    EXPECT_NEAR(mAvatar->Yaw(), 40.0f, 0.01f);
    EXPECT_LE(mAvatar->Yaw(), 40.0f + 1e-3f);
}

TEST_F(RiderOnCourse, YawReturnsToCentre) {
    // The yaw is set directly because HoldYaw() would switch off the recentring under test.
    // Starting from 30, about 9 degrees should be left after 60 frames; the bound below allows
    // 10.5.
    mAvatar->gameObject()->GetTransform().SetEulerAngles(Vec3(0, 30, 0));
    Frames(60);
    EXPECT_GT(mAvatar->Yaw(), 0.0f);
    EXPECT_LT(mAvatar->Yaw(), 30.0f * 0.35f); // about e^-1.2 of it after a second
}

TEST_F(RiderOnCourse, LeavingALedgeHopsAndAGapJumpsOnTheSecondFrameWithoutGround) {
    // The last argument is the number of frames to run there; without it one frame runs, which the
    // gap half of this test relies on.
    Place(Course::LEDGE_X, 1.0f, 2);
    EXPECT_FALSE(mAvatar->CheckStatus(AVATAR_STATE_IN_AIR));
    EXPECT_NEAR(Y(), 1.0f, 1e-4f);
    // The ground is now a whole unit below, so the rider hops within this one frame. A hop counts
    // as jumping but leaves the jump count alone, so the player's own jump is not used up.
    Place(Course::BELOW_LEDGE_X, 1.0f);
    EXPECT_TRUE(mAvatar->CheckStatus(AVATAR_STATE_IN_AIR));
    EXPECT_TRUE(mAvatar->OnHop());
    EXPECT_TRUE(mAvatar->IsJumping());
    EXPECT_EQ(mAvatar->JumpCount(), 0) << "a hop is not one of the player's jumps";
    Frames(20);
    EXPECT_FALSE(mAvatar->IsJumping()) << "the hop falls to the ground and lands";
    EXPECT_NEAR(Y(), 0.0f, 1e-4f);

    // With no ground at all below, the first frame just marks the rider as in the air. The second
    // starts a real jump, and unlike the hop it is counted.
    Place(Course::GAP_X, 0.0f);
    EXPECT_TRUE(mAvatar->CheckStatus(AVATAR_STATE_IN_AIR));
    EXPECT_FALSE(mAvatar->IsJumping()) << "first frame without ground";
    Frames(1);
    EXPECT_TRUE(mAvatar->IsJumping()) << "second frame without ground";
    EXPECT_EQ(mAvatar->JumpCount(), 1);
}

TEST_F(RiderOnCourse, SameTriggerTwiceIsHandledOnceUntilTheRiderLeavesIt) {
    // Standing in the log raises the first enter event, so the count is already 1 before any event
    // is sent by hand.
    Place(Course::LOG_X, 0.0f);
    EXPECT_EQ(mAvatar->LogCount(), 1);
    mAvatar->OnTriggerEnter(ColliderOf(mLog)); // reported again
    EXPECT_EQ(mAvatar->LogCount(), 1);
    // The exit makes the rider forget the collider. Without it a log reused from the pool would
    // look like the one already handled, and its hop would be lost.
    mAvatar->OnTriggerExit(ColliderOf(mLog));
    mAvatar->OnTriggerEnter(ColliderOf(mLog)); // a pooled log lent out again
    EXPECT_EQ(mAvatar->LogCount(), 2);
}

TEST_F(RiderOnCourse, FallsAndPits) {
    struct Case {
        const char* name;
        bool bGodMode;
        float x, y;
        int appGameOvers, runGameOvers;
        bool bReset; // the rider came back to the origin
        bool bBraking;
    };
    // Two separate paths: the pit ends the run through the run's hook whether or not god mode is
    // on, and brakes the rider. Falling below -20 goes to the app's hook without god mode, and
    // with it puts the rider back at the origin. The gap is used for the fall because it has no
    // ground; -25 is past the threshold.
    const Case cases[] = {
        {"pit in god mode still ends the run", true, Course::PIT_X, 0.0f, 0, 1, false, true},
        {"pit without god mode ends the run", false, Course::PIT_X, 0.0f, 0, 1, false, true},
        {"below -20 in god mode resets", true, Course::GAP_X, -25.0f, 0, 0, true, true},
        {"below -20 without god mode is a pit fall", false, Course::GAP_X, -25.0f, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1.0 / 60.0);
        mHooks.bGodMode = c.bGodMode;
        mAvatar->StartAvatar();
        // Taken after StartAvatar(), so that resets made while setting up are not mistaken for one
        // caused by the fall.
        const int resetsBefore = mHooks.resetCounters;
        Place(c.x, c.y);
        EXPECT_EQ(static_cast<int>(mHooks.appGameOvers.size()), c.appGameOvers);
        EXPECT_EQ(static_cast<int>(mHooks.runGameOvers.size()), c.runGameOvers);
        // These loops pass on an empty list; the size checks above are what prove that a report
        // was made.
        for (const auto& g : mHooks.appGameOvers) EXPECT_EQ(g.deathType, DeathCollisionType::PIT_FALL);
        for (const auto& g : mHooks.runGameOvers) EXPECT_EQ(g.deathType, DeathCollisionType::PIT_FALL);
        EXPECT_EQ(mHooks.resetCounters > resetsBefore, c.bReset);
        if (c.bReset) {
            EXPECT_NEAR(mRider->GetTransform().Position().x, 0.0f, 1e-4f);
            EXPECT_TRUE(mAvatar->CheckStatus(AVATAR_STATE_ALIVE));
        }
        EXPECT_EQ(mAvatar->FullBreaks(), c.bBraking);
    }
}

TEST_F(RiderOnCourse, LethalContactsPlayTheirDeathStates) {
    struct Case {
        const char* name;
        float x;
        bool bGodMode, bSecondChance;
        const char* expectedState; // null: the rider lives on
    };
    const Case cases[] = {
        {"hazard with a wall-hit death", Course::WALL_HAZARD_X, false, false, "Death_Smackback"},
        {"hazard without DeathCollision trips", Course::PLAIN_HAZARD_X, false, false, "Death_Trip_Slide"},
        {"a second chance floats up", Course::WALL_HAZARD_X, false, true, "FloatUp"},
        {"god mode rides through hazards", Course::PLAIN_HAZARD_X, true, false, nullptr},
        {"out of bounds kills without god mode", Course::OUT_OF_BOUNDS_X, false, false, "OutOfBoundsCollision"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1.0 / 60.0);
        // The flags are set after Build(), which starts each case with empty records: the check
        // for exactly one game over depends on that.
        mHooks.bGodMode = c.bGodMode;
        mHooks.bSecondChance = c.bSecondChance;
        Place(c.x, 0.0f, 2);
        if (c.expectedState) {
            // One game over is reported even with a second chance; what differs then is the
            // animation state, FloatUp in place of a death.
            ASSERT_EQ(mHooks.appGameOvers.size(), 1u);
            EXPECT_TRUE(mAvatar->IsDead());
            EXPECT_EQ(AnimState(), c.expectedState);
        } else {
            EXPECT_TRUE(mHooks.appGameOvers.empty());
            EXPECT_TRUE(mAvatar->CheckStatus(AVATAR_STATE_ALIVE));
        }
    }
}

TEST_F(RiderOnCourse, DeathStatesAndSounds) {
    struct Case {
        const char* name;
        Frostrun::GameOverStates state;
        DeathCollisionType type;
        bool bSecondChance, bFemale;
        const char* expectedState;
        int smacks, femaleSmacks, gameOvers, secondChances;
    };
    using S = Frostrun::GameOverStates;
    using D = DeathCollisionType;
    // The smack depends on the kind of death: falls, out of bounds and a passed level have none,
    // and a female rider swaps the sound for her own. A second chance does not silence the smack,
    // but plays its own sound in place of the game-over one. A passed level plays none of the
    // four.
    const Case cases[] = {
        {"none trips", S::GAME_OVER_STATE, D::NONE, false, false, "Death_Trip_Slide", 1, 0, 1, 0},
        {"trip slide", S::GAME_OVER_STATE, D::TRIP_SLIDE, false, false, "Death_Trip_Slide", 1, 0, 1, 0},
        {"wall hit", S::GAME_OVER_STATE, D::WALL_HIT, false, true, "Death_Smackback", 0, 1, 1, 0},
        {"pit fall: no smack", S::GAME_OVER_STATE, D::PIT_FALL, false, false, "Death_Fall", 0, 0, 1, 0},
        {"splat", S::LIFE_OVER_STATE, D::SPLAT, false, false, "Death_Splat", 1, 0, 1, 0},
        {"out of bounds: no smack", S::GAME_OVER_STATE, D::OUT_OF_BOUNDS, true, false, "FloatUp", 0, 0, 0, 1},
        {"ice slip", S::GAME_OVER_STATE, D::ICE_SLIP, false, false, "Death_Ice_Slip", 1, 0, 1, 0},
        {"unknown type trips", S::GAME_OVER_STATE, static_cast<D>(42), false, false, "Death_Trip_Slide", 1, 0, 1, 0},
        {"second chance smacks then offers", S::GAME_OVER_STATE, D::WALL_HIT, true, false, "FloatUp", 1, 0, 0, 1},
        {"level passed", S::LEVELPASS_STATE, D::NONE, false, false, "FinishLine", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1.0 / 60.0);
        mHooks.bSecondChance = c.bSecondChance;
        mHooks.bFemale = c.bFemale;
        // No frame runs after this call, so the animation state, the cleared rider state, the
        // stopped snow loop and the sounds must be in place when it returns.
        mAvatar->KillPlayerSetup(c.state, c.type);
        EXPECT_EQ(AnimState(), c.expectedState);
        EXPECT_EQ(mAvatar->State(), Frostrun::AVATAR_STATE_NONE);
        EXPECT_FALSE(mAvatar->SnowLoopOn());
        EXPECT_EQ(mAvatar->SoundPlays(Frostrun::RiderSound::Smack), c.smacks);
        EXPECT_EQ(mAvatar->SoundPlays(Frostrun::RiderSound::FemaleSmack), c.femaleSmacks);
        EXPECT_EQ(mAvatar->SoundPlays(Frostrun::RiderSound::GameOver), c.gameOvers);
        EXPECT_EQ(mAvatar->SoundPlays(Frostrun::RiderSound::SecondChance), c.secondChances);
    }
}

TEST_F(RiderOnCourse, LandingJudgement) {
    const Engine::Json list = Parse(R"([{"d0": "LEFT", "d1": "RIGHT", "name": "Zig", "score": 300}])");
    mHooks.trickList.LoadTrickSequenceDB(&list);
    struct Case {
        const char* name;
        float y;            // where the rider touches down
        Vec3 gimbalEuler;   // its pose then
        int spins;          // LEFT, RIGHT, ... in this jump
        bool bBadPopup;
        float score;
    };
    // The pose is judged only when there were spins: a yaw of 120 degrees is a bad landing after
    // two spins and passes silently after none. Two spins are LEFT then RIGHT, which the list
    // scores at 300; one is LEFT alone, which is not in the list and so earns nothing.
    const Case cases[] = {
        {"clean landing scores the combination", 0.0f, {0, 0, 0}, 2, false, 300.0f},
        {"mid-spin landing after two spins is bad", 0.0f, {0, 120, 0}, 2, true, 0.0f},
        {"a nose-down pose is bad", 0.0f, {60, 0, 0}, 1, true, 0.0f},
        {"a bad pose without spins shows nothing", 0.0f, {0, 120, 0}, 0, false, 0.0f},
        {"a combination not in the list scores nothing", 0.0f, {0, 0, 0}, 1, false, 0.0f},
        {"below zero is lifted first", -0.3f, {0, 0, 0}, 0, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rider and its hooks are kept between cases, so the records are emptied by hand.
        // Otherwise the first case's 300 points would still be there in the second.
        mHooks.popups.clear();
        mHooks.counters.clear();
        // Even turns give LEFT and odd ones RIGHT. SetupTrick() takes the next spin at once,
        // without the refusal that a jump request meets while a spin has just begun.
        for (int i = 0; i < c.spins; ++i) mAvatar->SetupTrick(Engine::Vec2(i % 2 == 0 ? -1.0f : 1.0f, 0.0f), 1.0f);
        ASSERT_EQ(mAvatar->TrickSeq().Count(), c.spins);
        mRider->GetTransform().SetPosition(Vec3(0, c.y, 0));
        // Set after the spins and with no frame in between, so the landing sees exactly this pose
        // and not one the running trick has moved on.
        mAvatar->Gimbal()->GetTransform().SetLocalEulerAngles(c.gimbalEuler);
        mAvatar->OnCollisionEnter(GroundContact());
        EXPECT_GE(Y(), 0.0f);
        // The sequence is emptied by a good and a bad landing alike, so old spins cannot join the
        // next jump's combination.
        EXPECT_EQ(mAvatar->TrickSeq().Count(), 0);
        // The emptiness test has to come first, as back() on an empty vector is undefined.
        EXPECT_EQ(!mHooks.popups.empty() && mHooks.popups.back().text == "::ui_popup_bad_landing", c.bBadPopup);
        EXPECT_FLOAT_EQ(mHooks.Counter("Score"), c.score);
        EXPECT_NEAR(mAvatar->Gimbal()->GetTransform().LocalPosition().y, Avatar::AVATAR_GROUND_BUFFER, 1e-5f);
    }
}

TEST_F(RiderOnCourse, RampTakeOffIsGradedByItsHeight) {
    struct Case {
        const char* name;
        float x;
        Zone zone;
        float heightMultiply;
    };
    const Case cases[] = {
        {"low on the ramp misses", Course::RAMP_START_X + 1.0f, Zone::MISS, 0.5f},
        {"a third up is OK", Course::RAMP_START_X + 4.0f, Zone::OK, 1.0f},
        {"two thirds up is good", Course::RAMP_START_X + 6.0f, Zone::GOOD, 1.25f},
        {"the lip is perfect", Course::RAMP_START_X + 9.0f, Zone::PERFECT, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1.0 / 60.0);
        // The rider is put on the ramp's surface at that x, and the check on its height below
        // makes sure it really takes off from there.
        Place(c.x, Course::RampHeightAt(c.x));
        const float start = Y();
        ASSERT_NEAR(start, Course::RampHeightAt(c.x), 1e-3f);
        mAvatar->Jump(Engine::Vec2());
        ASSERT_EQ(mHooks.zones.size(), 1u);
        EXPECT_EQ(mHooks.zones[0], c.zone);
        float peak = start;
        // 90 frames are 1.5 s, enough to rise and land again. The height is sampled once a frame,
        // so the true top can fall between two samples; the tolerance of 0.03 covers that.
        for (int i = 0; i < 90; ++i) {
            Frames(1);
            peak = std::max(peak, Y());
        }
        // The rise is measured from the take-off point, not from y = 0. With the default height of
        // 3, a miss rises 1.5, OK 3, good 3.75 and perfect 4.5.
        EXPECT_NEAR(peak - start, mAvatar->defaultJumpHeight * c.heightMultiply, 0.03f);
        EXPECT_FALSE(mAvatar->IsJumping());
    }
    // A new rider with empty records, or the zone graded in the last case would still be listed.
    // The place is the one that grades a jump as perfect.
    Build(1.0 / 60.0);
    Place(Course::RAMP_START_X + 9.0f, Course::RampHeightAt(Course::RAMP_START_X + 9.0f));
    mAvatar->Hop();
    EXPECT_TRUE(mHooks.zones.empty()) << "a hop never asks the ramp";
}

TEST_F(RiderOnCourse, JumpRequestsInTheAirSpinInstead) {
    mAvatar->Jump(Engine::Vec2());
    Frames(5);
    ASSERT_TRUE(mAvatar->IsJumping());
    // The same call that jumps on the ground starts a spin in the air, so the jump count stays at
    // 1 and the trick sequence grows instead.
    mAvatar->Jump(Engine::Vec2());
    EXPECT_EQ(mAvatar->JumpCount(), 1) << "no second jump";
    EXPECT_TRUE(mAvatar->CheckStatus(AVATAR_STATE_TRICK));
    EXPECT_EQ(mAvatar->TrickSeq().Count(), 1);
    mAvatar->Jump(Engine::Vec2()); // the spin has only just begun: refused
    EXPECT_EQ(mAvatar->TrickSeq().Count(), 1);
}

TEST_F(RiderOnCourse, ATrickSpinsTheGimbalOverItsDuration) {
    mAvatar->ControlTrickRight(1.0f); // a LEFT spin of 0.5 s, jumping first
    ASSERT_TRUE(mAvatar->IsJumping());
    ASSERT_TRUE(mAvatar->CheckStatus(AVATAR_STATE_TRICK));
    EXPECT_TRUE(mAvatar->SpinStreakShown());
    Frames(8);
    // Euler angles can come back as 300 instead of -60. DeltaAngle() folds them to the short way
    // round and fabs() drops the direction. At a steady rate a full turn in 0.5 s would stand at
    // 96 degrees after 8 frames.
    const float midYaw = std::fabs(Engine::DeltaAngle(0.0f, mAvatar->Gimbal()->GetTransform().LocalEulerAngles().y));
    EXPECT_GT(midYaw, 60.0f) << "turned well round after 0.13 s";
    // 38 frames in total are 0.63 s, past the spin's 0.5 s, so the trick state and the streak must
    // have ended and the spin been counted, once.
    Frames(30);
    EXPECT_FALSE(mAvatar->CheckStatus(AVATAR_STATE_TRICK));
    EXPECT_FALSE(mAvatar->SpinStreakShown());
    EXPECT_FLOAT_EQ(mHooks.Counter("Spins"), 1.0f);
}

TEST_F(RiderOnCourse, AutoJumpReplacesAHopButNotAJump) {
    // During a full jump the volume changes nothing.
    mAvatar->Jump(Engine::Vec2());
    Frames(3);
    // A landing sound here would show that the volume had cut the jump short to start another, so
    // the count is compared across the event.
    const int landings = mAvatar->SoundPlays(Frostrun::RiderSound::JumpLanding);
    mAvatar->OnTriggerExit(ColliderOf(mAutoJump));
    EXPECT_EQ(mAvatar->SoundPlays(Frostrun::RiderSound::JumpLanding), landings);
    EXPECT_EQ(mAvatar->JumpCount(), 1);
    // Lets the full jump finish first, as the second half needs a rider standing on the ledge.
    Frames(90);

    // During a hop it becomes a full jump.
    Place(Course::LEDGE_X, 1.0f, 2);
    Place(Course::BELOW_LEDGE_X, 1.0f);
    ASSERT_TRUE(mAvatar->OnHop());
    // No frame runs between the two events, so the change from hop to jump can come from the
    // volume alone. The new jump is counted where the hop was not, giving 1.
    mAvatar->OnTriggerEnter(ColliderOf(mAutoJump));
    mAvatar->OnTriggerExit(ColliderOf(mAutoJump));
    EXPECT_FALSE(mAvatar->OnHop());
    EXPECT_TRUE(mAvatar->IsJumping());
    EXPECT_EQ(mAvatar->JumpCount(), 1);
}

// ---- mends ----------------------------------------------------------------

TEST_F(RiderOnCourse, JumpNeverRecursesAndResetsItsCount) {
    // With no jumps allowed, a request on the ground must simply end: it may not turn into a
    // trick, and a trick button, which jumps first, must give up too.
    mAvatar->maxJumps = 0;
    mAvatar->Jump(Engine::Vec2()); // on the ground: no jump and no trick
    EXPECT_FALSE(mAvatar->IsJumping());
    EXPECT_FALSE(mAvatar->CheckStatus(AVATAR_STATE_TRICK));
    mAvatar->ControlTrickLeft(1.0f);
    EXPECT_FALSE(mAvatar->IsJumping());

    mAvatar->maxJumps = 1;
    mAvatar->Jump(Engine::Vec2());
    Frames(3);
    ASSERT_EQ(mAvatar->JumpCount(), 1);
    // The death comes three frames into a jump, while the count is still 1.
    mAvatar->KillPlayerSetup(Frostrun::GameOverStates::LIFE_OVER_STATE, DeathCollisionType::TRIP_SLIDE);
    EXPECT_EQ(mAvatar->JumpCount(), 0) << "a death forgets the jump";
    // The death left the run marked as over, so the flag is cleared by hand before the rider is
    // brought back.
    mHooks.bGameOver = false;
    mAvatar->ResetAvatar(Vec3());
    Frames(1);
    // With maxJumps at 1, a count left over from before the death would make this request look
    // like one made in the air, and the rider would spin instead of jump.
    mAvatar->Jump(Engine::Vec2());
    EXPECT_TRUE(mAvatar->IsJumping()) << "the first jump after coming back is a jump";
}

TEST_F(RiderOnCourse, HopsLeaveNoFlagAndNeverSink) {
    // A refused hop must not leave its flag set, or the rider would pass for hopping while it
    // stands on the snow.
    mAvatar->Hop(); // at y = 0 nothing starts
    EXPECT_FALSE(mAvatar->OnHop());
    EXPECT_FALSE(mAvatar->IsJumping());

    struct Case {
        const char* name;
        double frameDelta;
    };
    // The default hop lasts 0.02 s. A frame at 60 fps is 0.0167 s, so the hop spans more than one;
    // at 30 fps a frame is 0.0333 s and the hop is over before the first one ends.
    const Case cases[] = {{"60 fps", 1.0 / 60.0}, {"30 fps: the hop is shorter than a frame", 1.0 / 30.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.frameDelta);
        Place(Course::LEDGE_X, 1.0f, 2);
        mAvatar->Hop();
        ASSERT_TRUE(mAvatar->IsJumping());
        // The lowest height over all ten frames is kept, because a dip below the ledge at 1.0
        // could last a single frame and be gone at the end.
        float lowest = Y();
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            lowest = std::min(lowest, Y());
        }
        EXPECT_GE(lowest, 1.0f - 1e-4f);
        EXPECT_FALSE(mAvatar->IsJumping());
        EXPECT_FALSE(mAvatar->OnHop());
    }
}

TEST_F(RiderOnCourse, AZeroDurationJumpStaysANumber) {
    for (bool bCurve : {false, true}) {
        SCOPED_TRACE(bCurve ? "curve" : "sine");
        Build(1.0 / 60.0);
        mAvatar->UseJumpCurve = bCurve;
        mAvatar->JumpCurve = {{0, 0}, {0.5f, 1}, {1, 0}};
        // Height 3 and duration 0: progress worked out as time / duration would divide by zero.
        // Both ways of shaping the jump, sine and curve, must cope.
        mAvatar->Jump(Engine::Vec2(), 3.0f, 0.0f, false);
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            // Checked after each frame, and fatal, because a NaN height would spread into the
            // position and make the later frames meaningless.
            ASSERT_TRUE(std::isfinite(Y()));
        }
        EXPECT_NEAR(Y(), 0.0f, 1e-4f);
    }
}

TEST_F(RiderOnCourse, NoPointsWhileDying) {
    // LEFT on its own is in the list here, so a normal clean landing would score 100; the zero
    // below is therefore due to the death.
    const Engine::Json list = Parse(R"([{"d0": "LEFT", "score": 100}])");
    mHooks.trickList.LoadTrickSequenceDB(&list);
    mAvatar->SetupTrick(Engine::Vec2(-1.0f, 0.0f), 1.0f);
    mAvatar->KillPlayerSetup(Frostrun::GameOverStates::LIFE_OVER_STATE, DeathCollisionType::TRIP_SLIDE);
    // With the game-over flag cleared, it cannot be what holds the points back: the dying rider
    // itself has to refuse them.
    mHooks.bGameOver = false; // a free retry: the run goes on while the rider lies there
    mAvatar->OnCollisionEnter(GroundContact());
    EXPECT_FLOAT_EQ(mHooks.Counter("Score"), 0.0f);
    EXPECT_TRUE(mHooks.riderPopups.empty());
}

// ---- frame rate -----------------------------------------------------------

TEST(RiderFrameRate, SameRideAtAnyFrameRate) {
    struct Ride {
        float distance = 0.0f;
        float x = 0.0f;
    };
    auto ride = [](double frameDelta) {
        // The fixture is abstract until TestBody() is defined. An object made by hand like this
        // does not have SetUp() run by the framework, so Go() builds the rider itself.
        struct Course : RiderOnCourse {
            void TestBody() override {}
            Ride Go(double dt) {
                Build(dt);
                mAvatar->StartAvatar();
                // Rounded rather than cut off, since 6.0 / dt can come out just below a whole
                // number. The rides take 180, 360, 720 and 864 frames, 6 s each.
                const int frames = static_cast<int>(std::lround(6.0 / dt));
                for (int i = 0; i < frames; ++i) {
                    // Called once a frame, so 144 fps makes 864 calls against 360 at 60 fps. The
                    // turn must scale with the frame time for the paths to agree.
                    mAvatar->ControlSteering(-0.5f); // held to the right
                    Frames(1);
                }
                return {mHooks.Counter("Distance"), mRider->GetTransform().Position().x};
            }
        } course;
        return course.Go(frameDelta);
    };
    const Ride reference = ride(1.0 / 60.0);
    // These two guard the comparison: a rider that hardly moved or never turned would match at any
    // frame rate.
    ASSERT_GT(reference.distance, 50.0f);
    ASSERT_LT(reference.x, -5.0f);
    struct Case {
        const char* name;
        double frameDelta;
    };
    const Case cases[] = {{"30 fps", 1.0 / 30.0}, {"120 fps", 1.0 / 120.0}, {"144 fps", 1.0 / 144.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ride r = ride(c.frameDelta);
        EXPECT_NEAR(r.distance, reference.distance, reference.distance * 0.01f);
        // x is negative on a ride to the right, so the tolerance needs its absolute value: a
        // negative one could never be met.
        EXPECT_NEAR(r.x, reference.x, std::fabs(reference.x) * 0.02f);
    }
}

} // namespace

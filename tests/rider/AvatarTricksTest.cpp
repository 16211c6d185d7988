// The rider's tricks on its test course: spins climb the spin ladder, a spin
// chained late completes the one before it, a clean landing scores the named
// combination (boosts included) and a bad one nothing, and log hops climb
// their own ladder until the rider touches the ground.
#include <cmath>
#include <string>
#include <vector>

#include "RiderTestKit.h"

namespace {

using namespace RiderTest;
using Frostrun::Avatar;
using Frostrun::AVATAR_STATE_TRICK;
using Frostrun::HudTextStyle;
using Frostrun::RiderSound;

class RiderDoingTricks : public RiderOnCourse {
protected:
    void SetUp() override {
        RiderOnCourse::SetUp();
        Prepare();
    }
    void Prepare() {
        const Engine::Json ladders = Parse(R"([{"ladderenum": "ladder_spin", "a": 100, "b": 250},
                                               {"ladderenum": "ladder_loghop", "a": 10, "b": 20}])");
        mHooks.ladders.LoadPointScale(&ladders);
        const Engine::Json list = Parse(R"([{"d0": "LEFT", "d1": "RIGHT", "name": "trick_switchback", "score": 300},
                                            {"d0": "LEFT", "name": "trick_left_360", "score": 100}])");
        mHooks.trickList.LoadTrickSequenceDB(&list);
        mAvatar->defaultJumpDuration = 2.0f; // room for several spins
    }
    float GimbalYaw() const {
        return Engine::DeltaAngle(0.0f, mAvatar->Gimbal()->GetTransform().LocalEulerAngles().y);
    }
    bool HasPopup(const std::string& text, HudTextStyle style) const {
        for (const auto& p : mHooks.popups)
            if (p.text == text && p.style == style) return true;
        return false;
    }
};

TEST_F(RiderDoingTricks, SpinsClimbTheLadderAndALateChainCompletesTheSpinBeforeIt) {
    mAvatar->ControlTrickLeft(1.0f); // jumps, then a RIGHT spin of 0.5 s
    ASSERT_TRUE(mAvatar->IsJumping());
    mAvatar->OnCollisionEnter(GroundContact()); // the snow it takes off from
    EXPECT_EQ(mAvatar->TrickSeq().Count(), 1) << "a take-off is no landing";
    EXPECT_EQ(mAvatar->LastTrickLanding().mSpins, 0);
    Frames(10);
    mAvatar->ControlTrickLeft(1.0f);
    EXPECT_EQ(mAvatar->TrickSeq().Count(), 1) << "half way round a new spin is refused";

    Frames(17); // 0.45 s of 0.5: past the input block, not yet finished
    ASSERT_TRUE(mAvatar->CheckStatus(AVATAR_STATE_TRICK));
    ASSERT_GT(mAvatar->TrickLerp().PercentDone(), mAvatar->TrickPercentInputBlock);
    ASSERT_LT(mAvatar->TrickLerp().PercentDone(), 1.0f);
    EXPECT_TRUE(mHooks.riderPopups.empty());
    mAvatar->ControlTrickRight(1.0f);
    EXPECT_EQ(mAvatar->TrickSeq().Count(), 2);
    EXPECT_EQ(mHooks.riderPopups, (std::vector<std::string>{"100"})) << "the first spin was completed and scored";
    EXPECT_FLOAT_EQ(mHooks.Counter("Spins"), 1.0f);
    EXPECT_NEAR(GimbalYaw(), 0.0f, 1.0f) << "the next spin starts from the finished pose";

    Frames(31);
    EXPECT_FALSE(mAvatar->CheckStatus(AVATAR_STATE_TRICK));
    mAvatar->ControlTrickForward(1.0f);
    Frames(31);
    EXPECT_EQ(mHooks.riderPopups, (std::vector<std::string>{"100", "250", "250"})) << "past the end, the last value";
    EXPECT_FLOAT_EQ(mHooks.Counter("Spins"), 3.0f) << "each spin counted once";
    EXPECT_FLOAT_EQ(mHooks.Counter("Score"), 600.0f);
    EXPECT_EQ(mAvatar->SpinPoints(), 600);
    EXPECT_EQ(mAvatar->SoundPlays(RiderSound::AirSpin), 3) << "a whoosh per spin";
}

TEST_F(RiderDoingTricks, TheLandingDecidesWhatTheCombinationScores) {
    struct Case {
        const char* name;
        int spins;                // RIGHT-button spins: LEFT, then the other button's RIGHT
        Frostrun::TrickBoost boost;
        float landingYaw;         // the gimbal's yaw as it touches down
        bool bClean;
        int comboPoints;
        const char* bubble;       // "" when there is none
        const char* riderPopup;   // the last rider pop-up
    };
    const Case cases[] = {
        {"clean after two spins", 2, {}, 0.0f, true, 300, "::popup_airtrick_congrats_level_2", "250"},
        {"doubled and a bonus", 2, {2.0f, 50.0f}, 10.0f, true, 700, "::popup_airtrick_congrats_level_2", "250"},
        {"one spin pops its points", 1, {1.0f, 50.0f}, 0.0f, true, 150, "", "150"},
        {"a bad landing loses the combination", 2, {}, 120.0f, false, 0, "", "250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(1.0 / 60.0);
        Prepare();
        mHooks.trickBoost = c.boost;
        mAvatar->ControlTrickRight(1.0f);
        Frames(31);
        if (c.spins > 1) {
            mAvatar->ControlTrickLeft(1.0f);
            Frames(31);
        }
        ASSERT_EQ(mAvatar->TrickSeq().Count(), c.spins);
        const float spinPoints = c.spins > 1 ? 350.0f : 100.0f;
        ASSERT_FLOAT_EQ(mHooks.Counter("Score"), spinPoints);
        Frames(70 - 31 * c.spins); // past the top of the 2 s jump: touching the snow now is a landing

        mAvatar->Gimbal()->GetTransform().SetLocalEulerAngles(Vec3(0, c.landingYaw, 0));
        mAvatar->OnCollisionEnter(GroundContact());
        EXPECT_FLOAT_EQ(mHooks.Counter("Score"), spinPoints + static_cast<float>(c.comboPoints));
        EXPECT_EQ(mAvatar->TrickSeq().Count(), 0);
        const Frostrun::TrickLanding& landing = mAvatar->LastTrickLanding();
        EXPECT_EQ(landing.bClean, c.bClean);
        EXPECT_EQ(landing.bScored, c.comboPoints > 0);
        EXPECT_EQ(landing.mPoints, c.comboPoints);
        EXPECT_EQ(landing.mSpins, c.spins);
        EXPECT_EQ(landing.mSpinPoints, static_cast<int>(spinPoints));
        if (*c.bubble) {
            ASSERT_EQ(mHooks.bubbles.size(), 1u);
            EXPECT_EQ(mHooks.bubbles[0].message, c.bubble);
            EXPECT_EQ(mHooks.bubbles[0].detail, "::ui_score_label " + std::to_string(c.comboPoints));
        } else {
            EXPECT_TRUE(mHooks.bubbles.empty());
        }
        ASSERT_FALSE(mHooks.riderPopups.empty());
        EXPECT_EQ(mHooks.riderPopups.back(), c.riderPopup);
        const std::string comboName = c.spins > 1 ? "::trick_switchback" : "::trick_left_360";
        EXPECT_EQ(HasPopup(comboName, HudTextStyle::PopupPerfect), c.bClean) << "the combination's name";
        EXPECT_EQ(HasPopup("::ui_popup_bad_landing", HudTextStyle::PopupBad), !c.bClean);
        EXPECT_EQ(mAvatar->SoundPlays(RiderSound::ComboSting), c.bClean ? 1 : 0);
    }
}

TEST_F(RiderDoingTricks, LogHopsClimbTheirLadderUntilTheGroundAndEveryRunStartsAtNone) {
    auto bounce = [this] {
        mAvatar->OnTriggerEnter(ColliderOf(mLog));
        mAvatar->OnTriggerExit(ColliderOf(mLog));
    };
    // Away from the log: every bounce is the one reported here.
    bounce();
    bounce();
    bounce();
    EXPECT_EQ(mHooks.riderPopups, (std::vector<std::string>{"10", "20", "20"}));
    EXPECT_FLOAT_EQ(mHooks.Counter("LogHops"), 3.0f);
    EXPECT_FLOAT_EQ(mHooks.Counter("Score"), 50.0f);
    mAvatar->OnCollisionEnter(GroundContact());
    EXPECT_EQ(mAvatar->LogCount(), 0);
    bounce();
    EXPECT_EQ(mHooks.riderPopups.back(), "10") << "the ground starts the ladder again";

    ASSERT_EQ(mAvatar->LogCount(), 1);
    mAvatar->StartAvatar();
    EXPECT_EQ(mAvatar->LogCount(), 0) << "a run starts with no log hops";
    bounce();
    mAvatar->Reset();
    EXPECT_EQ(mAvatar->LogCount(), 0);
}

} // namespace

namespace {

// Long jumps are how a designer tries tricks out: the tuning screen's jump
// duration, once changed, wins over the character's own.
TEST_F(RiderOnCourse, AnEditedJumpDurationBeatsTheCharactersOwn) {
    Frostrun::CharAssetInfo info = mModel->CharacterInfo();
    info.mJumpDuration = 0.5f;
    mModel->SetCharacterInfo(info);
    ASSERT_EQ(mHooks.tuning.count("Jump Duration"), 1u);
    auto framesInTheAir = [this] {
        mAvatar->Jump(Engine::Vec2());
        int n = 0;
        for (; mAvatar->IsJumping() && n < 600; ++n) Frames(1);
        Frames(2);
        return n;
    };
    const int own = framesInTheAir();
    EXPECT_NEAR(own, 30, 3) << "the character's 0.5 s";
    mHooks.EditTuning("Jump Duration", mAvatar->defaultJumpDuration); // saved file with the same value
    EXPECT_NEAR(framesInTheAir(), own, 1) << "an unchanged value keeps the character's";
    mHooks.EditTuning("Jump Duration", 1.5f);
    EXPECT_NEAR(framesInTheAir(), 90, 3);
}

} // namespace

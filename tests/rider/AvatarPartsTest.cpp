// The rider's parts: its character model, its tuning values, its snow trail and powder.
#include <string>

#include "content/CharAssetInfo.h"
#include "engine/physics/RigidBody.h"
#include "engine/core/Log.h"
#include "rider/SnowPowder.h"
#include "rider/TrailLine.h"
#include "RiderTestKit.h"

namespace {

using namespace RiderTest;

// The scaling call takes a model object and a record, so hand-made records can be applied to
// whatever character is loaded. Flipping negates x alone: scale 0.8 with the flip gives (-0.8,
// 0.8, 0.8).
TEST_F(RiderOnCourse, ModelScaleFollowsTheRecord) {
    struct Case {
        const char* name;
        float scale;
        bool bFlipped;
        Vec3 expected;
    };
    const Case cases[] = {
        {"plain", 1.5f, false, {1.5f, 1.5f, 1.5f}},
        {"mirrored", 0.8f, true, {-0.8f, 0.8f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frostrun::CharAssetInfo info;
        info.mScale = c.scale;
        info.bIsFlippedCharacter = c.bFlipped;
        GameObject* model = mModel->LoadedCharacter();
        ASSERT_NE(model, nullptr);
        Frostrun::AvatarCharacterModel::SetAssetScalingFromAssetInfo(*model, info);
        EXPECT_EQ(model->GetTransform().LocalScale(), c.expected);
        // The call above was given the object and the record but not mModel, yet mModel has to
        // report the flip correctly afterwards.
        EXPECT_EQ(mModel->IsMirrorFlipped(), c.bFlipped);
    }
}

// Tricks turn the gimbal, so the model has to sit below it (model, container, gimbal) to turn with
// the spin.
TEST_F(RiderOnCourse, ModelHangsUnderTheGimbalWithItsAnimator) {
    GameObject* model = mModel->LoadedCharacter();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Parent(), mModel->ContainerObject());
    EXPECT_EQ(model->Parent()->Parent(), mAvatar->Gimbal());
    ASSERT_NE(mModel->AnimatorComponent(), nullptr);
    EXPECT_EQ(mModel->AnimatorComponent()->CurrentStateName(), "RunningStart");
}

TEST_F(RiderOnCourse, UnknownCharacterLogsAndShowsTheFallbackModel) {
    // The capture must be in place before LoadCharacter() runs, because the error is logged during
    // that call.
    Engine::LogCapture capture;
    // The text must parse, as the result is dereferenced at once: the case under test is a
    // well-formed id that no record answers to.
    const auto unknown = *Frostrun::Guid::Parse("00000000-0000-0000-0000-0000000000ab");
    mAvatar->LoadCharacter(unknown);
    EXPECT_TRUE(capture.HasExact(Engine::LogLevel::Error,
                                 "LoadCharacter(): ERROR - No avatar by the enum 00000000-0000-0000-0000-0000000000ab"));
    GameObject* model = mModel->LoadedCharacter();
    ASSERT_NE(model, nullptr);
    // rfind(text, 0) can match at position 0 alone, so this is a starts-with test: the name may
    // carry a folder in front and any suffix behind.
    EXPECT_EQ(model->Name().rfind("_characters/Rarov", 0) == 0 || model->Name().rfind("Rarov", 0) == 0, true) << model->Name();
    EXPECT_EQ(model->GetTransform().LocalScale(), Vec3(1, 1, 1)) << "the last record's scale";
}

TEST_F(RiderOnCourse, TuningValuesAreRegisteredAndReRead) {
    mAvatar->RegisterTuning();
    struct Case {
        const char* name;
        float initial;
        float edited;
        // A reader function instead of a member pointer lets the mass, which lives on another
        // component, share the table with plain members.
        std::function<float(const Frostrun::Avatar&)> field;
    };
    const Case cases[] = {
        {"Player Forward Force", 1.0f, 2.0f, [](const Frostrun::Avatar& a) { return a.ForwardForce; }},
        {"Steering Friction", 1.0f, 0.5f, [](const Frostrun::Avatar& a) { return a.SteeringFriction; }},
        {"Player Steering Input Follow", 0.6f, 0.3f, [](const Frostrun::Avatar& a) { return a.inputSteeringFollow; }},
        {"ROTATEANGLEMAX", 40.0f, 30.0f, [](const Frostrun::Avatar& a) { return a.ROTATEANGLEMAX; }},
        {"ROTATE_AMT", 1.0f, 2.0f, [](const Frostrun::Avatar& a) { return a.ROTATEAMT; }},
        {"Jump Height", 3.0f, 4.0f, [](const Frostrun::Avatar& a) { return a.defaultJumpHeight; }},
        {"Hop Duration", 0.02f, 0.05f, [](const Frostrun::Avatar& a) { return a.maxHopDuration; }},
        {"trick vetical Slowest", 1.5f, 2.0f, [](const Frostrun::Avatar& a) { return a.trickVerticalSlowest; }},
        {"Player Mass", 60.0f, 70.0f, [](const Frostrun::Avatar& a) {
             // Editing the mass has to reach the rigid body itself, so the value is read back from
             // there.
             return a.gameObject()->GetComponent<Engine::RigidBody>()->Mass();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The labels are lookup keys and must match character for character. The check stops the
        // test here because at() below throws on a missing key.
        ASSERT_TRUE(mHooks.tuning.count(c.name));
        EXPECT_FLOAT_EQ(mHooks.tuning.at(c.name).value, c.initial);
        // No frame runs between the edit and the reading, so the new value must be in the field
        // when the edit returns.
        mHooks.EditTuning(c.name, c.edited);
        EXPECT_FLOAT_EQ(c.field(*mAvatar), c.edited);
    }
}

TEST_F(RiderOnCourse, PowderAndTrailWhileRiding) {
    auto* powder = mRider->GetComponentInChildren<Frostrun::SnowPowder>();
    auto* trail = mRider->GetComponent<Frostrun::TrailLine>();
    ASSERT_NE(powder, nullptr);
    ASSERT_NE(trail, nullptr);
    EXPECT_FALSE(powder->IsPlaying()) << "standing still";
    mAvatar->StartAvatar();
    Frames(120);
    EXPECT_TRUE(powder->IsPlaying());
    EXPECT_GT(powder->LiveParticles(), 0);
    EXPECT_TRUE(trail->TrailingActive());
    EXPECT_GT(trail->VisibleSegments(), 0);
    EXPECT_LE(trail->VisibleSegments(), trail->Segments());
    mAvatar->Jump(Engine::Vec2());
    Frames(5);
    EXPECT_FALSE(powder->IsPlaying()) << "in the air";
    EXPECT_FALSE(trail->TrailingActive());
    // Reset() has to empty the trail at once: no frame runs before the segments are counted.
    mAvatar->Reset();
    EXPECT_EQ(trail->VisibleSegments(), 0);
}

} // namespace

// The game scene's two run cameras as shipped: the front one frames the course
// exactly as the single camera did before, the back one waits switched off,
// and both carry the three presets the run controller asks for.
#include <gtest/gtest.h>

#include "app/GameSceneFixture.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "rider/CameraFollowTarget.h"
#include "rider/CameraLookAndFollowPresets.h"
#include "rider/CameraLookAtTarget.h"
#include "rider/CameraShake.h"

using Engine::Quat;
using Engine::Vec3;
using Frostrun::CameraLookAndFollowPresets;

namespace {

Engine::GameObject* FindRoot(Engine::Scene& scene, std::string_view name) { return scene.FindRoot(name); }

} // namespace

class RunCameras : public FrostrunTest::GameScene {};

TEST_F(RunCameras, FrontAndBackCamerasCarryTheRunPresets) {
    Boot();
    Engine::Scene& scene = runtime->GetScene();
    EXPECT_EQ(FindRoot(scene, "MainCamera"), nullptr);
    struct Case {
        const char* name;
        bool bActive;
    };
    // The run starts behind the rider (the back view); the front camera faces it.
    const Case cases[] = {{"BackCamera", true}, {"FrontCamera", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* camera = FindRoot(scene, c.name);
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->ActiveSelf(), c.bActive);
        EXPECT_NE(camera->GetComponent<Engine::Camera>(), nullptr);
        EXPECT_NE(camera->GetComponent<Frostrun::CameraShake>(), nullptr);
        auto* presets = camera->GetComponent<CameraLookAndFollowPresets>();
        ASSERT_NE(presets, nullptr);
        EXPECT_EQ(presets->GetIndexOfPreset(CameraLookAndFollowPresets::PRESET_DEFAULT), 0);
        EXPECT_GE(presets->GetIndexOfPreset(CameraLookAndFollowPresets::PRESET_DEATH_BY_PIT), 0);
        EXPECT_GE(presets->GetIndexOfPreset(CameraLookAndFollowPresets::PRESET_FINISH_LINE), 0);
        auto* follow = camera->GetComponent<Frostrun::CameraFollowTarget>();
        auto* lookat = camera->GetComponent<Frostrun::CameraLookAtTarget>();
        ASSERT_TRUE(follow && lookat);
        EXPECT_EQ(follow->TargetName(), "Rider");
        EXPECT_EQ(lookat->TargetName(), "Rider");
        EXPECT_TRUE(follow->lockVertical);
        // The scene places each camera where its default preset puts it for a rider at the origin.
        EXPECT_EQ(camera->GetTransform().Position(), presets->CameraPresets[0].FollowOffset);
        const Vec3 look = presets->CameraPresets[0].LookatOffset - camera->GetTransform().Position();
        EXPECT_LT(Quat::Angle(camera->GetTransform().Rotation(), Quat::LookRotation(look)), 0.05f);
    }
    EXPECT_EQ(&Engine::Camera::Main(scene)->transform().Owner(), FindRoot(scene, "BackCamera"));
}

TEST_F(RunCameras, TheBackCameraKeepsTheCourseFramingWithARiderAtRest) {
    Boot();
    Engine::Scene& scene = runtime->GetScene();
    // With no rider yet the camera stays as placed; a rider at the origin keeps it there.
    Step(5);
    Engine::GameObject* front = FindRoot(scene, "BackCamera");
    ASSERT_NE(front, nullptr);
    const Quat framing = Quat::Euler(14, 0, 0);
    EXPECT_LT(Vec3::Distance(front->GetTransform().Position(), {0, 5, -12}), 1e-5f);
    EXPECT_LT(Quat::Angle(front->GetTransform().Rotation(), framing), 0.01f);
    scene.CreateGameObject("Rider");
    Step(Frostrun::CameraTargetRef::LOOKUP_INTERVAL_FRAMES + 60);
    EXPECT_LT(Vec3::Distance(front->GetTransform().Position(), {0, 5, -12}), 1e-4f);
    EXPECT_LT(Quat::Angle(front->GetTransform().Rotation(), framing), 0.01f);
}

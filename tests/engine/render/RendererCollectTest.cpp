// The headless renderer collecting a scene: which objects become instances,
// what reaches them, how they are batched and ordered, and that steady frames
// allocate nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/Json.h"

using namespace Engine;

namespace {

// A camera at the origin looking down +z and a renderer drawing into 320x240.
class CameraAtOrigin : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so scene, camera and renderer start
    // fresh. The camera is not moved, so an object's world z is its depth.
    void SetUp() override {
        GameObject* cameraObject = scene.CreateGameObject("Camera");
        camera = cameraObject->AddComponent<Camera>();
        renderer = Renderer::CreateHeadless();
    }

    // The position is local to the parent when there is one. The default colour is opaque; an
    // alpha below 1 sends the object to the transparent batches.
    MeshRenderer* Add(const std::string& name, MeshKind kind, Vec3 position, Color color = Color::White(),
                      GameObject* parent = nullptr) {
        GameObject* object = scene.CreateGameObject(name, parent);
        object->GetTransform().SetLocalPosition(position);
        MeshRenderer* mr = object->AddComponent<MeshRenderer>();
        MeshKey key;
        key.kind = kind;
        mr->SetMesh(key);
        mr->SetColor(color);
        return mr;
    }

    void Render() { renderer->Render(&scene, 320, 240); }
    // This refers to the renderer's own frame, which the next Render fills again. Some tests keep
    // the reference over two renders and read the new content through it.
    const RenderFrame& Frame() const { return renderer->LastFrame(); }

    Scene scene;
    Camera* camera = nullptr;
    // Declared after the scene, so it is destroyed first.
    std::unique_ptr<Renderer> renderer;
};

bool SameColor(const Color& a, const Color& b) {
    return std::fabs(a.r - b.r) < 1e-6f && std::fabs(a.g - b.g) < 1e-6f && std::fabs(a.b - b.b) < 1e-6f &&
           std::fabs(a.a - b.a) < 1e-6f;
}

} // namespace

TEST_F(CameraAtOrigin, ManyBoxesAreOneBatch) {
    // The depths run from 10 to 59 and x from -2 to 2, so all 50 boxes are inside the view and
    // none is lost to culling.
    for (int i = 0; i < 50; ++i) Add("Box" + std::to_string(i), MeshKind::Box, {float(i % 5) - 2, 0, 10.0f + i});
    Render();
    ASSERT_EQ(Frame().batches.size(), 1u);
    EXPECT_EQ(Frame().batches[0].instanceCount, 50);
    EXPECT_EQ(Frame().instances.size(), 50u);
    EXPECT_EQ(renderer->DrawCalls(), 1);
}

TEST_F(CameraAtOrigin, OneBatchPerMeshWhateverTheOrder) {
    MeshKind kinds[] = {MeshKind::Box, MeshKind::Sphere, MeshKind::Box, MeshKind::Cone, MeshKind::Sphere,
                        MeshKind::Box};
    // The kinds alternate on purpose: joining just neighbours in scene order would give six
    // batches, not three.
    for (int i = 0; i < 6; ++i) Add("Thing" + std::to_string(i), kinds[i], {0, 0, 5.0f + i});
    Render();
    ASSERT_EQ(Frame().batches.size(), 3u);
    int total = 0;
    for (const DrawBatch& batch : Frame().batches) {
        EXPECT_FALSE(batch.bTransparent);
        // Each batch starts where the last one ended, so together they cover the instance list
        // without gaps or overlap.
        EXPECT_EQ(batch.firstInstance, total);
        total += batch.instanceCount;
    }
    EXPECT_EQ(total, 6);
    EXPECT_EQ(Frame().opaqueBatchCount, 3);
}

TEST_F(CameraAtOrigin, InactiveAndDisabledObjectsAreSkipped) {
    // Red, so the one instance left can be told from the white ones that must be skipped.
    MeshRenderer* shown = Add("Shown", MeshKind::Box, {0, 0, 5}, Color{1, 0, 0, 1});
    MeshRenderer* hidden = Add("Hidden", MeshKind::Box, {1, 0, 5});
    hidden->gameObject()->SetActive(false);
    GameObject* parent = scene.CreateGameObject("Parent");
    Add("UnderInactive", MeshKind::Box, {0, 1, 5}, Color::White(), parent);
    // The child is still active itself; it has to vanish because its parent is inactive, and to
    // come back with the parent below.
    parent->SetActive(false);
    MeshRenderer* disabled = Add("Disabled", MeshKind::Box, {-1, 0, 5});
    // This turns off the component while its object stays active, which is a separate check from
    // the two above.
    disabled->SetEnabled(false);
    Render();
    ASSERT_EQ(Frame().instances.size(), 1u);
    EXPECT_TRUE(SameColor(Frame().instances[0].color, shown->GetColor()));

    parent->SetActive(true);
    Render();
    EXPECT_EQ(Frame().instances.size(), 2u);
}

TEST_F(CameraAtOrigin, TintAlphaAndTransformReachTheInstance) {
    MeshRenderer* mr = Add("Box", MeshKind::Box, {1, 2, 8}, Color{0.2f, 0.4f, 0.6f, 1});
    mr->gameObject()->GetTransform().SetLocalScale({2, 3, 4});
    mr->SetAlpha(0.5f);
    Render();
    ASSERT_EQ(Frame().instances.size(), 1u);
    const InstanceData& instance = Frame().instances[0];
    EXPECT_TRUE(SameColor(instance.color, (Color{0.2f, 0.4f, 0.6f, 0.5f})));
    // At takes row and column: column 3 holds the position, and without a rotation the diagonal
    // holds the scale.
    EXPECT_FLOAT_EQ(instance.model.At(0, 3), 1);
    EXPECT_FLOAT_EQ(instance.model.At(1, 3), 2);
    EXPECT_FLOAT_EQ(instance.model.At(2, 3), 8);
    EXPECT_FLOAT_EQ(instance.model.At(0, 0), 2);
    EXPECT_FLOAT_EQ(instance.model.At(1, 1), 3);
    EXPECT_FLOAT_EQ(instance.model.At(2, 2), 4);
    ASSERT_EQ(Frame().batches.size(), 1u);
    // The colour was opaque when it was set; the alpha set afterwards moved the box to the
    // transparent side.
    EXPECT_TRUE(Frame().batches[0].bTransparent);
}

TEST_F(CameraAtOrigin, TransparentAfterOpaqueBackToFront) {
    // Added near, far, middle, so neither the order of creation nor its reverse gives the expected
    // result.
    Add("NearGlass", MeshKind::Sphere, {0, 0, 4}, Color{1, 1, 1, 0.5f});
    Add("Wall", MeshKind::Box, {0, 0, 20});
    Add("FarGlass", MeshKind::Sphere, {0, 0, 12}, Color{0, 0, 1, 0.3f});
    Add("MidGlass", MeshKind::Box, {0, 0, 8}, Color{0, 1, 0, 0.4f});
    Render();
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.batches.size(), 4u);
    EXPECT_EQ(f.opaqueBatchCount, 1);
    EXPECT_FALSE(f.batches[0].bTransparent);
    // Far, then mid, then near: each transparent one is its own batch here.
    float previous = 1e9f;
    // Batch 0 is the wall. The glass behind it in the list must come at depths 12, 8 and 4, so
    // that nearer glass blends over what is already drawn.
    for (std::size_t i = 1; i < f.batches.size(); ++i) {
        EXPECT_TRUE(f.batches[i].bTransparent);
        float z = f.instances[static_cast<std::size_t>(f.batches[i].firstInstance)].model.At(2, 3);
        EXPECT_LT(z, previous);
        previous = z;
    }
}

// Hidden pixels are turned away by the depth test before they are shaded only when
// what hides them is drawn first: meshes go nearest first, instances near to far.
TEST_F(CameraAtOrigin, OpaqueMeshesNearestFirstAndInstancesNearToFar) {
    // Made first, so the oldest mesh index: a big backdrop and far boxes.
    MeshRenderer* backdrop = Add("Backdrop", MeshKind::Plane, {0, 0, 60});
    Add("FarBox", MeshKind::Box, {0, 0, 40});
    Add("FarBox2", MeshKind::Box, {1, 0, 30});
    Add("NearSphere", MeshKind::Sphere, {0, 0, 6});
    Add("MidSphere", MeshKind::Sphere, {1, 0, 25});
    Add("NearestBox", MeshKind::Box, {-1, 0, 3});
    Add("Cone", MeshKind::Cone, {0, 0, 10});
    Add("Glass", MeshKind::Sphere, {0, 0, 2}, Color{1, 1, 1, 0.5f}); // transparent: after every opaque one
    // A frame large enough that both spheres keep their finest level, so they share one mesh.
    auto render = [this] { renderer->Render(&scene, 1280, 960); };
    render();
    // Still valid after the second render below, since the renderer reuses the same frame.
    const RenderFrame& f = Frame();
    ASSERT_EQ(f.opaqueBatchCount, 4);
    ASSERT_EQ(f.batches.size(), 5u);
    auto z = [&](int instance) { return f.instances[static_cast<std::size_t>(instance)].model.At(2, 3); };
    struct Expected {
        const char* name;
        std::vector<float> depths; // the batch's instances in drawing order
    };
    // A batch takes its place from its nearest instance: the boxes go first because of the one at
    // 3, although another stands at 40, behind the spheres and the cone.
    const Expected expected[] = {
        {"boxes, nearest at 3", {3, 30, 40}},
        {"spheres, nearest at 6", {6, 25}},
        {"cone at 10", {10}},
        {"backdrop at 60", {60}},
    };
    for (int b = 0; b < 4; ++b) {
        SCOPED_TRACE(expected[b].name);
        const DrawBatch& batch = f.batches[static_cast<std::size_t>(b)];
        EXPECT_FALSE(batch.bTransparent);
        ASSERT_EQ(batch.instanceCount, static_cast<int>(expected[b].depths.size()));
        for (int i = 0; i < batch.instanceCount; ++i) EXPECT_FLOAT_EQ(z(batch.firstInstance + i), expected[b].depths[static_cast<std::size_t>(i)]);
    }
    EXPECT_TRUE(f.batches[4].bTransparent);

    // Moving the backdrop nearest brings its batch to the front.
    backdrop->gameObject()->GetTransform().SetLocalPosition({0, 0, 1});
    render();
    ASSERT_EQ(f.batches.size(), 5u);
    // At depth 1 the backdrop is now nearer than the box at 3, so the whole order is worked out
    // again in every frame and not kept from the first.
    EXPECT_FLOAT_EQ(z(f.batches[0].firstInstance), 1);
    EXPECT_EQ(f.batches[0].instanceCount, 1);
    EXPECT_FLOAT_EQ(z(f.batches[1].firstInstance), 3);
}

TEST_F(CameraAtOrigin, ObjectsOutsideTheViewAreNotDrawn) {
    struct Case {
        std::string name;
        Vec3 position;
        bool bDrawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"far left", {-100, 0, 10}, false},
        {"far above", {0, 100, 10}, false},
        {"beyond the far plane", {0, 0, 2000}, false},
        {"centre just outside the view, box reaching in", {8.2f, 0, 10}, true},
    };
    // With a 60 degree view and a 4:3 frame, half the width at depth 10 is 10 * tan(30) * 4/3,
    // about 7.7. A centre at 8.2 is outside, but the box's bounding radius of 0.87 reaches back
    // in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer* mr = Add(c.name, MeshKind::Box, c.position);
        Render();
        EXPECT_EQ(Frame().instances.size(), c.bDrawn ? 1u : 0u);
        // Removed at once, so the next case counts its own object alone.
        scene.DestroyImmediate(mr->gameObject());
    }
}

// Fog that ends at 100 m hides whatever lies wholly past it; without fog only the far plane counts.
TEST_F(CameraAtOrigin, ObjectsWhollyPastTheFogAreNotDrawn) {
    struct Case {
        std::string name;
        bool bFog;
        Vec3 position;
        float scale;
        bool bDrawn;
    };
    const Case cases[] = {
        {"inside the fog", true, {0, 0, 60}, 1, true},
        {"just past its end", true, {0, 0, 102}, 1, false},
        {"off to the side, past its end by distance not depth", true, {60, 0, 85}, 1, false},
        {"centre past the end, a large box reaching back in", true, {0, 0, 104}, 10, true},
        {"no fog: drawn out to the far plane", false, {0, 0, 600}, 1, true},
    };
    // An object is dropped when its distance less its bounding radius is past 100. At (60, 0, 85)
    // that is 104.0 - 0.87, about 103, though the depth is just 85 and the box is within the view.
    // The large box at 104 has a radius of 8.66, reaches back to about 95 and is drawn.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera::Settings settings;
        settings.bFog = c.bFog;
        settings.fogStart = 20;
        settings.fogEnd = 100;
        camera->SetSettings(settings);
        MeshRenderer* mr = Add(c.name, MeshKind::Box, c.position);
        mr->transform().SetLocalScale({c.scale, c.scale, c.scale});
        Render();
        EXPECT_EQ(Frame().instances.size(), c.bDrawn ? 1u : 0u);
        scene.DestroyImmediate(mr->gameObject());
    }
}

TEST_F(CameraAtOrigin, OtherScenesAreNotDrawn) {
    Scene other;
    GameObject* stranger = other.CreateGameObject("Stranger");
    stranger->GetTransform().SetLocalPosition({0, 0, 5});
    // The same place as the box below, in view of the camera, so it can be missing only because it
    // belongs to another scene.
    stranger->AddComponent<MeshRenderer>();
    Add("Mine", MeshKind::Box, {0, 0, 5});
    Render();
    EXPECT_EQ(Frame().instances.size(), 1u);
}

TEST_F(CameraAtOrigin, CameraAndLightSettingsReachTheFrame) {
    Camera::Settings settings;
    settings.bFog = true;
    settings.fogStart = 5;
    settings.fogEnd = 50;
    settings.fogColor = {0.1f, 0.2f, 0.3f, 1};
    settings.clearColor = {0.3f, 0.2f, 0.1f, 1};
    camera->SetSettings(settings);
    GameObject* sun = scene.CreateGameObject("Sun");
    // The tiny z keeps the direction from running exactly along the up axis, where a look rotation
    // has no definite sideways axis.
    sun->GetTransform().SetLocalRotation(Quat::LookRotation({0, -1, 0.0001f}));
    DirectionalLight* light = sun->AddComponent<DirectionalLight>();
    DirectionalLight::Settings lightSettings;
    lightSettings.intensity = 0.5f;
    light->SetSettings(lightSettings);
    Render();
    const RenderFrame& f = Frame();
    EXPECT_TRUE(f.bFog);
    EXPECT_FLOAT_EQ(f.fogStart, 5);
    EXPECT_FLOAT_EQ(f.fogEnd, 50);
    EXPECT_TRUE(SameColor(f.fogColor, settings.fogColor));
    EXPECT_TRUE(SameColor(f.clearColor, settings.clearColor));
    // The light shines down, so surfaces facing up are lit: the direction points up.
    EXPECT_NEAR(f.lightDirection.y, 1.0f, 1e-3f);
    // Half the intensity halves the light's default red of 1.
    EXPECT_FLOAT_EQ(f.lightColor.r, 0.5f);
}

// A sky turns the fog and the clear colour to its horizon and hands the backend
// view rays through the frame's corners (camera pitched 20 degrees down).
TEST_F(CameraAtOrigin, SkyGivesTheFogItsHorizonAndTheCornerRays) {
    Camera::Settings settings;
    settings.bFog = true;
    settings.fogColor = {0.1f, 0.2f, 0.3f, 1};
    settings.fieldOfView = 60;
    camera->SetSettings(settings);
    // A positive pitch turns the view down.
    camera->transform().SetLocalRotation(Quat::Euler(20, 0, 0));
    // Rendered once without a sky, to show that the camera's own fog colour is used then and to
    // have a number of draw calls to compare with.
    Render();
    EXPECT_FALSE(Frame().bSky);
    EXPECT_TRUE(SameColor(Frame().fogColor, settings.fogColor));
    const int callsWithoutSky = renderer->DrawCalls();

    SkyGradient* sky = scene.CreateGameObject("Sky")->AddComponent<SkyGradient>();
    SkyGradient::Settings colours;
    colours.horizon = {0.9f, 0.8f, 0.7f, 1};
    colours.height = 45;
    sky->SetSettings(colours);
    Render();
    const RenderFrame& f = Frame();
    ASSERT_TRUE(f.bSky);
    // The horizon wins over the camera's fog colour while a sky exists, so distant objects fade
    // into the same colour that the sky shows behind them.
    EXPECT_TRUE(SameColor(f.fogColor, colours.horizon));
    EXPECT_TRUE(SameColor(f.clearColor, colours.horizon));
    // The setting is in degrees and the frame carries radians: 45 becomes about 0.785.
    EXPECT_NEAR(f.skyHeight, 45 * DEG_TO_RAD, 1e-5f);
    EXPECT_EQ(renderer->DrawCalls(), callsWithoutSky + 1);
    // Top rays look 20 - 30 = 10 degrees up, bottom ones 50 degrees down (at the centre column).
    auto elevation = [](Vec3 ray) { return std::atan2(ray.y, std::hypot(ray.x, ray.z)) / DEG_TO_RAD; };
    // Rays 0 and 1 are the bottom corners, 2 and 3 the top ones, left before right. The mean of a
    // left and a right ray cancels their sideways parts and leaves the middle column, where the
    // angles can be worked out from pitch and field of view alone.
    Vec3 topMiddle = (f.skyRays[2] + f.skyRays[3]) * 0.5f, bottomMiddle = (f.skyRays[0] + f.skyRays[1]) * 0.5f;
    EXPECT_NEAR(elevation(topMiddle), 10.0f, 0.1f);
    EXPECT_NEAR(elevation(bottomMiddle), -50.0f, 0.1f);
    EXPECT_LT(f.skyRays[0].x, f.skyRays[1].x) << "left corners first";
}

TEST_F(CameraAtOrigin, HighestDepthCameraDraws) {
    GameObject* second = scene.CreateGameObject("Second");
    Camera* other = second->AddComponent<Camera>();
    Camera::Settings settings;
    settings.depth = 1;
    other->SetSettings(settings);
    EXPECT_EQ(Camera::Main(scene), other);
    // An inactive camera does not count, however high its depth, so the choice falls back to the
    // first one.
    second->SetActive(false);
    EXPECT_EQ(Camera::Main(scene), camera);
}

TEST_F(CameraAtOrigin, SteadyFramesDoNotAllocate) {
    MeshKind kinds[] = {MeshKind::Box, MeshKind::Wedge, MeshKind::Cylinder, MeshKind::Cone, MeshKind::Sphere,
                        MeshKind::Capsule};
    // Six kinds of mesh at depths from 5 to 154.5, with every seventh object transparent, so
    // batching, sorting and the choice of levels all have work to do.
    for (int i = 0; i < 300; ++i)
        Add("Object" + std::to_string(i), kinds[i % 6], {float(i % 10) - 5, 0, 5.0f + i * 0.5f},
            Color{1, 1, 1, i % 7 == 0 ? 0.5f : 1.0f});
    UiDrawList ui;
    // Reserved ahead, so that the list's own growth cannot be counted against the renderer: 30
    // quads and one clip fit easily.
    ui.quads.reserve(64);
    ui.clips.reserve(4);
    renderer->SetUiDrawList(&ui);
    // The list is refilled in every frame as a real UI would do. Every other quad is clipped, so
    // the clip changes at each quad.
    auto fillUi = [&ui] {
        ui.Clear();
        int clip = ui.AddClip({0, 0, 100, 100});
        for (int i = 0; i < 30; ++i) ui.Add({{float(i), 0, 10, 10}, 0, 0, 1, 1, Color::White(), 0, i % 2 ? clip : -1});
    };
    // The first frames may allocate while meshes are built and buffers grow to their size;
    // counting starts after them.
    for (int i = 0; i < 3; ++i) {
        fillUi();
        Render();
    }
    std::uint64_t before = AllocationCounter::Count();
    for (int i = 0; i < 20; ++i) {
        fillUi();
        Render();
    }
    EXPECT_EQ(AllocationCounter::Count() - before, 0u);
    // Without this the test would also pass if culling had left nothing to draw.
    EXPECT_GT(Frame().instances.size(), 100u);
}

TEST(MeshRendererFields, ReadFromTheTemplate) {
    struct Case {
        std::string name;
        std::string json;
        MeshKind kind;
        Vec3 size;
        float radius;
        Color color;
    };
    // Fields missing from the JSON keep their defaults: the box still has a radius of 0.5 and the
    // sphere a size of 1 each way. Three colour numbers mean an alpha of 1, and a single size
    // number is used for all three axes.
    const Case cases[] = {
        {"box with size and colour", R"({"type":"MeshRenderer","mesh":"box","size":[2,3,4],"color":[1,0,0,0.5]})",
         MeshKind::Box, {2, 3, 4}, 0.5f, {1, 0, 0, 0.5f}},
        {"sphere, colour without alpha", R"({"type":"MeshRenderer","mesh":"sphere","radius":2,"color":[0,1,0]})",
         MeshKind::Sphere, {1, 1, 1}, 2.0f, {0, 1, 0, 1}},
        {"ramp is a wedge, one number is a cube", R"({"type":"MeshRenderer","mesh":"ramp","size":3})",
         MeshKind::Wedge, {3, 3, 3}, 0.5f, Color::White()},
        {"bad colour keeps white", R"({"type":"MeshRenderer","mesh":"cone","color":"red"})", MeshKind::Cone,
         {1, 1, 1}, 0.5f, Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonParseResult parsed = JsonReader::Parse(c.json);
        ASSERT_TRUE(parsed.value);
        // The component belongs to no object here; reading its fields has to work without one.
        MeshRenderer mr;
        mr.ReadFields(*parsed.value);
        EXPECT_EQ(mr.Key().kind, c.kind);
        EXPECT_EQ(mr.Key().size, c.size);
        EXPECT_FLOAT_EQ(mr.Key().radius, c.radius);
        EXPECT_TRUE(SameColor(mr.GetColor(), c.color));
    }
}

TEST(MeshRendererFields, UnknownMeshWarnsAndShowsABox) {
    // The capture must exist before the fields are read, or the warning would be missed.
    LogCapture capture;
    MeshRenderer mr;
    mr.ReadFields(*JsonReader::Parse(R"({"type":"MeshRenderer","mesh":"teapot"})").value);
    EXPECT_EQ(mr.Key().kind, MeshKind::Box);
    EXPECT_TRUE(capture.HasExact(LogLevel::Warning, "MeshRenderer: unknown mesh, showing a box: teapot"));
}

namespace {

// The rings are left at their default, which the levels halve along with the segments.
MeshKey RoundKey(MeshKind kind, int segments) {
    MeshKey key;
    key.kind = kind;
    key.segments = segments;
    return key;
}

} // namespace

// A round mesh small on screen is drawn with fewer segments: the coarsest whose
// outline strays from the round shape by at most half a pixel, fog dimming the
// stray. A unit-diameter 12-segment cylinder in a 60 degree view 240 pixels high
// is 104/depth pixels in radius: 6 segments from 28 m, 3 from 104 m.
TEST_F(CameraAtOrigin, SmallRoundMeshesAreDrawnCoarser) {
    struct Case {
        std::string name;
        MeshKind kind;
        Vec3 position;
        Vec3 scale;
        bool bFog;
        int frameHeight;
        int expectedSegments;
    };
    const Case cases[] = {
        {"near: every segment", MeshKind::Cylinder, {0, 0, 5}, {1, 1, 1}, false, 240, 12},
        {"just nearer than the first step", MeshKind::Cylinder, {0, 0, 27}, {1, 1, 1}, false, 240, 12},
        {"mid-distance: half", MeshKind::Cylinder, {0, 0, 40}, {1, 1, 1}, false, 240, 6},
        {"far: a triangle", MeshKind::Cylinder, {0, 0, 150}, {1, 1, 1}, false, 240, 3},
        {"off to the side, the depth counts", MeshKind::Cylinder, {20, 0, 40}, {1, 1, 1}, false, 240, 6},
        {"four times the frame keeps the detail", MeshKind::Cylinder, {0, 0, 40}, {1, 1, 1}, false, 960, 12},
        {"four times the size keeps the detail", MeshKind::Cylinder, {0, 0, 40}, {4, 4, 4}, false, 240, 12},
        {"a tall thin pole: its length does not count", MeshKind::Cylinder, {0, 0, 10}, {0.1f, 10, 0.1f}, false, 240, 6},
        {"half way into the fog halves the stray", MeshKind::Cylinder, {0, 0, 60}, {1, 1, 1}, true, 240, 3},
        {"the same without fog", MeshKind::Cylinder, {0, 0, 60}, {1, 1, 1}, false, 240, 6},
        {"a sphere counts its height too", MeshKind::Sphere, {0, 0, 40}, {0.1f, 4, 0.1f}, false, 240, 12},
        {"a box stays a box", MeshKind::Box, {0, 0, 150}, {1, 1, 1}, false, 240, 12},
    };
    // The stray in pixels is the level's sagitta times the radius on screen. At 40 m the radius is
    // 104 / 40 = 2.6: six segments stray 0.134 * 2.6 = 0.35 and are allowed, three stray 1.3 and
    // are not. At 27 m even six stray 0.52, so all twelve stay. At 60 m three segments stray 0.87;
    // half way from fog start 20 to fog end 100 this counts as 0.43, and the triangle is allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera::Settings settings;
        settings.bFog = c.bFog;
        settings.fogStart = 20;
        settings.fogEnd = 100;
        camera->SetSettings(settings);
        GameObject* object = scene.CreateGameObject(c.name);
        object->GetTransform().SetLocalPosition(c.position);
        // For the cylinder the width sets the radius: the pole is 0.1 wide and 10 tall, about one
        // pixel in radius at 10 m, so six segments will do. The sphere counts its largest side, 4,
        // and keeps twelve.
        object->GetTransform().SetLocalScale(c.scale);
        MeshKey key = RoundKey(c.kind, 12);
        object->AddComponent<MeshRenderer>()->SetMesh(key);
        // The width follows the height at 4:3, so a case changes the number of pixels and not the
        // shape of the view.
        renderer->Render(&scene, c.frameHeight * 4 / 3, c.frameHeight);
        ASSERT_EQ(Frame().batches.size(), 1u);
        MeshKey expected = key;
        if (c.expectedSegments != key.segments) {
            expected.segments = c.expectedSegments;
            // The default 8 rings halve to 4 and then 2. They must match as well, since the key
            // with its rings decides which mesh the cache returns.
            expected.rings = c.expectedSegments == 6 ? 4 : 2;
        }
        EXPECT_EQ(renderer->Meshes().Mesh(Frame().batches[0].mesh).indices.size(),
                  MeshBuilder::Build(expected).indices.size());
        // Asking the cache for the expected key must give the very index that was drawn; an equal
        // copy under another index would split batches.
        EXPECT_EQ(Frame().batches[0].mesh, renderer->Meshes().Acquire(expected));
        scene.DestroyImmediate(object);
    }
}

// However many coins line the course, near to far, they take one draw call per level.
TEST_F(CameraAtOrigin, LevelsKeepDrawCallsFlatAsObjectsGrow) {
    struct Case {
        std::string name;
        int coins;
    };
    for (const Case& c : {Case{"a dozen", 12}, Case{"four hundred", 400}}) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> made;
        for (int i = 0; i < c.coins; ++i) {
            GameObject* coin = scene.CreateGameObject("Coin");
            // The coins are spread evenly from depth 3 to 300 whatever their number, so both cases
            // cross the steps near 28 and 104 m and show all three levels.
            coin->GetTransform().SetLocalPosition({float(i % 3) - 1, 0, 3.0f + 297.0f * float(i) / float(c.coins - 1)});
            coin->AddComponent<MeshRenderer>()->SetMesh(RoundKey(MeshKind::Cylinder, 12));
            made.push_back(coin);
        }
        Render();
        EXPECT_EQ(Frame().instances.size(), static_cast<std::size_t>(c.coins));
        EXPECT_EQ(Frame().batches.size(), 3u);
        EXPECT_EQ(renderer->DrawCalls(), 3);
        std::int64_t triangles = 0;
        // The total is worked out again from the batches, to check the renderer's own figure.
        for (const DrawBatch& batch : Frame().batches)
            triangles += batch.instanceCount * static_cast<std::int64_t>(renderer->Meshes().Mesh(batch.mesh).indices.size() / 3);
        EXPECT_EQ(renderer->Triangles(), triangles);
        const auto finest = static_cast<std::int64_t>(MeshBuilder::Build(RoundKey(MeshKind::Cylinder, 12)).indices.size() / 3);
        // A dozen coins stand 27 m apart: one has 44 triangles, three have 20 and eight have 8,
        // together 168. The bound is 12 * 44 / 2 = 264.
        EXPECT_LT(triangles, c.coins * finest / 2) << "most of the line is far off";
        for (GameObject* coin : made) scene.DestroyImmediate(coin);
    }
}

// Blob shadows lie flat on the snow under the things that cast them: however many
// there are, each shadow mesh (and level) is one draw call, before the transparent
// things that stand up, which still go back to front.
TEST_F(CameraAtOrigin, ShadowsKeepDrawCallsFlatAsObjectsGrow) {
    // The alpha of 0.32 is also how the shadows are recognised below: they are under 0.35 and the
    // glass, at 0.4, is over it.
    const Color shade{0.16f, 0.22f, 0.36f, 0.32f};
    struct Case {
        std::string name;
        int objects;
    };
    // Filled by the first case and compared in the second, so the order of the cases matters.
    int callsForADozen = -1;
    for (const Case& c : {Case{"a dozen", 12}, Case{"four hundred", 400}}) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> made;
        for (int i = 0; i < c.objects; ++i) {
            GameObject* thing = scene.CreateGameObject("Thing");
            // The same twelve distances each time, so the same levels show.
            thing->GetTransform().SetLocalPosition({0.4f * float((i / 12) % 5) - 0.8f, -1.5f, 3.0f + 27.0f * float(i % 12)});
            made.push_back(thing);
            GameObject* body = scene.CreateGameObject("Body", thing);
            body->GetTransform().SetLocalPosition({0, 0.8f, 0});
            body->AddComponent<MeshRenderer>()->SetMesh(RoundKey(MeshKind::Cylinder, 12));
            // Round shadows under every other one, square ones under the rest, slightly tilted as on a slope.
            GameObject* shadow = scene.CreateGameObject("Shadow", thing);
            shadow->GetTransform().SetLocalPosition({0, 0.02f, 0});
            shadow->GetTransform().SetLocalEulerAngles({-12, 0, 0});
            // Squashed to a hundredth of its height: being flat is what sets a shadow apart from
            // transparent things that stand up.
            shadow->GetTransform().SetLocalScale({1.1f, 0.01f, 1.1f});
            MeshRenderer* mr = shadow->AddComponent<MeshRenderer>();
            // The even ones are round with 20 segments, more than the body's 12, so shadows and
            // bodies do not share their finest mesh.
            mr->SetMesh(i % 2 ? MeshKey{} : RoundKey(MeshKind::Cylinder, 20));
            mr->SetColor(shade);
        }
        // Two standing glass things, far and near, between the shadows.
        Add("FarGlass", MeshKind::Sphere, {0, 0, 40}, Color{1, 1, 1, 0.4f}, made.front());
        Add("NearGlass", MeshKind::Sphere, {0, 0, 5}, Color{1, 1, 1, 0.4f}, made.front());
        Render();
        const RenderFrame& f = Frame();
        // A body and a shadow for each thing, plus the two pieces of glass; nothing is lost to
        // culling.
        EXPECT_EQ(f.instances.size(), static_cast<std::size_t>(2 * c.objects + 2));
        int shadowInstances = 0;
        std::size_t b = static_cast<std::size_t>(f.opaqueBatchCount);
        // Starts at the first transparent batch and stops at the first that is not a shadow. A
        // shadow drawn after the glass would be missing from the count, and b is left at the first
        // glass batch.
        for (; b < f.batches.size() && f.instances[static_cast<std::size_t>(f.batches[b].firstInstance)].color.a < 0.35f; ++b) {
            EXPECT_TRUE(f.batches[b].bTransparent);
            shadowInstances += f.batches[b].instanceCount;
        }
        EXPECT_EQ(shadowInstances, c.objects) << "every shadow comes before the glass";
        ASSERT_EQ(f.batches.size(), b + 2) << "then the glass, one batch each";
        auto z = [&](std::size_t batch) { return f.instances[static_cast<std::size_t>(f.batches[batch].firstInstance)].model.At(2, 3); };
        EXPECT_GT(z(b), z(b + 1)) << "far glass before near glass";
        if (callsForADozen < 0)
            callsForADozen = renderer->DrawCalls();
        else
            EXPECT_EQ(renderer->DrawCalls(), callsForADozen);
        // At most three levels of the body, three of the round shadow and one square shadow mesh,
        // and two for the glass: nine.
        EXPECT_LE(renderer->DrawCalls(), 3 + 4 + 2) << "body levels, shadow meshes and levels, glass";
        // The inner loop stops before b, so bodies and shadows are compared with each other but
        // the glass is left out: its two spheres may share a mesh and still need separate batches
        // to keep their order.
        for (std::size_t i = 0; i < f.batches.size(); ++i)
            for (std::size_t j = i + 1; j < b; ++j) EXPECT_NE(f.batches[i].mesh, f.batches[j].mesh) << "a mesh split in two batches";
        for (GameObject* thing : made) scene.DestroyImmediate(thing);
    }
}

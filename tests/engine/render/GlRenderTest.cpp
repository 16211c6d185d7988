// Drawing with a real OpenGL context (SDL's offscreen EGL driver, or the X
// display when that is missing): pixels read back from the frame. Skipped, with
// the reason, on a machine where no GL 3.3 context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <stb/stb_image.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyGradient.h"
#include "engine/render/UiDrawList.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "platform/DesktopWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Mesa keeps driver state for the life of the process (and SDL unloads the
// driver first), so what the GL tests allocate is left out of the leak check.
#define FROSTRUN_IGNORE_GL_LEAKS 1
#endif

using namespace Engine;
using Frostrun::Platform::DesktopWindow;

namespace {

constexpr int WIDTH = 160;
constexpr int HEIGHT = 120;

struct Pixel {
    int r, g, b;
};

// A window with a GL context, a camera at the origin looking down +z, a blue
// clear colour and flat full-white light (so a surface shows exactly its colour).
class GlScene : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef FROSTRUN_IGNORE_GL_LEAKS
        __lsan_disable();
#endif
        Log::SetPrintToStderr(false);
        std::string error;
        if (!OpenWindow(error)) GTEST_SKIP() << "no OpenGL context here: " << error;
        renderer = window.GetRenderer();
        GameObject* cameraObject = scene.CreateGameObject("Camera");
        camera = cameraObject->AddComponent<Camera>();
        Camera::Settings settings;
        settings.clearColor = {0, 0, 1, 1};
        camera->SetSettings(settings);
        DirectionalLight* light = scene.CreateGameObject("Sun")->AddComponent<DirectionalLight>();
        DirectionalLight::Settings flat;
        flat.intensity = 0;
        flat.ambient = Color::White();
        light->SetSettings(flat);
    }
    void TearDown() override {
        window.Close();
        Log::SetPrintToStderr(true);
#ifdef FROSTRUN_IGNORE_GL_LEAKS
        __lsan_enable();
#endif
    }

    bool OpenWindow(std::string& error) {
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (chosen) return window.Open(WIDTH, HEIGHT, "render test", error, std::string(chosen) == "offscreen");
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        bool bOpen = window.Open(WIDTH, HEIGHT, "render test", error, true);
        unsetenv("SDL_VIDEODRIVER");
        // An unmapped X window has no pixels to read back, so this one is shown.
        if (!bOpen && std::getenv("DISPLAY")) bOpen = window.Open(WIDTH, HEIGHT, "render test", error, false);
        return bOpen;
    }

    MeshRenderer* Add(MeshKind kind, Vec3 position, Color color) {
        GameObject* object = scene.CreateGameObject("Thing");
        object->GetTransform().SetLocalPosition(position);
        MeshRenderer* mr = object->AddComponent<MeshRenderer>();
        MeshKey key;
        key.kind = kind;
        mr->SetMesh(key);
        mr->SetColor(color);
        return mr;
    }

    void Draw() {
        int w = 0, h = 0;
        window.DrawableSize(w, h);
        renderer->Render(&scene, w, h);
        ASSERT_TRUE(renderer->Backend().ReadPixels(renderer->LastFrame(), pixels));
        width = w;
        height = h;
    }
    // x, y as a fraction of the frame, from the top-left.
    Pixel At(float fx, float fy) const {
        int x = static_cast<int>(fx * (width - 1)), y = static_cast<int>(fy * (height - 1));
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Pixel AtPixel(int x, int y) const {
        std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    DesktopWindow window;
    Renderer* renderer = nullptr;
    Scene scene;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};

void ExpectNear(const Pixel& p, Pixel expected, int tolerance = 3) {
    EXPECT_NEAR(p.r, expected.r, tolerance);
    EXPECT_NEAR(p.g, expected.g, tolerance);
    EXPECT_NEAR(p.b, expected.b, tolerance);
}

} // namespace

TEST_F(GlScene, RedBoxIsRedWhereItShouldBe) {
    // To the right of the view's centre (x is right, z forward).
    Add(MeshKind::Box, {1.5f, 0, 5}, {1, 0, 0, 1});
    Draw();
    ExpectNear(At(0.5f + 1.5f / 5 / 0.577f / (4.0f / 3) / 2, 0.5f), {255, 0, 0});
    ExpectNear(At(0.5f, 0.5f), {0, 0, 255});
    ExpectNear(At(0.2f, 0.5f), {0, 0, 255});
    ExpectNear(At(0.02f, 0.02f), {0, 0, 255});
}

TEST_F(GlScene, BoxAboveTheCentreIsDrawnInTheUpperHalf) {
    Add(MeshKind::Box, {0, 1.2f, 5}, {0, 1, 0, 1});
    Draw();
    ExpectNear(At(0.5f, 0.5f - 1.2f / 5 / 0.577f / 2), {0, 255, 0});
    ExpectNear(At(0.5f, 0.8f), {0, 0, 255});
}

TEST_F(GlScene, PlaneShowsItsUpperSideOnly) {
    struct Case {
        std::string name;
        float cameraY;
        Vec3 look;
        Pixel expected;
    };
    const Case cases[] = {
        {"seen from above", 5, {0, -1, 0.001f}, {255, 255, 0}},
        {"seen from below: culled", -5, {0, 1, 0.001f}, {0, 0, 255}},
    };
    MeshRenderer* plane = Add(MeshKind::Plane, {0, 0, 0}, {1, 1, 0, 1});
    MeshKey key = plane->Key();
    key.size = {20, 1, 20};
    plane->SetMesh(key);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->transform().SetLocalPosition({0, c.cameraY, 0});
        camera->transform().SetLocalRotation(Quat::LookRotation(c.look));
        Draw();
        ExpectNear(At(0.5f, 0.5f), c.expected);
    }
}

TEST_F(GlScene, FogDarkensWithDistance) {
    Camera::Settings settings = camera->GetSettings();
    settings.bFog = true;
    settings.fogColor = Color::Black();
    settings.fogStart = 2;
    settings.fogEnd = 60;
    camera->SetSettings(settings);
    MeshRenderer* box = Add(MeshKind::Box, {0, 0, 4}, {1, 0, 0, 1});
    int previous = 300; // above any channel value
    for (float z : {4.0f, 15.0f, 30.0f, 45.0f}) {
        SCOPED_TRACE(z);
        box->transform().SetLocalPosition({0, 0, z});
        Draw();
        Pixel p = At(0.5f, 0.5f);
        EXPECT_LT(p.r, previous - 20);
        EXPECT_LE(p.g, 3);
        previous = p.r;
    }
    // Nearer than the fog's start: untouched.
    box->transform().SetLocalPosition({0, 0, 2.2f});
    settings.fogStart = 5;
    camera->SetSettings(settings);
    Draw();
    ExpectNear(At(0.5f, 0.5f), {255, 0, 0});
}

// The sky replaces the clear colour: deep blue at the top of a level view, the
// horizon colour across the middle, and a far fogged box melts into that horizon.
TEST_F(GlScene, SkyGradientIsBluerOverheadAndFogTakesTheHorizon) {
    SkyGradient* sky = scene.CreateGameObject("Sky")->AddComponent<SkyGradient>();
    SkyGradient::Settings colours;
    colours.zenith = {0.1f, 0.3f, 0.9f, 1};
    colours.horizon = {0.9f, 0.9f, 0.85f, 1};
    colours.height = 30;
    sky->SetSettings(colours);
    Camera::Settings settings = camera->GetSettings();
    settings.fieldOfView = 60; // the top row looks 30 degrees up: the full zenith colour
    settings.bFog = true;
    settings.fogColor = Color::Black(); // the sky's horizon must win over this
    settings.fogStart = 1;
    settings.fogEnd = 37; // the box's near face is past it, though its bounds reach nearer
    camera->SetSettings(settings);
    Add(MeshKind::Box, {0, -3, 40}, {1, 0, 0, 1})->transform().SetLocalScale({4, 4, 4});
    Draw();
    Pixel top = At(0.5f, 0.0f), horizon = At(0.2f, 0.5f), far = At(0.5f, 0.5f + 3.0f / 40.0f / 0.577f / 2.0f);
    EXPECT_GT(top.b - top.r, 150) << top.r << " " << top.g << " " << top.b;
    EXPECT_LT(std::abs(horizon.b - horizon.r), 20) << horizon.r << " " << horizon.g << " " << horizon.b;
    EXPECT_GT(top.b - top.r, horizon.b - horizon.r + 100);
    for (Pixel p : {horizon, far}) {
        EXPECT_NEAR(p.r, 230, 8);
        EXPECT_NEAR(p.g, 230, 8);
        EXPECT_NEAR(p.b, 217, 8);
    }
    EXPECT_EQ(renderer->DrawCalls(), 2); // the sky and the box
}

// The sky fills only what the opaque objects leave uncovered, and see-through objects blend over it.
TEST_F(GlScene, SkyStaysBehindOpaqueAndUnderTransparentObjects) {
    SkyGradient* sky = scene.CreateGameObject("Sky")->AddComponent<SkyGradient>();
    SkyGradient::Settings colours;
    colours.zenith = {0, 0, 1, 1};
    colours.horizon = {0, 0, 1, 1}; // one flat blue, so any pixel of sky reads the same
    sky->SetSettings(colours);
    Add(MeshKind::Box, {-1, 0, 4}, {1, 0, 0, 1});
    Add(MeshKind::Box, {1, 0, 4}, {0, 1, 0, 0.5f});
    Draw();
    ExpectNear(At(0.1f, 0.1f), {0, 0, 255});
    ExpectNear(At(0.5f - 1.0f / 4 / 0.577f / (4.0f / 3) / 2, 0.5f), {255, 0, 0});
    ExpectNear(At(0.5f + 1.0f / 4 / 0.577f / (4.0f / 3) / 2, 0.5f), {0, 128, 128});
}

TEST_F(GlScene, AlphaBlendsOverWhatIsBehind) {
    Add(MeshKind::Box, {0, 0, 4}, {1, 0, 0, 0.5f});
    Draw();
    ExpectNear(At(0.5f, 0.5f), {128, 0, 128});
    // Over an opaque green wall further back, drawn first whatever the order added.
    MeshRenderer* wall = Add(MeshKind::Box, {0, 0, 8}, {0, 1, 0, 1});
    MeshKey key = wall->Key();
    key.size = {30, 30, 0.5f};
    wall->SetMesh(key);
    Draw();
    ExpectNear(At(0.5f, 0.5f), {128, 128, 0});
    ExpectNear(At(0.05f, 0.5f), {0, 255, 0});
}

TEST_F(GlScene, ManyBoxesAreOneDrawCall) {
    for (int i = 0; i < 200; ++i) Add(MeshKind::Box, {float(i % 20) - 10, float(i / 20) - 5, 30}, {1, 1, 1, 1});
    Draw();
    EXPECT_EQ(renderer->DrawCalls(), 1);
    EXPECT_EQ(renderer->LastFrame().instances.size(), 200u);
}

TEST_F(GlScene, UiQuadsAreDrawnInTheirRectsAndClipped) {
    UiDrawList ui;
    // Red rect at (10, 20) 30x40 pixels, top-left origin.
    ui.Add({{10, 20, 30, 40}, 0, 0, 1, 1, {1, 0, 0, 1}, 0, -1});
    // Green square at (80, 10) 60x60 clipped to (100, 30) 20x20.
    int clip = ui.AddClip({100, 30, 20, 20});
    ui.Add({{80, 10, 60, 60}, 0, 0, 1, 1, {0, 1, 0, 1}, 0, clip});
    // Half-transparent white over the blue clear colour.
    ui.Add({{0, 100, 20, 20}, 0, 0, 1, 1, {1, 1, 1, 0.5f}, 0, -1});
    renderer->SetUiDrawList(&ui);
    Draw();
    ASSERT_EQ(width, WIDTH);
    ASSERT_EQ(height, HEIGHT);
    struct Case {
        std::string name;
        int x, y;
        Pixel expected;
    };
    const Case cases[] = {
        {"inside the red rect", 25, 40, {255, 0, 0}},
        {"red rect's top-left corner", 10, 20, {255, 0, 0}},
        {"left of the red rect", 8, 40, {0, 0, 255}},
        {"above the red rect", 25, 18, {0, 0, 255}},
        {"below the red rect", 25, 61, {0, 0, 255}},
        {"inside clip and quad", 110, 40, {0, 255, 0}},
        {"in the quad, outside the clip", 90, 20, {0, 0, 255}},
        {"in the quad, below the clip", 110, 55, {0, 0, 255}},
        {"blended white", 10, 110, {128, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(AtPixel(c.x, c.y), c.expected);
    }
}

TEST_F(GlScene, UiTexturesAreSampledTopDown) {
    // 2x2: top row red, bottom row white.
    const std::uint8_t rgba[16] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    TextureId texture = renderer->Textures().Create(2, 2, rgba);
    ASSERT_NE(texture, 0u);
    UiDrawList ui;
    ui.Add({{0, 0, 80, 80}, 0, 0, 1, 1, {1, 1, 1, 1}, texture, -1});
    // Tinted green: multiplies the texture.
    ui.Add({{80, 0, 80, 80}, 0, 0, 1, 1, {0, 1, 0, 1}, texture, -1});
    renderer->SetUiDrawList(&ui);
    Draw();
    ExpectNear(AtPixel(40, 5), {255, 0, 0});
    ExpectNear(AtPixel(40, 75), {255, 255, 255});
    ExpectNear(AtPixel(120, 5), {0, 0, 0});
    ExpectNear(AtPixel(120, 75), {0, 255, 0});
    // Changed texels show on the next frame.
    const std::uint8_t blue[4] = {0, 0, 255, 255};
    renderer->Textures().Update(texture, 0, 1, 1, 1, blue);
    renderer->Textures().Update(texture, 1, 1, 1, 1, blue);
    Draw();
    ExpectNear(AtPixel(40, 75), {0, 0, 255});
}

TEST_F(GlScene, ScreenshotPngRoundTrip) {
    Add(MeshKind::Sphere, {0, 0, 5}, {1, 1, 0, 1});
    UiDrawList ui;
    ui.Add({{0, 0, 10, 10}, 0, 0, 1, 1, {1, 0, 0, 1}, 0, -1});
    renderer->SetUiDrawList(&ui);
    Draw();
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("frostrun-gl-shot-" + std::to_string(::getpid()));
    std::string path = (dir / "screenshots" / "round.png").string();
    ASSERT_TRUE(renderer->Screenshot(path));
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // Same bytes as the frame: the red corner stays at the top-left.
    EXPECT_EQ(0, std::memcmp(data, pixels.data(), pixels.size()));
    EXPECT_EQ(data[0], 255);
    EXPECT_EQ(data[1], 0);
    std::size_t bottomLeft = static_cast<std::size_t>(h - 1) * w * 4;
    EXPECT_EQ(data[bottomLeft + 2], 255);
    stbi_image_free(data);
    std::filesystem::remove_all(dir);
}

// The gallery's primitives under light and fog: each is drawn where its object
// projects to, in its own hue, and the far trees fade toward the fog colour.
TEST_F(GlScene, GalleryShowsEveryPrimitiveWhereItStands) {
    if (!ComponentRegistry::IsRegistered("MeshRenderer")) ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    if (!ComponentRegistry::IsRegistered("Camera")) ComponentRegistry::Register<Camera>("Camera");
    if (!ComponentRegistry::IsRegistered("DirectionalLight"))
        ComponentRegistry::Register<DirectionalLight>("DirectionalLight");
    Resources::SetRoot(FROSTRUN_ASSET_DIR);
    Scene gallery;
    ASSERT_TRUE(gallery.Load("Gallery3D"));
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    renderer->Render(&gallery, w, h);
    ASSERT_TRUE(renderer->Backend().ReadPixels(renderer->LastFrame(), pixels));
    width = w;
    height = h;
    const RenderFrame& frame = renderer->LastFrame();
    Mat4 viewProjection = frame.projection * frame.view;
    auto project = [&](const std::string& path) {
        GameObject* object = gallery.Find(path);
        EXPECT_NE(object, nullptr) << path;
        Vec3 ndc = viewProjection.TransformPoint(object ? object->GetTransform().Position() : Vec3{});
        int x = std::clamp(static_cast<int>((ndc.x * 0.5f + 0.5f) * width), 0, width - 1);
        int y = std::clamp(static_cast<int>((0.5f - ndc.y * 0.5f) * height), 0, height - 1);
        return AtPixel(x, y);
    };
    struct Case {
        std::string path;
        int dominant; // 0 red, 1 green, 2 blue
    };
    const Case cases[] = {
        {"Primitives/Box", 0},      {"Primitives/Wedge", 0},  {"Primitives/Cylinder", 1},
        {"Primitives/Cone", 1},     {"Primitives/Sphere", 2}, {"Primitives/Capsule", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Pixel p = project(c.path);
        int channels[3] = {p.r, p.g, p.b};
        for (int i = 0; i < 3; ++i)
            if (i != c.dominant) {
                EXPECT_GT(channels[c.dominant], channels[i] + 20);
            }
    }
    // A far tree is much closer to the fog colour (214, 232, 245) than a near cone of the same green.
    Pixel near = project("Primitives/Cone");
    Pixel far = project("Primitives/FarTrees/Tree");
    EXPECT_GT(far.b, near.b + 40);
    EXPECT_EQ(frame.instances.size(), 13u); // nothing of the gallery is outside the view
    if (const char* shot = std::getenv("FROSTRUN_GALLERY_SHOT")) renderer->Screenshot(shot);
}

TEST(DesktopWindowSize, ParsesTheWindowFlag) {
    struct Case {
        std::string text;
        bool bOk;
        int width, height;
    };
    const Case cases[] = {
        {"1280x720", true, 1280, 720},   {"720x1280", true, 720, 1280}, {"2560X1440", true, 2560, 1440},
        {"1280", false, 0, 0},           {"x720", false, 0, 0},         {"1280x", false, 0, 0},
        {"12a0x720", false, 0, 0},       {"1280x720x3", false, 0, 0},   {"10x10", false, 0, 0},
        {"-1280x720", false, 0, 0},      {"99999x720", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0, h = 0;
        EXPECT_EQ(DesktopWindow::ParseWindowSize(c.text, w, h), c.bOk);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

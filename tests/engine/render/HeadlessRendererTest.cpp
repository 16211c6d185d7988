// The headless backend: texture pixels kept for tests, screenshots of the
// clear colour, and the draw calls GL would make for a UI list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stb/stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"

using namespace Engine;

namespace {

// The process id keeps test runs at the same time apart, and remove_all clears what an earlier run
// with the same id left. The folder itself is not created: the screenshot tests rely on the
// renderer making it, and a test that needs it beforehand creates it.
std::filesystem::path TempFolder(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("frostrun-render-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

} // namespace

TEST(HeadlessTextures, KeepPixelsAndSubRectangleUpdates) {
    HeadlessRenderBackend backend;
    // 4x2 pixels of four bytes are 32 bytes, all 10, so any byte the patch touches stands out.
    std::vector<std::uint8_t> pixels(4 * 2 * 4, 10);
    TextureId id = backend.Create(4, 2, pixels.data());
    ASSERT_NE(id, 0u);
    int w = 0, h = 0;
    ASSERT_TRUE(backend.Size(id, w, h));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    const std::uint8_t patch[2 * 1 * 4] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The arguments are x, y, width, height. The patch holds its own rows tightly packed: its
    // first byte lands at (1 * 4 + 2) * 4 = 24 and its last at byte 31.
    backend.Update(id, 2, 1, 2, 1, patch);
    const std::vector<std::uint8_t>* kept = backend.Pixels(id);
    ASSERT_NE(kept, nullptr);
    // Row 1, columns 2 and 3 changed; everything else stayed.
    EXPECT_EQ((*kept)[(1 * 4 + 2) * 4 + 0], 1);
    EXPECT_EQ((*kept)[(1 * 4 + 3) * 4 + 3], 8);
    EXPECT_EQ((*kept)[(1 * 4 + 1) * 4 + 0], 10);
    EXPECT_EQ((*kept)[0], 10);
    // Out of bounds updates are ignored.
    backend.Update(id, 3, 1, 2, 1, patch);
    EXPECT_EQ((*kept)[(1 * 4 + 3) * 4 + 0], 5);
    backend.Destroy(id);
    EXPECT_FALSE(backend.Size(id, w, h));
    // A side of zero gives no texture, and 0 is the id that says so.
    EXPECT_EQ(backend.Create(0, 4, nullptr), 0u);
}

TEST(HeadlessScreenshot, WritesThePngOfTheClearColour) {
    Scene scene;
    Camera* camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    Camera::Settings settings;
    // Three different channel values, so swapped channels would show in the file.
    settings.clearColor = Color::FromBytes(200, 40, 90);
    camera->SetSettings(settings);
    auto renderer = Renderer::CreateHeadless();
    renderer->Render(&scene, 64, 32);
    std::filesystem::path dir = TempFolder("headless");
    // Neither the folder nor its subfolder exists yet, so Screenshot has to create both.
    std::string path = (dir / "screenshots" / "shot.png").string();
    ASSERT_TRUE(renderer->Screenshot(path));
    int w = 0, h = 0, channels = 0;
    // The 4 asks stb for RGBA whatever the file stores, which the index arithmetic below depends
    // on. The buffer belongs to the test until stbi_image_free.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(data[0], 200);
    EXPECT_EQ(data[1], 40);
    EXPECT_EQ(data[2], 90);
    // The green byte of the last pixel: (64 * 32 - 1) * 4 + 1 = 8189.
    EXPECT_EQ(data[(w * h - 1) * 4 + 1], 40);
    stbi_image_free(data);
    std::filesystem::remove_all(dir);
}

TEST(HeadlessScreenshot, RequestedShotIsTakenAfterTheNextFrame) {
    auto renderer = Renderer::CreateHeadless();
    std::filesystem::path dir = TempFolder("requested");
    std::string path = (dir / "later.png").string();
    // The request just remembers the path; the file appears during the next Render.
    renderer->RequestScreenshot(path);
    EXPECT_FALSE(std::filesystem::exists(path));
    LogCapture capture;
    renderer->Render(nullptr, 16, 16);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(capture.HasExact(LogLevel::Info, "Screenshot saved: " + path));
    std::filesystem::remove_all(dir);
}

TEST(HeadlessScreenshot, UnwritablePathIsLogged) {
    auto renderer = Renderer::CreateHeadless();
    renderer->Render(nullptr, 8, 8);
    std::filesystem::path dir = TempFolder("blocked");
    std::filesystem::create_directories(dir);
    // A file where the folder should be.
    std::string blocker = (dir / "file").string();
    // A one-pixel picture serves as the plain file, so the path below has a file for its parent
    // and no folder can be made there.
    ASSERT_TRUE(Renderer::WritePng(blocker, 1, 1, {0, 0, 0, 255}));
    LogCapture capture;
    std::string path = blocker + "/shot.png";
    EXPECT_FALSE(renderer->Screenshot(path));
    EXPECT_TRUE(capture.HasExact(LogLevel::Error, "Screenshot could not be written: " + path));
    std::filesystem::remove_all(dir);
}

TEST(HeadlessUi, DrawCallsFollowTextureAndClipRuns) {
    struct Case {
        std::string name;
        std::vector<std::pair<TextureId, int>> quads; // texture, clip
        int expectedCalls;
    };
    const Case cases[] = {
        {"empty", {}, 0},
        {"one plain run", {{0, -1}, {0, -1}, {0, -1}}, 1},
        {"texture change", {{0, -1}, {1, -1}, {1, -1}, {0, -1}}, 3},
        {"clip change", {{0, -1}, {0, 0}, {0, 0}, {0, -1}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto renderer = Renderer::CreateHeadless();
        UiDrawList ui;
        ui.AddClip({0, 0, 10, 10});
        // Clip 0 is the one added above and -1 means no clip. The quads overlap, so their order in
        // the list is the painting order.
        for (auto [texture, clip] : c.quads) ui.Add({{0, 0, 5, 5}, 0, 0, 1, 1, Color::White(), texture, clip});
        renderer->SetUiDrawList(&ui);
        renderer->Render(nullptr, 32, 32);
        // A call ends where the texture or the clip differs from the quad before. Textures 0, 1,
        // 1, 0 make the runs 0 | 1 1 | 0, three calls: the two quads with texture 0 are not
        // joined, since that would change what is painted over what.
        EXPECT_EQ(renderer->DrawCalls(), c.expectedCalls);
    }
}

TEST(RendererTextureStore, ClearedWhenTheRendererGoes) {
    auto renderer = Renderer::CreateHeadless();
    TextureStore::SetCurrent(&renderer->Textures());
    EXPECT_EQ(TextureStore::Current(), &renderer->Textures());
    // The current store is a plain pointer into the renderer, so it has to be reset with it or
    // later users would reach freed memory.
    renderer.reset();
    EXPECT_EQ(TextureStore::Current(), nullptr);
}

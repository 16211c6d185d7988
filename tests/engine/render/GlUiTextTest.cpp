// The UI toolkit's text drawn by the GL renderer: glyphs uploaded through the
// window's texture store land inside the quads the toolkit listed, and nowhere
// else. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "platform/DesktopWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define FROSTRUN_IGNORE_GL_LEAKS 1 // Mesa keeps driver state for the life of the process
#endif

using namespace Engine;

TEST(GlUiText, GlyphsAreDrawnInsideTheirQuads) {
#ifdef FROSTRUN_IGNORE_GL_LEAKS
    // Memory allocated between this call and the matching enable is left out of the leak report,
    // so it has to come before the window creates its context.
    __lsan_disable();
#endif
    Log::SetPrintToStderr(false);
    Frostrun::Platform::DesktopWindow window;
    std::string error;
    // The last argument 0 keeps a driver the environment has already chosen. Either way the
    // variable is set afterwards, so the std::string built from getenv below does not get a null
    // pointer.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    bool bOpen = window.Open(320, 200, "text test", error, std::string(std::getenv("SDL_VIDEODRIVER")) == "offscreen");
    if (!bOpen) {
        Log::SetPrintToStderr(true);
#ifdef FROSTRUN_IGNORE_GL_LEAKS
        __lsan_enable();
#endif
        GTEST_SKIP() << "no OpenGL context here: " << error;
    }
    ASSERT_EQ(TextureStore::Current(), &window.GetRenderer()->Textures());
    int width = 0, height = 0;
    window.DrawableSize(width, height);
    {
        // Declared before the scene so that it is destroyed after it, and both go at the end of
        // this block, while the window and its renderer are still open.
        auto ui = std::make_unique<UiSystem>();
        Scene scene;
        Canvas::SetScreenSize(width, height);
        GameObject* canvasObject = scene.CreateGameObject("Canvas");
        Canvas* canvas = canvasObject->AddComponent<Canvas>();
        // The reference resolution equals the drawable size, so the quads' coordinates can be
        // compared with pixel positions directly.
        canvas->SetReferenceResolution({float(width), float(height)});
        GameObject* label = scene.CreateGameObject("Label", canvasObject);
        auto* rt = label->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({40, 60});
        rt->SetSizeDelta({240, 60});
        UiText* text = label->AddComponent<UiText>();
        text->SetFontSize(32);
        text->SetColor(Color::White());
        text->SetText("Frostrun ¢ é");
        UiDrawList list;
        list.quads.reserve(256);
        list.clips.reserve(8);
        ui->BuildFrame(list);
        ASSERT_FALSE(list.quads.empty());

        Renderer* renderer = window.GetRenderer();
        // The renderer is given the address of a local list, so the pointer is taken back below
        // before the list goes out of scope.
        renderer->SetUiDrawList(&list);
        // With no scene, the frame holds just the clear colour and the UI list.
        renderer->Render(nullptr, width, height);
        std::vector<std::uint8_t> pixels;
        ASSERT_TRUE(renderer->Backend().ReadPixels(renderer->LastFrame(), pixels));
        renderer->SetUiDrawList(nullptr);

        // The union of the listed quads, one pixel of slack for filtering.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UiQuad& q : list.quads) {
            x0 = std::min(x0, q.rect.x);
            y0 = std::min(y0, q.rect.y);
            x1 = std::max(x1, q.rect.x + q.rect.w);
            y1 = std::max(y1, q.rect.y + q.rect.h);
        }
        int inside = 0, outside = 0;
        // The clear colour is morning snow; glyphs are white: count the near-white pixels.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Four bytes a pixel, row by row: at width 320 the pixel (40, 60) starts at byte
                // (60 * 320 + 40) * 4 = 76960.
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                // Half-covered glyph edges blend with the background and may miss these
                // thresholds, so the test asks for more than 50 pixels and not an exact number.
                bool bWhite = p[0] > 245 && p[1] > 245 && p[2] > 250;
                if (!bWhite) continue;
                bool bIn = x >= x0 - 1 && x <= x1 + 1 && y >= y0 - 1 && y <= y1 + 1;
                ++(bIn ? inside : outside);
            }
        EXPECT_GT(inside, 50) << "glyphs missing";
        EXPECT_EQ(outside, 0) << "white pixels outside the text's quads";
        text->SetText("");
    }
    window.Close();
    Log::SetPrintToStderr(true);
#ifdef FROSTRUN_IGNORE_GL_LEAKS
    __lsan_enable();
#endif
}

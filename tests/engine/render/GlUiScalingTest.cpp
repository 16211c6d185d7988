// The canvas scales with the window: on a portrait phone and on a large
// desktop, panels anchored to opposite corners land inside the window at the
// scaled size, drawn by the real GL renderer. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "platform/DesktopWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define FROSTRUN_IGNORE_GL_LEAKS 1 // Mesa keeps driver state for the life of the process
#endif

using namespace Engine;

namespace {

// Both anchors are the same point, so the size delta is the full size, 600 by 400 canvas units.
// The pivot equals the anchor too, which pins the panel's own corner to that corner of the canvas:
// an offset of (-40, -40) at anchor (1, 1) leaves a gap of 40 units on the right and at the
// bottom.
GameObject* Panel(Scene& scene, GameObject* canvas, Vec2 anchor, Vec2 position, Color color) {
    GameObject* go = scene.CreateGameObject("Panel", canvas);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta({600, 400});
    go->AddComponent<UiImage>()->SetColor(color);
    return go;
}

} // namespace

TEST(GlUiScaling, CornerPanelsStayInsideAtPhoneAndDesktopSizes) {
#ifdef FROSTRUN_IGNORE_GL_LEAKS
    __lsan_disable();
#endif
    Log::SetPrintToStderr(false);
    // The final 0 keeps a driver already chosen in the environment. Either way the getenv below
    // has a value to build its string from.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    struct Size { int w, h; };
    for (Size size : {Size{720, 1280}, Size{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Frostrun::Platform::DesktopWindow window;
        std::string error;
        if (!window.Open(size.w, size.h, "scaling test", error,
                         std::string(std::getenv("SDL_VIDEODRIVER")) == "offscreen")) {
            // The skip leaves the test at once, so what was switched off above is switched back on
            // first.
            Log::SetPrintToStderr(true);
#ifdef FROSTRUN_IGNORE_GL_LEAKS
            __lsan_enable();
#endif
            GTEST_SKIP() << "no OpenGL context here: " << error;
        }
        int width = 0, height = 0;
        window.DrawableSize(width, height);
        {
            // Made before the scene and so destroyed after it. The enclosing block ends both
            // before the window is closed.
            auto ui = std::make_unique<UiSystem>();
            Scene scene;
            Canvas::SetScreenSize(width, height);
            GameObject* canvasObject = scene.CreateGameObject("Canvas");
            Canvas* canvas = canvasObject->AddComponent<Canvas>();
            canvas->SetReferenceResolution({1920, 1080});
            canvas->SetMatchWidthOrHeight(0.5f);
            Panel(scene, canvasObject, {0, 0}, {40, 40}, Color(1, 0, 0, 1));   // top-left, red
            Panel(scene, canvasObject, {1, 1}, {-40, -40}, Color(0, 0, 1, 1)); // bottom-right, blue
            UiDrawList list;
            list.quads.reserve(16);
            ui->BuildFrame(list);
            Renderer* renderer = window.GetRenderer();
            renderer->SetUiDrawList(&list);
            renderer->Render(nullptr, width, height);
            std::vector<std::uint8_t> pixels;
            ASSERT_TRUE(renderer->Backend().ReadPixels(renderer->LastFrame(), pixels));
            // The renderer comes from the window and outlives this block, while the list does not,
            // so its pointer is dropped here.
            renderer->SetUiDrawList(nullptr);

            const float scale = canvas->ScaleFactor();
            // A match of 0.5 gives the geometric mean of the two ratios: 720x1280 scales by
            // sqrt(0.375 * 1.185) = 0.667, and 2560x1440 by 1.333.
            EXPECT_NEAR(scale, std::sqrt((width / 1920.0f) * (height / 1080.0f)), 0.01f);
            int red = 0, blue = 0, onEdge = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
                    bool bRed = p[0] > 200 && p[1] < 60 && p[2] < 60;
                    bool bBlue = p[2] > 200 && p[0] < 60 && p[1] < 60;
                    red += bRed;
                    blue += bBlue;
                    // The scaled margin is about 27 or 53 pixels, so panel colour within 4 pixels
                    // of the edge means a misplaced or wrongly sized panel.
                    if ((bRed || bBlue) && (x < 4 || y < 4 || x >= width - 4 || y >= height - 4)) ++onEdge;
                }
            // At 720x1280 this is 400 * 266.7, about 106,667 pixels. A panel cut off by the window
            // would fall short, while the 3% leaves room for partly covered pixels along the
            // borders.
            const float expected = 600 * scale * 400 * scale;
            EXPECT_NEAR(red, expected, expected * 0.03f);
            EXPECT_NEAR(blue, expected, expected * 0.03f);
            EXPECT_EQ(onEdge, 0) << "a panel reaches the window's edge";
            // The red panel starts at the scaled margin from the top-left corner.
            int margin = static_cast<int>(std::lround(40 * scale));
            // Looks two pixels inside the corner, past an edge that may cover its pixels only in
            // part, since 40 * 0.667 = 26.7 is not a whole number.
            const std::uint8_t* inner = &pixels[(static_cast<std::size_t>(margin + 2) * width + margin + 2) * 4];
            EXPECT_GT(inner[0], 200);
        }
        window.Close();
    }
    Canvas::SetScreenSize(1280, 720); // the screen size is process-wide
    Log::SetPrintToStderr(true);
#ifdef FROSTRUN_IGNORE_GL_LEAKS
    __lsan_enable();
#endif
}

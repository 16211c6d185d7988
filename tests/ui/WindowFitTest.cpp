// Every screen built from its shipped template in landscape and portrait
// windows: whatever it shows lies inside the window (a clipping viewport counts
// as a whole), so nothing is cut off at 720x1280, 1280x720 or 2560x1440. The
// level select, whose list waits off screen until it has a map, has its own test.
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiText.h"
#include "ui/RunScreenKit.h"
#include "ui/uiBASE.h"

namespace ScreenTest {
namespace {

class WindowFit : public RunScreenWorld {
protected:
    // The shown objects that stick out of the window, as "name (x, y, w, h)".
    std::vector<std::string> Outside(Engine::GameObject& object, float w, float h) {
        std::vector<std::string> out;
        Walk(object, w, h, out);
        return out;
    }

private:
    void Walk(Engine::GameObject& o, float w, float h, std::vector<std::string>& out) {
        if (!o.ActiveSelf()) return;
        const bool bClips = o.GetComponent<Engine::UiScrollRect>() || o.GetComponent<Engine::UiRectMask>();
        const bool bShows = o.GetComponent<Engine::UiImage>() || o.GetComponent<Engine::UiText>();
        Engine::UiNodeFrame frame;
        if ((bClips || bShows) && o.GetComponent<Engine::RectTransform>() && Engine::RectTransform::ResolveFrame(o, frame)) {
            const Engine::UiRect r = frame.PixelRect();
            const float slack = 0.5f;
            if (r.x < -slack || r.y < -slack || r.x + r.w > w + slack || r.y + r.h > h + slack)
                out.push_back(o.Name() + " (" + std::to_string(static_cast<int>(r.x)) + ", " +
                              std::to_string(static_cast<int>(r.y)) + ", " + std::to_string(static_cast<int>(r.w)) + ", " +
                              std::to_string(static_cast<int>(r.h)) + ")");
        }
        if (bClips) return; // what is below is cut to this rect
        for (Engine::GameObject* child : o.Children()) Walk(*child, w, h, out);
    }
};

TEST_F(WindowFit, EveryScreenShowsNothingOutsideTheWindow) {
    const char* templates[] = {"_ui/MainMenu",      "_ui/GameOptions",    "_ui/LanguageSelect", "_ui/Credits",
                               "_ui/ControlOptions", "_ui/RateGame",       "_ui/PauseMenu",      "_ui/GameOver",
                               "_ui/TutorialDialog", "_ui/TextDialog",     "_ui/ModalDialog",    "_ui/IconButtonDialog",
                               "_ui/FinalChanceDialog", "_ui/HUD",        "_ui/LevelComplete",
                               "_ui/GiftBox",        "_ui/BoostSpinner",   "_ui/LoadingScreen",  "_ui/ModlessMessage"};
    struct Size { const char* name; int w, h; };
    const Size sizes[] = {{"landscape", 1280, 720}, {"portrait", 720, 1280}, {"large landscape", 2560, 1440}};
    for (const char* path : templates) {
        SCOPED_TRACE(path);
        Engine::GameObject* o = Make(path);
        ASSERT_NE(o, nullptr);
        if (auto* screen = o->GetComponent<Frostrun::uiBASE>()) {
            o->SetActive(false);
            screen->UISetActive(true);
        }
        Step(30);
        for (const Size& s : sizes) {
            SCOPED_TRACE(s.name);
            Engine::Canvas::SetScreenSize(s.w, s.h);
            Step(2);
            const std::vector<std::string> outside = Outside(*o, static_cast<float>(s.w), static_cast<float>(s.h));
            std::string list;
            for (const std::string& name : outside) list += "\n  " + name;
            EXPECT_TRUE(outside.empty()) << "outside the window:" << list;
        }
        Engine::Canvas::SetScreenSize(1920, 1080);
        o->SetActive(false);
    }
}

} // namespace
} // namespace ScreenTest

// The boot scene's loading bar and the developer gallery, headless.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppMain.h"
#include "app/Gallery.h"
#include "app/GameComponents.h"
#include "app/LoadScene.h"
#include "app/GameSceneFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "ui/uiModalDialog.h"

using Engine::LogLevel;

namespace {

// Adds the UI system and the tween runner, which the base fixture's Boot does not create. BootInto
// stands in for Boot and ignores the base's `http`, `clock` and `prefsDouble`, so setting those
// has no effect here. It also leaves `app` null; the tests go through AppMain::global.
class PresentedScene : public FrostrunTest::GameScene {
protected:
    // The game scene fixture without loading a scene: the test picks one.
    void BootInto(const char* scene) {
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        device.SetLanguageOverride("en_US");
        Frostrun::Platform::DeviceInfo::SetCurrent(&device);
        data = std::make_unique<Frostrun::Platform::DiskDataFolder>(folder.Path());
        prefs = std::make_unique<Frostrun::Platform::JsonPreferenceStore>(*data);
        audio = std::make_unique<Engine::AudioDevice>(std::make_unique<Engine::HeadlessAudioBackend>());
        Engine::AudioDevice::SetCurrent(audio.get());
        audio->Init();
        // The UI system is created before the runtime and released after it in TearDown, so it is
        // there for as long as scene objects exist.
        ui = std::make_unique<Engine::UiSystem>();
        runtime = std::make_unique<Engine::Runtime>();
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        // The runner is built on the runtime's scene, so the runtime has to exist first.
        tweens = std::make_unique<Engine::TweenRunner>(runtime->GetScene());
        Engine::TweenRunner::SetCurrent(tweens.get());
        curl = std::make_unique<Frostrun::Platform::CurlHttpClient>(
            Frostrun::Platform::CurlHttpClient::Settings::WithTotalTimeout(1));
        Frostrun::AppServices::Current() = {.runtime = runtime.get(),
                                            .dataFolder = data.get(),
                                            .prefs = prefs.get(),
                                            .audio = audio.get(),
                                            .http = curl.get(),
                                            .notifications = &notifications,
                                            .urlOpener = &urlOpener,
                                            .seed = 1u,
                                            .serverUrl = serverUrl,
                                            .probeUrl = {}};
        Frostrun::RegisterGameComponents();
        ASSERT_TRUE(runtime->GetScene().Load(scene));
    }

    void TearDown() override {
        // Goes before the base TearDown, which destroys the runtime whose scene the runner was
        // given.
        tweens.reset();
        FrostrunTest::GameScene::TearDown();
        ui.reset();
    }

    Engine::GameObject* Find(const char* path) { return runtime->GetScene().Find(path); }

    std::unique_ptr<Engine::UiSystem> ui;
    std::unique_ptr<Engine::TweenRunner> tweens;
};

} // namespace

TEST_F(PresentedScene, BootBarFillsOverSeveralFramesThenTheGameStarts) {
    BootInto("Boot");
    Engine::GameObject* boot = Find("Boot");
    ASSERT_NE(boot, nullptr);
    Frostrun::LoadScene* loader = boot->GetComponent<Frostrun::LoadScene>();
    ASSERT_NE(loader, nullptr);
    Engine::GameObject* bar = Find("Boot/BootCanvas/LoadingScreen/Bar");
    ASSERT_NE(bar, nullptr);
    std::vector<int> seen;
    // The check after the step is needed on top of the loop condition: once AppMain exists the
    // boot scene is being replaced, and `loader` and `bar` belong to that scene. The 2000 frames
    // bound the wait if the game never starts.
    for (int frame = 0; frame < 2000 && !Frostrun::AppMain::global; ++frame) {
        Step(1);
        if (Frostrun::AppMain::global) break;
        seen.push_back(loader->BarValue());
        EXPECT_FLOAT_EQ(bar->GetComponent<Engine::UiSlider>()->Value(), static_cast<float>(loader->BarValue()));
    }
    ASSERT_NE(Frostrun::AppMain::global, nullptr);
    ASSERT_GT(seen.size(), 10u); // it really took several frames
    // After a single frame the bar stands at 6 and its last reading is 100, so the player sees it
    // full before the scene changes. is_sorted accepts equal neighbours: 6, 6, 12 passes while 12,
    // 6 fails.
    EXPECT_EQ(seen.front(), 6);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    Step(2);
    EXPECT_EQ(Find("Boot"), nullptr); // the boot scene is gone
    EXPECT_EQ(Frostrun::AppMain::global->GetCurrentUIState(), Frostrun::AppState::MainMenu);
    EXPECT_NE(Find("UICanvas/uiBackground"), nullptr);
}

TEST_F(PresentedScene, GalleryShowsEveryLanguageAndItsDialogAnswers) {
    Engine::LogCapture capture;
    BootInto("Gallery");
    Step(3);
    const char* languages[] = {"English", "French", "Italian", "German", "Spanish", "Portugese"};
    std::vector<std::string> texts;
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        Engine::GameObject* go = Find((std::string("GalleryCanvas/Widgets/Lang") + language).c_str());
        ASSERT_NE(go, nullptr);
        std::string text = go->GetComponent<Engine::UiText>()->Text();
        // rfind with start position 0 can match at the very beginning or not at all, which makes
        // this a test for "starts with the language's name".
        EXPECT_EQ(text.rfind(language, 0), 0u) << text;
        EXPECT_EQ(text.find("::"), std::string::npos) << text; // every key found
        // Cuts the language's name off, so "English: x" becomes ": x". Otherwise the comparison of
        // English and French below would pass on the names alone, even with the same text behind
        // them.
        texts.push_back(text.substr(text.find(':')));
    }
    EXPECT_NE(texts[0], texts[1]); // real translations, not copies

    Engine::GameObject* accept = Find("GalleryCanvas/ModalDialog(Clone)/Panel/ButtonAccept");
    ASSERT_NE(accept, nullptr);
    // Click returns whether the button took the press. The frame stepped afterwards comes before
    // the dialog is looked up again.
    EXPECT_TRUE(accept->GetComponent<Engine::UiButton>()->Click());
    Step(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Gallery: dialog answered ACCEPT"));
    EXPECT_EQ(Find("GalleryCanvas/ModalDialog(Clone)"), nullptr); // closed (inactive objects are not found)

    // Earlier sounds are dropped so that the last record can be put down to the coin button. No
    // frame is stepped between click and check, so the sound has to start within the click itself.
    audio->Headless()->ClearRecords();
    Engine::GameObject* coin = Find("GalleryCanvas/Widgets/ButtonCoin");
    ASSERT_NE(coin, nullptr);
    coin->GetComponent<Engine::UiButton>()->Click();
    ASSERT_FALSE(audio->Headless()->Records().empty());
    EXPECT_EQ(audio->Headless()->Records().back().clipName, "coin");
    // The capture was opened before BootInto, so this count covers the loading of the gallery as
    // well as the clicks.
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// Portrait phones and large desktops: the canvas scales and every panel of
// the gallery stays inside the window (scrolled content is clipped, so only
// the scroll view itself counts).
TEST_F(PresentedScene, GalleryLayoutStaysInsideTheWindowAtEverySize) {
    BootInto("Gallery");
    struct Size { int w, h; };
    for (Size size : {Size{720, 1280}, Size{1280, 720}, Size{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        Engine::Canvas::SetScreenSize(size.w, size.h);
        // The rectangles are read after a frame at the new size, not straight after the change.
        Step(1);
        // The list is used as a stack to walk both trees, parents before their children. A missing
        // root sits in it as null and is caught by the ASSERT when it is taken out.
        std::vector<Engine::GameObject*> pending = {Find("GalleryCanvas/Widgets"), Find("GalleryCanvas/Icons")};
        int checked = 0;
        while (!pending.empty()) {
            Engine::GameObject* go = pending.back();
            pending.pop_back();
            ASSERT_NE(go, nullptr);
            if (auto* rect = go->GetComponent<Engine::RectTransform>()) {
                Engine::UiRect r = rect->PixelRect();
                // Half a pixel of slack absorbs rounding from the scaling. In a window 720 wide a
                // right edge at 720.5 passes and one at 721 fails.
                EXPECT_GE(r.x, -0.5f) << go->Name();
                EXPECT_GE(r.y, -0.5f) << go->Name();
                EXPECT_LE(r.x + r.w, size.w + 0.5f) << go->Name();
                EXPECT_LE(r.y + r.h, size.h + 0.5f) << go->Name();
                ++checked;
            }
            if (go->Name() == "Icons") continue; // its content scrolls behind a clip
            for (Engine::GameObject* child : go->Children()) pending.push_back(child);
        }
        // Keeps the walk from passing because it found next to nothing to measure; the count
        // starts again at zero for each window size.
        EXPECT_GT(checked, 20);
    }
    Engine::Canvas::SetScreenSize(1280, 720); // the screen size is process-wide
}

// A headless screen world for the framework tests: a runtime stepped at 60
// frames a second, a UI system with a 1920x1080 canvas named "UICanvas", the
// game's tween runner ticked with every frame, the built-in texts and an
// object pool over a catalogue, all handed to the screens through ScreenServices.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/GameComponents.h"
#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenServices.h"

namespace ScreenTest {

class ScreenWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Frostrun::RegisterGameComponents();
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        runtime = std::make_unique<Engine::Runtime>();
        runtime->Clock().SetFixedFrameDelta(1.0 / 60.0);
        tweens = std::make_unique<Engine::TweenRunner>(runtime->GetScene());
        Engine::TweenRunner::SetCurrent(tweens.get());
        // As the game ticks it: after the frame's updates, on scaled and real time.
        runtime->AddEndOfUpdateHook([this] { tweens->Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime()); });

        Engine::Canvas::SetScreenSize(1920, 1080);
        canvasObject = runtime->GetScene().CreateGameObject("UICanvas");
        canvasObject->AddComponent<Engine::RectTransform>();
        canvas = canvasObject->AddComponent<Engine::Canvas>();
        canvas->SetReferenceResolution({1920, 1080});

        std::optional<std::string> text = Engine::Resources::LoadText("data/localization.json");
        ASSERT_TRUE(text.has_value());
        std::optional<Engine::Json> json = Engine::JsonReader::Parse(*text, Engine::JsonEscapes::AsWritten).value;
        ASSERT_TRUE(json.has_value());
        loc = std::make_unique<Tinmoth::Toolbox::LocalizationDatabase>(&*json);
        loc->LocStringFormatting = Tinmoth::Toolbox::LocalizationDatabase::Formatting::LOWERCASE;

        pool = std::make_unique<Frostrun::ObjectPool>(runtime->GetScene(), &catalogue);
        catalogue.SetObjectPool(pool.get());
        Frostrun::ScreenServices::Current() = {loc.get(), pool.get()};
    }

    void TearDown() override {
        Frostrun::ScreenServices::Current() = {};
        Engine::TweenRunner::SetCurrent(nullptr);
        pool.reset();
        runtime.reset();
        tweens.reset();
        ui.reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->RunFrame();
    }
    Engine::Scene& GetScene() { return runtime->GetScene(); }

    // A template copy under the canvas, as a screen in the scene would be.
    Engine::GameObject* Make(const char* templatePath) {
        Engine::GameObject* o = Engine::Resources::Instantiate(GetScene(), templatePath, canvasObject);
        EXPECT_NE(o, nullptr) << templatePath;
        return o;
    }
    // A bare UI element under parent (the canvas when null).
    Engine::GameObject* AddElement(const char* name, Engine::GameObject* parent = nullptr, Engine::Vec2 position = {},
                                   Engine::Vec2 size = {100, 100}) {
        Engine::GameObject* o = GetScene().CreateGameObject(name, parent ? parent : canvasObject);
        auto* rect = o->AddComponent<Engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
        return o;
    }

    std::unique_ptr<Engine::UiSystem> ui = std::make_unique<Engine::UiSystem>();
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Engine::TweenRunner> tweens;
    std::unique_ptr<Tinmoth::Toolbox::LocalizationDatabase> loc;
    Frostrun::AssetLoader catalogue;
    std::unique_ptr<Frostrun::ObjectPool> pool;
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;
};

} // namespace ScreenTest

// Shared pieces for the catalogue and pool tests: a component that counts the
// "Reset" messages it hears, the component registration, a JSON helper and a
// runtime with the scene the pool works in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "app/GameComponents.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace ContentTest {

// Used by the _test/Pool* templates.
class PoolResetProbe : public Engine::Component {
public:
    void Awake() override {
        ListenMessage("Reset", [this](const Engine::MessageArg&) { ++mResets; });
    }
    int mResets = 0;
};

inline void RegisterComponents() {
    if (!Engine::ComponentRegistry::IsRegistered("PoolResetProbe"))
        Engine::ComponentRegistry::Register<PoolResetProbe>("PoolResetProbe");
    if (!Engine::ComponentRegistry::IsRegistered("RaycastAdjustPosition")) Frostrun::RegisterGameComponents();
}

inline Engine::Json ParseJson(std::string_view text) {
    Engine::JsonParseResult parsed = Engine::JsonReader::Parse(text, Engine::JsonEscapes::AsWritten);
    EXPECT_TRUE(parsed.value.has_value()) << parsed.error << " in " << text;
    return parsed.value ? *parsed.value : Engine::Json();
}

// A runtime at a fixed delta whose scene the pool fills; assets from the build's folder.
class PoolSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterComponents();
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        mRuntime = std::make_unique<Engine::Runtime>();
        mRuntime->Clock().SetFixedFrameDelta(1.0 / 60.0);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) mRuntime->RunFrame();
    }
    Engine::Scene& GetScene() { return mRuntime->GetScene(); }

    std::unique_ptr<Engine::Runtime> mRuntime;
};

} // namespace ContentTest

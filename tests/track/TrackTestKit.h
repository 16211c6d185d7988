// Shared pieces for the track tests: the shipped asset catalogue, level
// documents written as short chunk lists, and the planes a builder deals.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameComponents.h"
#include "content/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "track/Grid.h"
#include "track/LevelBuilder.h"

namespace TrackTest {

using Engine::Json;

inline std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(FROSTRUN_ASSET_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The level-asset manifest the game ships, read once (no pool, so no copies).
inline const Frostrun::AssetLoader& ShippedCatalogue() {
    static const Frostrun::AssetLoader* catalogue = [] {
        auto* loader = new Frostrun::AssetLoader();
        auto parsed = Engine::JsonReader::Parse(ReadAsset("data/levelassets.json"));
        EXPECT_TRUE(parsed.value.has_value()) << parsed.error;
        if (parsed.value) loader->LoadFromJSON(&*parsed.value);
        return loader;
    }();
    return *catalogue;
}

inline Json Parse(const std::string& text) {
    auto parsed = Engine::JsonReader::Parse(text);
    EXPECT_TRUE(parsed.value.has_value()) << parsed.error << "\n" << text;
    return parsed.value ? *parsed.value : Json();
}

// One placement: {"object": name, "x": x, "y": y}.
inline Json Put(const std::string& object, float x, float y) { return Json{{"object", object}, {"x", x}, {"y", y}}; }

// A chunk of the given sequence; planes is how many 20-row planes it spans
// (a coin in the first cell of its last plane makes it that long).
inline Json Chunk(const std::string& name, int sequence, int planes, std::vector<Json> grid = {}, Json extraMeta = {}) {
    Json metadata = {{"name", name}, {"sequence", sequence}};
    if (extraMeta.is_object())
        for (auto it = extraMeta.begin(); it != extraMeta.end(); ++it) metadata[it.key()] = it.value();
    Json cells = Json::array();
    for (Json& cell : grid) cells.push_back(std::move(cell));
    if (planes > 1) cells.push_back(Put("Coin", 0, static_cast<float>((planes - 1) * 20)));
    return Json{{"metadata", metadata}, {"grid", cells}};
}

inline Json Level(std::vector<Json> chunks) {
    Json level = Json::array();
    for (Json& chunk : chunks) level.push_back(std::move(chunk));
    return level;
}

// Plane names dealt by n calls, each followed by the tracker's update as the track does.
inline std::vector<std::string> Deal(Frostrun::LevelBuilder& builder, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) {
        const Frostrun::Grid* plane = builder.GetNextLevelChunk();
        names.push_back(plane ? plane->mName : "<null>");
        builder.GetSequenceTracker().UpdateCurrSequence();
    }
    return names;
}

// A runtime with the game's components, for building the shipped templates one by one.
class ShippedTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        Frostrun::RegisterGameComponents();
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
        mRuntime = std::make_unique<Engine::Runtime>();
    }
    Engine::GameObject* Build(const std::string& name) {
        Engine::GameObject* copy = Engine::Resources::Instantiate(mRuntime->GetScene(), name);
        EXPECT_NE(copy, nullptr) << name;
        return copy;
    }
    std::unique_ptr<Engine::Runtime> mRuntime;
};

} // namespace TrackTest

// A course without the game around it: a scene with the treadmill, its
// markers, a pool and catalogue (the shipped one or a test's), a level builder
// with one level, stepped at a fixed delta with physics for the snapping rays.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "track/InfiniteTreadmill.h"
#include "track/LevelBuilder.h"
#include "track/PickupTable.h"
#include "track/TrackTestKit.h"

namespace TrackTest {

struct CourseRig {
    struct Options {
        float destroyerZ = -50.0f;
        float creatorZ = 50.0f;
        std::string catalogue; // empty: the shipped level assets
        bool bEndless = false;
        double frameSeconds = 1.0 / 60.0;
        std::string assetRoot; // empty: the source tree's assets
    };

    explicit CourseRig(const Options& options) {
        Frostrun::RegisterGameComponents();
        Engine::Resources::SetRoot(options.assetRoot.empty() ? std::string(FROSTRUN_ASSET_DIR) : options.assetRoot);
        runtime = std::make_unique<Engine::Runtime>();
        runtime->Clock().SetFixedFrameDelta(options.frameSeconds);
        Engine::Scene& scene = runtime->GetScene();
        scene.CreateGameObject("Treadmill");
        scene.CreateGameObject("TreadmillCreator")->GetTransform().SetPosition({0, 0, options.creatorZ});
        scene.CreateGameObject("TreadmillDestroyer")->GetTransform().SetPosition({0, 0, options.destroyerZ});
        treadmill = scene.CreateGameObject("InfiniteTreadmill")->AddComponent<Frostrun::InfiniteTreadmill>();
        catalogue = std::make_unique<Frostrun::AssetLoader>();
        pool = std::make_unique<Frostrun::ObjectPool>(scene, catalogue.get());
        catalogue->SetObjectPool(pool.get());
        Json manifest = Parse(options.catalogue.empty() ? ReadAsset("data/levelassets.json") : options.catalogue);
        catalogue->LoadFromJSON(&manifest);
        const bool bEndless = options.bEndless;
        builder.SetSources(
            [bEndless](std::int32_t, std::int32_t) {
                return std::optional<Frostrun::LevelFileEntry>(Frostrun::LevelFileEntry{"test.json", bEndless, 21});
            },
            catalogue.get(), nullptr);
        builder.SetSeed(7);
    }

    // Loads the level and lays the course from sequence 0.
    bool Start(const Json& level) {
        if (!builder.LoadLevel(1, 1, &level)) return false;
        treadmill->SetSources({pool.get(), catalogue.get(), &builder, &pickups});
        treadmill->Reset();
        return true;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime->RunFrame();
    }
    Engine::GameObject* Course() const { return treadmill->Treadmill(); }
    Frostrun::TreadMillChunk* Piece(int index) const {
        return Course()->Child(index)->GetComponent<Frostrun::TreadMillChunk>();
    }
    Engine::GameObject* StageObject(int piece, int index) const {
        return runtime->GetScene().Resolve(Piece(piece)->Stage().at(static_cast<std::size_t>(index)));
    }

    ~CourseRig() {
        runtime.reset(); // the scene goes before the pool and catalogue it borrows
        Engine::Resources::SetRoot(FROSTRUN_ASSET_DIR);
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Frostrun::AssetLoader> catalogue;
    std::unique_ptr<Frostrun::ObjectPool> pool;
    Frostrun::LevelBuilder builder;
    Frostrun::PickupTable pickups;
    Frostrun::InfiniteTreadmill* treadmill = nullptr;
};

// A level of `planes` empty planes in one sequence, or the given grid on its first plane.
inline Json OneChunkLevel(int planes, std::vector<Json> grid = {}, Json extraMeta = {}) {
    return Level({Chunk("c", 0, planes, std::move(grid), std::move(extraMeta))});
}

} // namespace TrackTest

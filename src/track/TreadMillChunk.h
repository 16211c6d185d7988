// One track piece of the treadmill: a component on the piece template
// ("StageChunk" by default) that carries one plane and turns it into scene
// objects from the object pool (its stage), snapped onto its own surfaces below them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "track/Grid.h"
#include "track/TrackSequenceInfo.h"

namespace Engine {
class Collider;
}

namespace Frostrun {

class AssetLoader;
class ObjectPool;
class PickupTable;
class TrackRunHooks;

class TreadMillChunk : public Engine::Component {
public:
    static constexpr const char* PICKUP_QUESTION_MARK = "PickupQuestionMark";
    static constexpr const char* GAME_WORLD_LAYER = "GameWorld";
    static constexpr const char* POST_INIT_MESSAGE = "PostInit";
    // Where a copy waits between leaving the pool and its final place.
    static constexpr float PARK_X = 100.0f;
    // Stage objects one plane can hold (every cell of 31 x 20).
    static constexpr std::size_t MAX_STAGE_OBJECTS = 31 * 20;
    // Colliders a piece and its stage usually hold (the scratch grows past it once if not).
    static constexpr std::size_t SURFACES_RESERVE = 4 * MAX_STAGE_OBJECTS;

    // An object waiting to be placed.
    struct StageItem {
        std::int32_t mGridX = 0;
        std::int32_t mGridY = 0;
        std::int32_t mZDepth = 0;
        const std::string* mName = nullptr; // the grid's shared name
    };

    // Where the stage objects come from; none owned, each outlives the piece's use.
    struct Sources {
        ObjectPool* pool = nullptr;
        const AssetLoader* catalogue = nullptr; // null: every depth is 0
        PickupTable* pickups = nullptr;         // null: question marks place nothing
        TrackRunHooks* hooks = nullptr;         // what placed objects report to; null: they report nothing
    };

    TreadMillChunk();
    void Awake() override;

    // ---- size (of the collision box, the "Ground" child's BoxCollider) ----
    // Measured once from the box and the piece's scale; 0 when the piece has no box.
    float Width() const { return mWidth; }
    float Length() const { return mLength; }
    float HalfLength() const { return mLength * 0.5f; }
    // Centre of cell (gridX, gridY) relative to the piece's centre.
    Engine::Vec3 GetLocalPosition(std::int32_t gridX, std::int32_t gridY) const;
    // True when the world point lies inside the box's x/z footprint.
    bool Contains(const Engine::Vec3& worldPosition) const;

    // ---- the plane and its stage ----
    void SetSources(const Sources& sources) { mSources = sources; }
    // Copies the plane in; a piece that still carries a stage recycles it first.
    void SetGrid(const Grid& grid);
    const Grid& GetGrid() const { return mGrid; }
    bool HasGrid() const { return mbHasGrid; }
    // Places every object of the plane, lower depths first so later ones snap onto them.
    void BuildStage();
    // Places one object at a position local to the piece; null when nothing was placed.
    Engine::GameObject* AddObjectToStage(std::string_view itemName, Engine::Vec3 position);
    // Every stage object back to the pool; pending delayed removals are dropped.
    void RemoveStage();
    // One stage object back to the pool, only when this piece holds it.
    void RemoveGameObject(Engine::GameObject* go);
    // The same after `seconds` of game time (a collected pickup's effect plays
    // first); dropped when the piece is recycled before then.
    void RemoveGameObjectAfter(Engine::GameObject* go, float seconds);
    // Stage objects whose name begins with the text go back to the pool; how many.
    int RemoveObjectByName(std::string_view goSearchName);
    // Runs the delayed removals; the treadmill calls it every unpaused frame.
    void TickDelayedRemovals(float deltaSeconds);
    const std::vector<Engine::GameObjectId>& Stage() const { return mStage; }
    bool HoldsObject(const Engine::GameObject* go) const;

    TrackSequenceInfo SequencePosition; // the tracker's sequence when the piece was laid

private:
    struct DelayedRemoval {
        Engine::GameObjectId object;
        float secondsLeft = 0;
    };
    void Measure();
    void ReturnToPool(std::size_t stageIndex);

    Sources mSources;
    Grid mGrid;
    bool mbHasGrid = false;
    float mWidth = 0, mLength = 0;
    float mGridSizeX = 0, mGridSizeXHalf = 0;
    float mGridSizeY = 0, mGridSizeYHalf = 0;
    std::vector<Engine::GameObjectId> mStage;     // the placed objects, in placing order
    std::vector<StageItem> mItems;                // reused by BuildStage
    std::vector<DelayedRemoval> mDelayedRemovals; // objects of mStage only
    std::vector<Engine::Collider*> mSurfaces;     // scratch: the colliders a snapped object may rest on
};

} // namespace Frostrun

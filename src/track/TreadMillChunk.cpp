/*
 * Fills a track piece with pooled scene objects and takes them back. SetGrid stores a plane, then
 * BuildStage orders its cells by depth and passes each to AddObjectToStage, which snaps, parents
 * and records the object. mStage lists the ids of what was placed; every way out looks objects up
 * there and ends in the pool's Recycle. Delayed removals only refer to ids in mStage, so leaving
 * the stage also cancels them. Measure must have run, through Awake, before any cell position
 * means anything.
 */
#include "track/TreadMillChunk.h"

#include <algorithm>

#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "content/RaycastAdjustPosition.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "track/GridConstants.h"
#include "track/PickupTable.h"
#include "track/TrackObject.h"

namespace Frostrun {

using Engine::GameObject;
using Engine::Vec3;

// Sized for a full plane up front, so laying a piece during a run need not grow them: 31 x 20
// cells make 620 entries, and 2480 colliders.
TreadMillChunk::TreadMillChunk() {
    mStage.reserve(MAX_STAGE_OBJECTS);
    mItems.reserve(MAX_STAGE_OBJECTS);
    mDelayedRemovals.reserve(32);
    mSurfaces.reserve(SURFACES_RESERVE);
    mGrid.Reserve(MAX_STAGE_OBJECTS);
}

void TreadMillChunk::Awake() {
    Measure();
    // The stage's objects are parented here on every lay, the broken copies of its breakables too.
    gameObject()->ReserveChildren(gameObject()->Children().size() + 2 * MAX_STAGE_OBJECTS);
}

// Prefers the box on the "Ground" child and falls back to any box below the piece. Without one all
// sizes become 0, so every cell lands on the piece's centre.
void TreadMillChunk::Measure() {
    const Engine::BoxCollider* box = nullptr;
    if (GameObject* ground = gameObject()->FindChild("Ground")) box = ground->GetComponent<Engine::BoxCollider>();
    if (!box) box = gameObject()->GetComponentInChildren<Engine::BoxCollider>(true);
    if (!box) {
        mWidth = mLength = 0;
    } else {
        // Measured in the piece's own space: the box's size times the scales below the piece.
        Vec3 scale = box->transform().LocalScale();
        for (const Engine::Transform* t = box->transform().Parent(); t && &t->Owner() != gameObject(); t = t->Parent())
            scale = Vec3(scale.x * t->LocalScale().x, scale.y * t->LocalScale().y, scale.z * t->LocalScale().z);
        // For a box on the piece itself the walk began above the piece and gathered its ancestors'
        // scales; they do not belong in the piece's own space.
        if (&box->transform() == &transform()) scale = Vec3(1, 1, 1);
        // A mirrored object has a negative scale; the size must stay positive.
        mWidth = std::fabs(box->Size().x * scale.x);
        mLength = std::fabs(box->Size().z * scale.z);
    }
    mGridSizeX = mWidth / GridConstants::mWorldWidth;
    mGridSizeXHalf = mGridSizeX * 0.5f;
    mGridSizeY = mLength / GridConstants::mGridRowsPerPlane;
    mGridSizeYHalf = mGridSizeY * 0.5f;
}

// Column 0 lies at the +x edge and columns run towards -x, while rows run from -z to +z. On a
// piece 10 wide with cells 2 wide, column 0 is centred at 5 - 1 = 4 and column 4 at -4.
Vec3 TreadMillChunk::GetLocalPosition(std::int32_t gridX, std::int32_t gridY) const {
    return Vec3(mWidth * 0.5f - (gridX + 0.5f) * mGridSizeX, 0.0f, (gridY + 0.5f) * mGridSizeY - mLength * 0.5f);
}

// Only the piece's position is taken off, not its rotation or scale. Points exactly on the edge
// count as inside.
bool TreadMillChunk::Contains(const Vec3& worldPosition) const {
    Vec3 local = worldPosition - transform().Position();
    return std::fabs(local.x) <= mWidth * 0.5f && std::fabs(local.z) <= mLength * 0.5f;
}

// Only stores the plane; nothing is placed until BuildStage runs. The old stage goes back first,
// since its objects belong to the grid being replaced.
void TreadMillChunk::SetGrid(const Grid& grid) {
    if (mbHasGrid) {
        RemoveStage();
        mGrid.ClearGrid();
    }
    mGrid = grid;
    mbHasGrid = true;
}

// Does not empty mStage: a second call without RemoveStage adds to the objects already there.
void TreadMillChunk::BuildStage() {
    mItems.clear();
    for (const Grid::Cell& cell : mGrid.GridCells()) {
        StageItem item;
        // A cell's key is row * columns + column: with 31 columns, key 65 is column 3 of row 2.
        item.mGridX = cell.key % mGrid.NumCols();
        item.mGridY = cell.key / mGrid.NumCols();
        item.mName = cell.name.get();
        const AssetInfo* info = nullptr;
        if (!mSources.catalogue) {
            item.mZDepth = 0;
        } else if (mSources.catalogue->GetAssetByName(*item.mName, info) && info) {
            item.mZDepth = info->mZDepth.value_or(0);
        } else {
            Engine::Log::Warning("BuildStage(): Missing Asset with name " + *item.mName);
            // An unknown name is still tried, late in the order; the pool decides whether it can
            // supply a copy.
            item.mZDepth = RaycastAdjustPosition::MAX_Z_DEPTH;
        }
        mItems.push_back(item);
    }
    // Row by row within one depth, as the cells come. Not std::stable_sort: it
    // takes a heap buffer on every lay; the cell order is the tie-break instead.
    std::sort(mItems.begin(), mItems.end(), [](const StageItem& a, const StageItem& b) {
        if (a.mZDepth != b.mZDepth) return a.mZDepth < b.mZDepth;
        return a.mGridY != b.mGridY ? a.mGridY < b.mGridY : a.mGridX < b.mGridX;
    });
    for (const StageItem& item : mItems) AddObjectToStage(*item.mName, GetLocalPosition(item.mGridX, item.mGridY));
}

// Only x and z of the position are used. The height is 0 local to the piece, or comes from the ray
// for objects with RaycastAdjustPosition.
GameObject* TreadMillChunk::AddObjectToStage(std::string_view itemName, Vec3 position) {
    if (!mSources.pool) return nullptr;
    if (itemName == PICKUP_QUESTION_MARK) {
        if (!mSources.pickups) return nullptr;
        itemName = mSources.pickups->RandomSelection();
        if (itemName.empty()) return nullptr;
    }
    // Checked before the pool is asked, so no copy is taken out that mStage would not track.
    if (mStage.size() >= MAX_STAGE_OBJECTS) return nullptr; // a plane has no more cells
    GameObject* go = mSources.pool->GetGameObject(itemName, nullptr);
    if (!go) return nullptr;
    Engine::Transform& t = go->GetTransform();
    t.SetRotation(Engine::Quat::Identity());
    t.SetPosition(Vec3(PARK_X, 0, 0));

    Vec3 local(position.x, 0.0f, position.z);
    if (go->GetComponent<RaycastAdjustPosition>()) {
        Vec3 world = transform().TransformPoint(local);
        // Kept as the world height when there is no physics world or the ray hits nothing.
        float height = RaycastAdjustPosition::RAYCAST_HEIGHT;
        if (Engine::PhysicsWorld* physics = gameObject()->GetScene().Physics()) {
            Engine::RaycastHit hit;
            static const std::uint32_t GAME_WORLD_MASK = Engine::PhysicsLayers::Mask({GAME_WORLD_LAYER});
            // What an object can rest on is the piece itself and what it holds already:
            // testing only those keeps a whole plane's snapping out of the world's ray
            // budget, and a hazard passing over from another piece cannot lift it.
            mSurfaces.clear();
            gameObject()->GetComponentsInChildren<Engine::Collider>(mSurfaces);
            if (physics->RaycastAmong(Vec3(world.x, RaycastAdjustPosition::RAYCAST_HEIGHT, world.z), Vec3(0, -1, 0),
                                      mSurfaces, hit, Engine::PhysicsWorld::MAX_RAY_DISTANCE, GAME_WORLD_MASK))
                height = hit.point.y;
        }
        local = transform().InverseTransformPoint(Vec3(world.x, height, world.z));
    }
    // Parented only after the ray: as a child earlier, its own colliders would be among mSurfaces
    // and it could snap onto itself.
    go->SetParent(gameObject(), false);
    t.SetLocalPosition(local);
    t.SetLocalRotation(Engine::Quat::Identity());
    // Later snapping rays test this layer only, so it is what lets them land on this object.
    go->SetLayer(GAME_WORLD_LAYER);
    // Always handed over, so a reused copy never keeps hooks from an earlier course.
    HandRunHooks(*go, mSources.hooks);
    // Listeners find the parent, position and hooks set, but the id is not in mStage yet:
    // HoldsObject is still false during this message.
    go->BroadcastMessage(POST_INIT_MESSAGE);
    mStage.push_back(go->Id());
    return go;
}

// The index must be within mStage. Later entries move down by one, so a caller looping over the
// stage must look at the same index again. An id that no longer resolves is just forgotten.
void TreadMillChunk::ReturnToPool(std::size_t stageIndex) {
    Engine::GameObjectId id = mStage[stageIndex];
    mStage.erase(mStage.begin() + static_cast<std::ptrdiff_t>(stageIndex));
    // A delayed removal of the same object would hand it back a second time.
    std::erase_if(mDelayedRemovals, [id](const DelayedRemoval& d) { return d.object == id; });
    GameObject* go = gameObject()->GetScene().Resolve(id);
    if (go && mSources.pool) mSources.pool->Recycle(go);
}

void TreadMillChunk::RemoveStage() {
    mDelayedRemovals.clear();
    Engine::Scene& scene = gameObject()->GetScene();
    for (Engine::GameObjectId id : mStage) {
        GameObject* go = scene.Resolve(id);
        // An object another piece or the pool has taken meanwhile is not ours to return.
        if (go && mSources.pool && go->Parent() == gameObject()) mSources.pool->Recycle(go);
    }
    mStage.clear();
}

bool TreadMillChunk::HoldsObject(const GameObject* go) const {
    return go && std::find(mStage.begin(), mStage.end(), go->Id()) != mStage.end();
}

// An empty stage is reported before the null check, so even a null object logs an error there;
// otherwise null is ignored.
void TreadMillChunk::RemoveGameObject(GameObject* go) {
    if (mStage.empty()) {
        Engine::Log::Error("RemoveGameObject for " + gameObject()->Name() + " has no objects on it to remove!");
        return;
    }
    if (!go) return;
    auto it = std::find(mStage.begin(), mStage.end(), go->Id());
    if (it == mStage.end()) {
        Engine::Log::Warning("RemoveGameObject for " + gameObject()->Name() + ": " + go->Name() + " is not on it");
        return;
    }
    ReturnToPool(static_cast<std::size_t>(it - mStage.begin()));
}

// Zero seconds still waits for the next TickDelayedRemovals.
void TreadMillChunk::RemoveGameObjectAfter(GameObject* go, float seconds) {
    if (!HoldsObject(go)) {
        RemoveGameObject(go); // reports why
        return;
    }
    for (DelayedRemoval& d : mDelayedRemovals)
        if (d.object == go->Id()) {
            // One entry per object, and the earlier time wins: with 2 s pending, a request for 0.5
            // s shortens it and one for 3 s changes nothing.
            d.secondsLeft = std::min(d.secondsLeft, seconds);
            return;
        }
    mDelayedRemovals.push_back({go->Id(), seconds});
}

void TreadMillChunk::TickDelayedRemovals(float deltaSeconds) {
    for (std::size_t i = 0; i < mDelayedRemovals.size();) {
        DelayedRemoval& d = mDelayedRemovals[i];
        d.secondsLeft -= deltaSeconds;
        if (d.secondsLeft > 0) {
            ++i;
            continue;
        }
        // Copied out first, because the erase below invalidates d. With this entry gone,
        // ReturnToPool finds no other for the id and i already points at the next one.
        Engine::GameObjectId id = d.object;
        mDelayedRemovals.erase(mDelayedRemovals.begin() + static_cast<std::ptrdiff_t>(i));
        auto it = std::find(mStage.begin(), mStage.end(), id);
        if (it != mStage.end()) ReturnToPool(static_cast<std::size_t>(it - mStage.begin()));
    }
}

// Matches prefixes, so "Coin" also removes "CoinBig". Ids that no longer resolve are passed over
// and stay listed.
int TreadMillChunk::RemoveObjectByName(std::string_view goSearchName) {
    int removed = 0;
    Engine::Scene& scene = gameObject()->GetScene();
    for (std::size_t i = 0; i < mStage.size();) {
        GameObject* go = scene.Resolve(mStage[i]);
        if (go && go->Name().starts_with(goSearchName)) {
            ReturnToPool(i);
            ++removed;
        } else {
            ++i;
        }
    }
    return removed;
}

} // namespace Frostrun

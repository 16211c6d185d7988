/*
 * Lends scene objects by template name and takes them back for reuse, keeping idle ones as ids in
 * lists keyed by the hash of the name. A request takes the first usable idle copy or, failing
 * that, builds a new one; returning a copy resets it, deactivates it and appends it to the list
 * its own name points to. Filling, lending and destruction all work on these same lists. Ids are
 * resolved again when used, because the scene may have destroyed a copy in the meantime.
 */
#include "content/ObjectPool.h"

#include "engine/animation/Animator.h"

#include "content/AssetInfo.h"
#include "content/AssetLoader.h"
#include "content/RaycastAdjustPosition.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "toolbox/GameUtils.h"

namespace Frostrun {

using Engine::GameObject;

namespace {
constexpr const char* POOL_CONTAINER_NAME = "ObjectPool";
constexpr std::size_t ON_DEMAND_LIST_RESERVE = 4; // lists nobody pre-loaded still recycle a few copies without growing

// Without a "(" find gives npos and substr keeps the whole name; "Coin(Clone)" is cut at 4 to
// "Coin".
std::string_view TemplateNameOf(std::string_view name) { return name.substr(0, name.find('(')); }

// Depth first, parents before children. An inactive or destroyed object is skipped together with
// everything below it, so a container under one is not found.
GameObject* FindActiveByName(const std::vector<GameObject*>& objects, std::string_view name) {
    for (GameObject* o : objects) {
        if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
        if (o->Name() == name) return o;
        if (GameObject* found = FindActiveByName(o->Children(), name)) return found;
    }
    return nullptr;
}
} // namespace

ObjectPool::ObjectPool(Engine::Scene& scene, const AssetLoader* catalogue) : mScene(scene), mCatalogue(catalogue) {
    PoolContainer();
}

GameObject* ObjectPool::PoolContainer() {
    // Held as an id, not a pointer, so a container destroyed since the last call is noticed here
    // and looked up or made again.
    GameObject* container = mScene.Resolve(mPoolContainer);
    if (container && !container->IsDestroyed()) return container;
    container = FindActiveByName(mScene.Roots(), POOL_CONTAINER_NAME);
    if (!container) {
        // A scene without one still gets a pool; the container outlives scene loads like AppMain.
        container = mScene.CreateGameObject(POOL_CONTAINER_NAME);
        mScene.DontDestroyOnLoad(container);
    }
    mPoolContainer = container->Id();
    return container;
}

// ---- filling ----

void ObjectPool::CreatePoolList(std::string_view prefabName, const AssetInfo& info, int count) {
    // Adds count copies to whatever the list already holds, where Stock only fills up to a total:
    // with 3 idle, a count of 5 leaves 8.
    const std::uint32_t key = GameUtils::FNV32Hash(prefabName);
    IdleList& list = ListFor(key);
    if (count > 0) list.reserve(list.size() + static_cast<std::size_t>(count));
    // Recorded even for a count of 0, so a later name with the same hash is caught in Instantiate.
    mHashToString.try_emplace(key, prefabName);
    // Checked before the load so an entry with no copies never needs its template.
    if (count <= 0) return;
    if (!Engine::Resources::LoadTemplate(prefabName)) return;
    GameObject* container = PoolContainer();
    for (int i = 0; i < count; ++i) {
        GameObject* copy = MakeCopy(prefabName, prefabName);
        if (!copy) return;
        copy->SetActive(false);
        ClearPlacement(*copy);
        copy->SetParent(container, false);
        AttachTerrainSnapping(*copy, &info);
        list.push_back(copy->Id());
    }
}

int ObjectPool::Stock(std::string_view prefabName, int idleCount) {
    const std::uint32_t key = GameUtils::FNV32Hash(prefabName);
    IdleList& list = ListFor(key);
    // With 7 idle and idleCount 10, 3 are missing; asking again then makes none and returns 0.
    const int missing = idleCount - static_cast<int>(list.size());
    if (missing <= 0) return 0;
    mHashToString.try_emplace(key, prefabName);
    if (!Engine::Resources::LoadTemplate(prefabName)) return 0;
    list.reserve(static_cast<std::size_t>(idleCount));
    const AssetInfo* info = nullptr;
    if (mCatalogue) mCatalogue->GetAssetByName(prefabName, info);
    GameObject* container = PoolContainer();
    int made = 0;
    for (; made < missing; ++made) {
        GameObject* copy = MakeCopy(prefabName, prefabName);
        // Stops at the first failure, so the result counts the copies really added and may be less
        // than missing.
        if (!copy) break;
        copy->SetActive(false);
        ClearPlacement(*copy);
        copy->SetParent(container, false);
        AttachTerrainSnapping(*copy, info);
        list.push_back(copy->Id());
    }
    return made;
}

// ---- lending ----

GameObject* ObjectPool::GetGameObject(std::string_view prefabName, GameObject* parent) {
    return GetGameObject({}, prefabName, parent);
}

GameObject* ObjectPool::GetGameObject(std::string_view resourceFolder, std::string_view prefabName, GameObject* parent) {
    auto it = mObjectPools.find(GameUtils::FNV32Hash(prefabName));
    if (it != mObjectPools.end())
        if (GameObject* idle = TakeIdleCopy(it->second, parent)) return idle;
    GameObject* copy = Instantiate(resourceFolder, prefabName, parent);
    if (copy) ++mCopiesMadeOnDemand;
    return copy;
}

GameObject* ObjectPool::TakeIdleCopy(IdleList& list, GameObject* parent) {
    std::size_t i = 0;
    // Scans from the front, where the longest-idle copy is. i moves on only past active entries;
    // after an erase the next id has slid into the same place.
    while (i < list.size()) {
        GameObject* copy = mScene.Resolve(list[i]);
        if (!copy || copy->IsDestroyed()) {
            // Destroyed behind the pool's back (a scene unload); nothing left to lend.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An entry still active is in use, so lending it again would give one object two users. It
        // is reported and left in the list.
        if (copy->ActiveSelf()) {
            GameObject* owner = copy->Parent();
            Engine::Log::Error("GetGameObject(): Error -- GameObject(" + copy->Name() +
                               ") in pool is active and has a parent: " + (owner ? owner->Name() : std::string("null")));
            ++i;
            continue;
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        copy->SetActive(true);
        if (parent) copy->SetParent(parent, false);
        // A reused copy starts its current animation from the beginning again.
        if (auto* own = copy->GetComponent<Engine::Animator>()) own->Play(own->CurrentStateName(), 0.0f);
        if (auto* first = copy->GetComponentInChildren<Engine::Animator>())
            first->Play(first->CurrentStateName(), 0.0f);
        return copy;
    }
    return nullptr;
}

GameObject* ObjectPool::Instantiate(std::string_view resourceFolder, std::string_view prefabName, GameObject* parent) {
    const std::uint32_t key = GameUtils::FNV32Hash(prefabName);
    // The first name seen for a key stays, so a different name here means two names share one
    // hash. That is logged, and the copy is still made.
    auto [known, bNew] = mHashToString.try_emplace(key, prefabName);
    if (!bNew && known->second != prefabName)
        Engine::Log::Error("Potential hash collision between reverseHash(" + known->second + ") and prefabName(" +
                           std::string(prefabName) + ")");
    ListFor(key);

    // "_ui" and "ModalDialog" load "_ui/ModalDialog", but the copy is named "ModalDialog(Clone)",
    // so it is recycled under the bare name.
    std::string loadPath(prefabName);
    if (!resourceFolder.empty()) loadPath = std::string(resourceFolder) + "/" + loadPath;
    GameObject* copy = MakeCopy(loadPath, prefabName);
    if (!copy) {
        Engine::Log::Error("Instantiate(): Could not make a new game object of prefab type " + std::string(prefabName));
        return nullptr;
    }
    copy->SetActive(true);
    ClearPlacement(*copy);
    if (parent) copy->SetParent(parent, false);
    const AssetInfo* info = nullptr;
    if (mCatalogue) mCatalogue->GetAssetByName(prefabName, info);
    AttachTerrainSnapping(*copy, info);
    return copy;
}

void ObjectPool::Recycle(GameObject* go) {
    if (!go || go->IsDestroyed()) {
        Engine::Log::Error("Recycle(): no live GameObject to take back");
        return;
    }
    // The list is found from the object's current name, so a borrower must not change the part
    // before the "(".
    const std::uint32_t key = GameUtils::FNV32Hash(TemplateNameOf(go->Name()));
    GameObject* container = PoolContainer();

    // Messages reach active objects only: a copy returned inactive (or under an
    // inactive parent) is brought live first so it still hears "Reset".
    if (!go->ActiveInHierarchy()) {
        go->SetActive(true);
        if (!go->ActiveInHierarchy()) go->SetParent(container, false);
    }
    go->BroadcastMessage("Reset");
    ClearPlacement(*go);
    go->SetLayer("Default");
    go->SetParent(container, false);
    // Pickups collected during a run show again the next time the chunk is used.
    for (GameObject* child : go->Children())
        if (child->CompareTag("Pickup") && !child->ActiveSelf()) child->SetActive(true);
    // Deactivated before it is listed, because TakeIdleCopy refuses active entries, and only after
    // "Reset", which an inactive copy would not hear.
    go->SetActive(false);
    ListFor(key).push_back(go->Id());
}

// ---- queries ----

const ObjectPool::IdleList* ObjectPool::GetObjectList(std::string_view prefabName) const {
    auto it = mObjectPools.find(GameUtils::FNV32Hash(prefabName));
    return it == mObjectPools.end() ? nullptr : &it->second;
}

int ObjectPool::GetNumObjectsInPool(std::string_view prefabName) const {
    const IdleList* list = GetObjectList(prefabName);
    return list ? static_cast<int>(list->size()) : 0;
}

// ---- destruction ----

void ObjectPool::DestroyPool(std::string_view name) { DestroyPoolHash(GameUtils::FNV32Hash(TemplateNameOf(name))); }

void ObjectPool::DestroyPoolHash(std::uint32_t key) {
    auto it = mObjectPools.find(key);
    if (it == mObjectPools.end()) return;
    DestroyIdleCopies(it->second);
    // The name stays in mHashToString, and a copy still in use starts a fresh list when it is
    // recycled.
    mObjectPools.erase(it);
}

void ObjectPool::DestroyAll() {
    for (auto& [key, list] : mObjectPools) DestroyIdleCopies(list);
    mObjectPools.clear();
}

void ObjectPool::DestroyIdleCopies(IdleList& list) {
    for (Engine::GameObjectId id : list) {
        GameObject* copy = mScene.Resolve(id);
        // An active entry is a copy in use that was recycled twice; it is its user's to keep.
        if (copy && !copy->IsDestroyed() && !copy->ActiveSelf()) mScene.Destroy(copy);
    }
    list.clear();
}

// ---- helpers ----

ObjectPool::IdleList& ObjectPool::ListFor(std::uint32_t key) {
    // Callers keep the returned reference while other lists may be added: unordered_map elements
    // stay put on a rehash, and only erasing the list itself ends it.
    auto [it, bNew] = mObjectPools.try_emplace(key);
    if (bNew) it->second.reserve(ON_DEMAND_LIST_RESERVE);
    return it->second;
}

GameObject* ObjectPool::MakeCopy(std::string_view loadPath, std::string_view prefabName) {
    GameObject* copy = Engine::Resources::Instantiate(mScene, loadPath, nullptr);
    if (!copy) return nullptr;
    // Named after the whole template name, folder pieces included, so Recycle finds the same key.
    copy->SetName(std::string(prefabName) + "(Clone)");
    ClearPlacement(*copy);
    return copy;
}

// The local values are written last, so under a displaced parent the copy ends at that parent's
// origin, not the world's. Scale is left alone.
void ObjectPool::ClearPlacement(GameObject& go) {
    Engine::Transform& t = go.GetTransform();
    t.SetPosition({});
    t.SetLocalPosition({});
    t.SetRotation(Engine::Quat::Identity());
    t.SetLocalRotation(Engine::Quat::Identity());
}

// Without a depth above 0 nothing happens, and a component the template brought along stays
// untouched. Otherwise that component is reused, keeping its TiltObject, and just its ZDepth is
// replaced.
void ObjectPool::AttachTerrainSnapping(GameObject& go, const AssetInfo* info) {
    if (!info || !info->mZDepth || *info->mZDepth <= 0) return;
    auto* snap = go.GetComponent<RaycastAdjustPosition>();
    if (!snap) snap = go.AddComponent<RaycastAdjustPosition>();
    snap->ZDepth = *info->mZDepth;
}

} // namespace Frostrun

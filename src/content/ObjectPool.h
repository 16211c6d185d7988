// The object pool: hands out scene objects made from named templates and takes
// them back, so a run never creates or destroys what makes up the course.
// AppMain owns one per data load; the catalogue fills it at load (CreatePoolList)
// and the track, pickups, run controller and screens borrow from it.
//
// Each template has a list of idle copies keyed by GameUtils::FNV32Hash of its
// bare name. An idle copy is inactive, hangs under the "ObjectPool" object and
// is in its list; a copy in use is active, under its user's parent, in no list.
// A copy of template N is named "N(Clone)"; cutting a name at the first "("
// gives the template back, which is how Recycle finds the list.
//
// Empty list policy: grow. GetGameObject on a template with no idle copy makes
// a new one (nothing is logged; CopiesMadeOnDemand counts them), and Recycle
// keeps it for next time. The manifests' "initialnum" counts are a floor; the
// track tops the lists up for each level (Stock) so a run never gets here.
//
// Steady state allocates nothing: taking a copy erases from its list and
// returning it appends within the capacity the list already had.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObjectId.h"

namespace Engine { class GameObject; class Scene; }

namespace Frostrun {

class AssetLoader;
struct AssetInfo;

class ObjectPool {
public:
    using IdleList = std::vector<Engine::GameObjectId>;

    // Looks the container up by name (an active object "ObjectPool" anywhere in
    // the scene) and makes a root of that name when the scene has none. The
    // catalogue gives copies made on demand their terrain snapping; null means none.
    ObjectPool(Engine::Scene& scene, const AssetLoader* catalogue);
    // Leaves every copy to the scene (which may already be gone): call DestroyAll
    // first to drop the idle ones.
    ~ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // ---- filling ----
    // count idle copies of the template prefabName (loaded by that bare name),
    // with terrain snapping when info has a depth above 0. A template that does
    // not load, or a count of 0 or less, makes nothing.
    void CreatePoolList(std::string_view prefabName, const AssetInfo& info, int count);
    // Makes idle copies of the template until its list holds at least idleCount
    // (terrain snapping from the catalogue); how many were made. Before a run, never during one.
    int Stock(std::string_view prefabName, int idleCount);

    // ---- lending ----
    // An active copy under parent (null: a root). resourceFolder only finds the
    // template when a new copy must be made ("_ui" + "ModalDialog"); the list is
    // always the bare name's. Null when the template cannot be loaded.
    Engine::GameObject* GetGameObject(std::string_view prefabName, Engine::GameObject* parent);
    Engine::GameObject* GetGameObject(std::string_view resourceFolder, std::string_view prefabName,
                                      Engine::GameObject* parent);
    // Always a new active copy under parent; it is in no list until recycled.
    Engine::GameObject* Instantiate(std::string_view resourceFolder, std::string_view prefabName,
                                    Engine::GameObject* parent);
    // Takes a copy back: "Reset" to it and its active descendants, transform and
    // layer cleared, hidden "Pickup" children shown again, then idle under the container.
    void Recycle(Engine::GameObject* go);

    // ---- queries ----
    // The idle list for the name; null when the name was never pre-loaded, made or recycled.
    const IdleList* GetObjectList(std::string_view prefabName) const;
    int GetNumObjectsInPool(std::string_view prefabName) const;
    // Key -> the first template name seen with it (the collision check; never cleared).
    const std::unordered_map<std::uint32_t, std::string>& HashToStringList() const { return mHashToString; }
    Engine::GameObject* PoolContainer();
    // Copies GetGameObject had to make because no idle one was left.
    int CopiesMadeOnDemand() const { return mCopiesMadeOnDemand; }

    // ---- destruction (idle copies only; copies in use are left alone) ----
    void DestroyPool(std::string_view name); // name may be a copy's ("Coin(Clone)")
    void DestroyPoolHash(std::uint32_t key);
    void DestroyAll();

private:
    // Makes a copy as a root of the scene, at the origin; null (logged by the engine) when it does not load.
    Engine::GameObject* MakeCopy(std::string_view loadPath, std::string_view prefabName);
    // Zero world and local position, identity world and local rotation.
    static void ClearPlacement(Engine::GameObject& go);
    static void AttachTerrainSnapping(Engine::GameObject& go, const AssetInfo* info);
    IdleList& ListFor(std::uint32_t key); // made (with a little room) when missing
    Engine::GameObject* TakeIdleCopy(IdleList& list, Engine::GameObject* parent);
    void DestroyIdleCopies(IdleList& list);

    Engine::Scene& mScene;
    const AssetLoader* mCatalogue;                        // null means no snapping for copies made on demand
    Engine::GameObjectId mPoolContainer;                  // the "ObjectPool" object; found again if destroyed
    std::unordered_map<std::uint32_t, IdleList> mObjectPools; // name key -> idle copies, oldest first
    std::unordered_map<std::uint32_t, std::string> mHashToString;
    int mCopiesMadeOnDemand = 0;
};

} // namespace Frostrun

// The scene: owns every GameObject, hands out checkable ids, keeps the lists of
// components that asked for per-frame calls, and frees destroyed objects at the
// end of the frame. Engine::Runtime owns one and drives its passes.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObjectId.h"

namespace Engine {

class Component;
class GameObject;
class PhysicsWorld;
class RoutineScheduler;

class Scene {
public:
    Scene();
    // Sends OnDisable and OnDestroy to whatever is left, then frees it.
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene Resources::Instantiate uses when no parent is given (set by the Runtime).
    static Scene* Current();
    static void SetCurrent(Scene* scene); // null clears

    // ---- objects ----
    // Active, with no components; a child of parent when given (parent must be in this scene).
    GameObject* CreateGameObject(std::string_view name, GameObject* parent = nullptr);
    // Null for a null, stale (freed) or foreign id.
    GameObject* Resolve(GameObjectId id) const;
    const std::vector<GameObject*>& Roots() const { return mRoots; }
    int ObjectCount() const { return mObjectCount; } // allocated objects, marked ones included

    // ---- lookup (skips objects marked destroyed) ----
    // "Root/Child/Grandchild" from the roots; active objects only.
    GameObject* Find(std::string_view path) const;
    // The first root of that name, inactive ones included (objects that rest switched off).
    GameObject* FindRoot(std::string_view name) const;
    // First active object with the tag, roots and children in order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const; // appends

    // ---- destruction ----
    // Marks the object and its children (IsDestroyed); they are freed at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Frees at once: for tools and tests, never from inside the object's own calls.
    // During a tree walk (a broadcast, an application event, an activity change, waking
    // a freshly built tree) it would pull objects out of the lists being walked, so it
    // logs and falls back to Destroy.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // ---- scene loads ----
    // Marks the object's root to survive Load and UnloadAllExcept.
    void DontDestroyOnLoad(GameObject* object);
    // Destroys (deferred) every root that is neither persistent nor in keep.
    void UnloadAllExcept(std::span<GameObject* const> keep = {});
    // Replaces the non-persistent roots with the roots listed in a scene file: an array
    // of template objects (see Template.h). "Game" reads assets/scenes/Game.json; a
    // path ending in ".json" is read relative to the asset root. False (logged) on failure.
    bool Load(std::string_view path);

    // ---- application events (active-and-enabled components only) ----
    void SendApplicationPause(bool bPaused);
    void SendApplicationQuit();

    // ---- frame passes (called by the frame loop) ----
    void RunStarts();      // Start for components enabled since the last pass
    void RunFixedUpdate();
    void RunUpdate();      // runs pending Starts first
    void RunLateUpdate();
    void FlushDestroyed(); // frees everything marked, then tidies the tick lists

    // ---- routines ----
    void SetRoutineScheduler(RoutineScheduler* scheduler) { mRoutines = scheduler; }
    RoutineScheduler* Routines() const { return mRoutines; }

    // ---- physics ----
    // The world the scene's colliders join (set by the Runtime); null means colliders stay out.
    void SetPhysicsWorld(PhysicsWorld* world) { mPhysics = world; }
    PhysicsWorld* Physics() const { return mPhysics; }

private:
    friend class GameObject;
    friend class Component;
    friend class Template;
    friend class Resources;

    // A walk over the tree that calls out (broadcasts, application events, waking a
    // built tree). It visits a snapshot taken before the first call: the active
    // objects in pre-order. Re-parenting or adding objects during the walk changes the
    // tree at once but not the walk, so nothing is skipped or met twice; objects added
    // meanwhile are not visited, and ones gone inactive or freed are passed over.
    class TreeWalk {
    public:
        explicit TreeWalk(Scene& scene);
        ~TreeWalk(); // drops this walk's snapshot
        TreeWalk(const TreeWalk&) = delete;
        TreeWalk& operator=(const TreeWalk&) = delete;
        // Adds top and its active descendants, parents first; call before Next.
        void Add(GameObject& top);
        // The next snapshotted object that still exists and is active; null when done.
        GameObject* Next();

    private:
        Scene& mScene;
        std::size_t mBegin; // this walk's ids in mWalkOrder are [mBegin, mEnd)
        std::size_t mNext;
        std::size_t mEnd;
    };

    struct Slot {
        std::unique_ptr<GameObject> object; // null means free
        std::uint32_t generation = 1;
    };
    enum TickList { UPDATE_LIST = 0, LATE_UPDATE_LIST = 1, FIXED_UPDATE_LIST = 2, TICK_LIST_COUNT = 3 };

    // Called by Component::Sync around OnEnable/OnDisable.
    void ComponentEnabled(Component& c);
    void ComponentDisabled(Component& c);
    void RefreshTicks(Component& c);
    void RunTickList(TickList list);
    void CompactTickLists();

    // Template building holds Awake back until the whole tree and its fields exist.
    void HoldAwake() { ++mAwakeHold; }
    void ReleaseAwake() { --mAwakeHold; }
    bool IsAwakeHeld() const { return mAwakeHold > 0; }

    void MarkDestroyed(GameObject& object);
    void FreeObject(GameObject& object);
    void FreeComponent(Component& c);
    void TearDownComponents(GameObject& object); // OnDisable then OnDestroy, down the tree
    void ReleaseTree(GameObject& object);        // frees slots, children first
    void Detach(GameObject& object);
    void Attach(GameObject& object, GameObject* parent);
    GameObject* FindWithTagBelow(GameObject& object, std::string_view tag) const;
    void CollectWithTag(GameObject& object, std::string_view tag, std::vector<GameObject*>& out) const;
    void SendApplicationEvent(bool bPaused, bool bQuit);
    void SnapshotActive(GameObject& object);
    bool IsWalking() const { return mWalkDepth > 0; }

    std::vector<Slot> mSlots;
    std::vector<std::uint32_t> mFreeSlots;
    std::vector<GameObject*> mRoots;               // in creation order
    std::vector<Component*> mTickLists[TICK_LIST_COUNT]; // null entries are removed ones, compacted each frame
    std::vector<Component*> mPendingStarts;        // null entries are removed ones
    std::vector<GameObjectId> mPendingObjects;     // marked for the end-of-frame free
    std::vector<Component*> mPendingComponents;    // null entries were freed with their object
    std::vector<GameObjectId> mFlushObjects;       // scratch for FlushDestroyed (keeps its capacity)
    std::vector<Component*> mFlushComponents;
    std::vector<GameObjectId> mHeldRoots;          // built while Awake was held, to wake on release
    std::vector<GameObjectId> mWalkOrder;          // snapshots of the running walks, outermost first
    RoutineScheduler* mRoutines = nullptr;         // null means routines cannot start
    PhysicsWorld* mPhysics = nullptr;              // not owned; null means no physics
    int mObjectCount = 0;
    int mAwakeHold = 0;
    int mWalkDepth = 0;                            // tree walks (and activity refreshes) under way
    bool mbTickListsDirty = false;
};

} // namespace Engine

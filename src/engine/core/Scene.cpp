/*
 * Holds a tree of game objects in reusable slots and decides when their components start, tick and
 * die. An id pairs a slot index with a generation, so one kept past its object's death resolves to
 * null. Destroy only marks and queues; FlushDestroyed does the freeing later through FreeObject
 * and FreeComponent. Pending starts and tick lists hold raw component pointers, and each component
 * remembers its index in them, so leaving a list means writing null there and compacting
 * afterwards. Application events walk a snapshot of ids, and DestroyImmediate is deferred while
 * such a walk is open.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

namespace {
Scene* gCurrentScene = nullptr; // null means none running

// Entry k names the tick that mTickLists[k] serves, so the order must agree with the TickList
// values RunTickList indexes by.
constexpr Tick LIST_TICKS[3] = {Tick::Update, Tick::LateUpdate, Tick::FixedUpdate};

// Writes null instead of erasing, so the other entries keep their positions while a caller loops
// by index.
void NullOut(std::vector<Component*>& list, const Component* c) {
    for (Component*& entry : list)
        if (entry == c) entry = nullptr;
}
} // namespace

Scene::Scene() {
    mSlots.reserve(256);
    mRoots.reserve(64);
    for (auto& list : mTickLists) list.reserve(256);
    mPendingStarts.reserve(256);
    mPendingObjects.reserve(64);
    mPendingComponents.reserve(16);
    mFlushObjects.reserve(64);
    mFlushComponents.reserve(16);
    mWalkOrder.reserve(256);
}

// FreeObject detaches the root it frees, so the front is a new one each time; roots that an
// OnDestroy creates are picked up by the same loop.
Scene::~Scene() {
    while (!mRoots.empty()) FreeObject(*mRoots.front());
    mPendingObjects.clear();
    mPendingComponents.clear();
    if (gCurrentScene == this) gCurrentScene = nullptr;
}

Scene* Scene::Current() { return gCurrentScene; }
void Scene::SetCurrent(Scene* scene) { gCurrentScene = scene; }

// ---- objects ----

GameObject* Scene::CreateGameObject(std::string_view name, GameObject* parent) {
    // A foreign parent is reported and dropped, and the object becomes a root of this scene.
    if (parent && &parent->mScene != this) {
        Log::Error("CreateGameObject parent belongs to another scene: " + std::string(name));
        parent = nullptr;
    }
    std::uint32_t index;
    // The slot freed last is reused first; its generation was already raised when it was released.
    if (!mFreeSlots.empty()) {
        index = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mSlots.size());
        mSlots.emplace_back();
    }
    Slot& slot = mSlots[index];
    GameObjectId id{index, slot.generation};
    slot.object.reset(new GameObject(*this, name, id));
    GameObject* object = slot.object.get();
    ++mObjectCount;
    Attach(*object, parent);
    object->mbActiveInHierarchy = !parent || parent->mbActiveInHierarchy;
    if (parent && parent->mbDestroyed) object->mbDestroyed = true; // goes with its parent
    return object;
}

// If slot 5 was at generation 2 when its object was freed, it is now at 3, so the id {5, 2} gives
// null even after a new object has moved in.
GameObject* Scene::Resolve(GameObjectId id) const {
    if (id.IsNull() || id.index >= mSlots.size()) return nullptr;
    const Slot& slot = mSlots[id.index];
    return slot.generation == id.generation ? slot.object.get() : nullptr;
}

// Links only; the caller has to bring mbActiveInHierarchy up to date.
void Scene::Attach(GameObject& object, GameObject* parent) {
    object.mParent = parent;
    (parent ? parent->mChildren : mRoots).push_back(&object);
    if (parent) ++parent->mChildrenVersion;
}

void Scene::Detach(GameObject& object) {
    std::vector<GameObject*>& siblings = object.mParent ? object.mParent->mChildren : mRoots;
    auto it = std::find(siblings.begin(), siblings.end(), &object);
    if (it != siblings.end()) siblings.erase(it);
    if (object.mParent) ++object.mParent->mChildrenVersion;
    object.mParent = nullptr;
}

// ---- lookup ----

GameObject* Scene::FindRoot(std::string_view name) const {
    // Inactive roots count here, unlike in Find.
    for (GameObject* root : mRoots)
        if (!root->IsDestroyed() && root->Name() == name) return root;
    return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/UI/Panel/Title" loses its leading slash and splits into the root name "UI" and the rest
    // "Panel/Title", which FindChild resolves below that root.
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (first.empty()) return nullptr;
    for (GameObject* root : mRoots) {
        if (root->mName != first || root->mbDestroyed) continue;
        // Several roots may share a name, so a miss or an inactive result moves on to the next
        // one.
        GameObject* found = root->FindChild(rest);
        if (found && found->mbActiveInHierarchy) return found;
    }
    return nullptr;
}

// Depth first, an object before its children. An inactive or destroyed object hides its whole
// subtree.
GameObject* Scene::FindWithTagBelow(GameObject& object, std::string_view tag) const {
    if (!object.mbActiveInHierarchy || object.mbDestroyed) return nullptr;
    if (object.mTag == tag) return &object;
    for (GameObject* child : object.mChildren)
        if (GameObject* found = FindWithTagBelow(*child, tag)) return found;
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (GameObject* root : mRoots)
        if (GameObject* found = FindWithTagBelow(*root, tag)) return found;
    return nullptr;
}

void Scene::CollectWithTag(GameObject& object, std::string_view tag, std::vector<GameObject*>& out) const {
    if (!object.mbActiveInHierarchy || object.mbDestroyed) return;
    if (object.mTag == tag) out.push_back(&object);
    for (GameObject* child : object.mChildren) CollectWithTag(*child, tag, out);
}

// Appends to the list without clearing it, so a caller that reuses one must empty it first.
void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (GameObject* root : mRoots) CollectWithTag(*root, tag, out);
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindAllWithTag(tag, out);
    return out;
}

// ---- destruction ----

void Scene::MarkDestroyed(GameObject& object) {
    object.mbDestroyed = true;
    for (GameObject* child : object.mChildren) MarkDestroyed(*child);
}

// Marks the whole subtree but queues only its top, since freeing that releases the children too.
// An object already marked is not queued again.
void Scene::Destroy(GameObject* object) {
    if (!object || object->mbDestroyed || &object->mScene != this) return;
    MarkDestroyed(*object);
    // The id is queued, not the pointer: if the object is freed before the flush, Resolve gives
    // null and the entry is skipped.
    mPendingObjects.push_back(object->mId);
}

void Scene::Destroy(Component* component) {
    if (!component || component->mbDestroyed || !component->mGameObject) return;
    component->mbDestroyed = true;
    // This queue holds raw pointers, so whatever frees a component early must null its entry here,
    // as FreeComponent and ReleaseTree do.
    mPendingComponents.push_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || &object->mScene != this) return;
    // A walk may be in the middle of this object's component list, with one of its methods on the
    // stack, so freeing has to wait.
    if (IsWalking()) {
        Log::Warning("DestroyImmediate during a tree walk, destroyed at the end of the frame instead: " +
                     object->mName);
        Destroy(object);
        return;
    }
    FreeObject(*object);
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || !component->mGameObject) return;
    if (IsWalking()) {
        Log::Warning("DestroyImmediate during a tree walk, destroyed at the end of the frame instead: " +
                     component->mGameObject->mName + " " + std::string(component->mTypeName));
        Destroy(component);
        return;
    }
    FreeComponent(*component);
}

void Scene::TearDownComponents(GameObject& object) {
    // Everything in the tree gets OnDisable before anything gets OnDestroy.
    struct Walk {
        static void Disable(GameObject& o) {
            // Indexed with the size read again each time, because a callback may add components
            // and move the array.
            for (std::size_t i = 0; i < o.mComponents.size(); ++i) {
                Component& c = *o.mComponents[i];
                // Set before Sync so that RefreshTicks no longer wants the component in a tick
                // list, and so that a nested FreeComponent on it returns at once.
                c.mbFreeing = true;
                c.Sync();
            }
            for (std::size_t i = 0; i < o.mChildren.size(); ++i) Disable(*o.mChildren[i]);
        }
        static void Destroy(GameObject& o) {
            for (std::size_t i = 0; i < o.mComponents.size(); ++i) {
                Component& c = *o.mComponents[i];
                // A component that never awoke gets no OnDestroy.
                if (c.mbAwoken) {
                    c.mbAwoken = false; // OnDestroy once
                    c.OnDestroy();
                }
            }
            for (std::size_t i = 0; i < o.mChildren.size(); ++i) Destroy(*o.mChildren[i]);
        }
    };
    Walk::Disable(object);
    Walk::Destroy(object);
}

// The order matters: callbacks run while the tree is still linked and every object in it is alive,
// then the top leaves its parent's list, and only then is memory released.
void Scene::FreeObject(GameObject& object) {
    MarkDestroyed(object);
    TearDownComponents(object);
    Detach(object);
    ReleaseTree(object);
}

// Works from the leaves up and drops every scene-held reference to a component (tick lists,
// pending starts, routines, the destroy queue) before its object goes.
void Scene::ReleaseTree(GameObject& object) {
    for (std::size_t i = 0; i < object.mChildren.size(); ++i) ReleaseTree(*object.mChildren[i]);
    for (auto& c : object.mComponents) {
        ComponentDisabled(*c);
        if (mRoutines) mRoutines->StopAllFor(c.get());
        if (c->mbDestroyed) NullOut(mPendingComponents, c.get());
    }
    Slot& slot = mSlots[object.mId.index];
    // Raising the generation makes all ids handed out for this object stale. On wrap-around it
    // goes to 1, skipping 0.
    slot.generation = slot.generation + 1 == 0 ? 1 : slot.generation + 1;
    mFreeSlots.push_back(object.mId.index);
    --mObjectCount;
    // Moved out first, so the slot is already empty while the object's destructor runs.
    std::unique_ptr<GameObject> owned = std::move(slot.object);
    owned.reset();
}

// The same steps as for a whole object, for one component. The mbFreeing check stops an OnDisable
// or OnDestroy that destroys its own component from freeing it twice.
void Scene::FreeComponent(Component& c) {
    if (c.mbFreeing) return;
    GameObject& owner = *c.mGameObject;
    c.mbFreeing = true;
    c.Sync();
    if (c.mbAwoken) {
        c.mbAwoken = false;
        c.OnDestroy();
    }
    ComponentDisabled(c);
    if (mRoutines) mRoutines->StopAllFor(&c);
    NullOut(mPendingComponents, &c);
    auto it = std::find_if(owner.mComponents.begin(), owner.mComponents.end(),
                           [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    // Erasing the owning pointer deletes the component, so c must not be touched after this.
    if (it != owner.mComponents.end()) owner.mComponents.erase(it);
}

void Scene::FlushDestroyed() {
    // OnDestroy may destroy more; keep going until nothing is marked.
    while (!mPendingObjects.empty() || !mPendingComponents.empty()) {
        // Swapping lets callbacks queue more into the pending list while this one is being read,
        // and both vectors keep their capacity.
        mFlushComponents.swap(mPendingComponents);
        for (std::size_t i = 0; i < mFlushComponents.size(); ++i) {
            Component* c = mFlushComponents[i];
            if (!c) continue;
            // Cleared before the call, as the pointer dangles afterwards.
            mFlushComponents[i] = nullptr;
            FreeComponent(*c);
        }
        mFlushComponents.clear();
        mFlushObjects.swap(mPendingObjects);
        for (GameObjectId id : mFlushObjects)
            if (GameObject* object = Resolve(id)) FreeObject(*object);
        mFlushObjects.clear();
    }
    // Compaction renumbers list entries, so it belongs here, outside any tick pass.
    CompactTickLists();
}

// ---- scene loads ----

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->Root();
    if (root != object) Log::Warning("DontDestroyOnLoad only works for root objects: " + object->mName);
    // For a child the flag goes on its root, because UnloadAllExcept looks at roots only.
    root->mbPersistent = true;
}

// Destroy only marks and queues, so mRoots does not change during the loop and the old objects
// live on until the next flush. Entries in keep have an effect only if they are roots.
void Scene::UnloadAllExcept(std::span<GameObject* const> keep) {
    for (std::size_t i = 0; i < mRoots.size(); ++i) {
        GameObject* root = mRoots[i];
        if (root->mbPersistent) continue;
        if (std::find(keep.begin(), keep.end(), root) != keep.end()) continue;
        Destroy(root);
    }
}

bool Scene::Load(std::string_view path) {
    std::string file(path);
    // "menu" becomes "scenes/menu.json", while a path already ending in ".json" is used as given.
    if (!file.ends_with(".json")) file = "scenes/" + file + ".json";
    std::optional<std::string> text = Resources::LoadText(file);
    if (!text) {
        Log::Error("Scene file not found: " + file);
        return false;
    }
    JsonParseResult parsed = JsonReader::Parse(*text, JsonEscapes::AsWritten);
    if (!parsed.value || !parsed.value->is_array()) {
        Log::Error("Scene file " + file + " recieved invalid JSON object");
        return false;
    }
    auto document = std::make_shared<const Json>(std::move(*parsed.value));
    // Done only after reading and parsing succeeded, so a failed load leaves the current scene as
    // it was. The old objects are marked but not yet freed while the new ones are built.
    UnloadAllExcept();
    for (const Json& root : *document) Template::Build(*this, document, root, nullptr, {}, file);
    return true;
}

// ---- application events ----

void Scene::SendApplicationEvent(bool bPaused, bool bQuit) {
    // All roots are recorded before the first handler runs, so objects created by a handler do not
    // get this event.
    TreeWalk walk(*this);
    for (GameObject* root : mRoots) walk.Add(*root);
    while (GameObject* object = walk.Next()) {
        for (std::size_t i = 0; i < object->mComponents.size(); ++i) {
            Component& c = *object->mComponents[i];
            // Checked per component at the time of the call, since an earlier handler may have
            // disabled it.
            if (!c.IsActiveAndEnabled()) continue;
            if (bQuit)
                c.OnApplicationQuit();
            else
                c.OnApplicationPause(bPaused);
        }
    }
}

void Scene::SendApplicationPause(bool bPaused) { SendApplicationEvent(bPaused, false); }

void Scene::SendApplicationQuit() { SendApplicationEvent(false, true); }

// ---- tree walks ----

Scene::TreeWalk::TreeWalk(Scene& scene)
    : mScene(scene), mBegin(scene.mWalkOrder.size()), mNext(mBegin), mEnd(mBegin) {
    ++mScene.mWalkDepth;
}

Scene::TreeWalk::~TreeWalk() {
    // Walks nest (a receiver may broadcast); an inner one only ever appends after ours.
    mScene.mWalkOrder.resize(mBegin);
    --mScene.mWalkDepth;
}

// Fixes the end of this walk's range. If it covers entries 0 to 4, a nested walk starts at 5 and
// cuts the list back to 5 when it closes. Tops must therefore be added before any nested walk
// opens.
void Scene::TreeWalk::Add(GameObject& top) {
    mScene.SnapshotActive(top);
    mEnd = mScene.mWalkOrder.size();
}

// Resolves each id at the moment it is reached, so objects freed or deactivated since the snapshot
// are skipped. Entries are read by index because a nested walk may reallocate the list.
GameObject* Scene::TreeWalk::Next() {
    while (mNext < mEnd) {
        GameObject* object = mScene.Resolve(mScene.mWalkOrder[mNext++]);
        if (object && object->mbActiveInHierarchy) return object;
    }
    return nullptr;
}

void Scene::SnapshotActive(GameObject& object) {
    if (!object.mbActiveInHierarchy) return;
    mWalkOrder.push_back(object.mId);
    for (GameObject* child : object.mChildren) SnapshotActive(*child);
}

// ---- per-frame lists ----

void Scene::ComponentEnabled(Component& c) {
    RefreshTicks(c);
    // An index of 0 or more means already queued, so switching off and on before Start never
    // queues a component twice.
    if (!c.mbStarted && c.mStartIndex < 0) {
        c.mStartIndex = static_cast<int>(mPendingStarts.size());
        mPendingStarts.push_back(&c);
    }
}

// Also called while freeing, so that no list keeps a pointer to a dead component. It is harmless
// when the component is in none.
void Scene::ComponentDisabled(Component& c) {
    RefreshTicks(c);
    if (c.mStartIndex >= 0) {
        mPendingStarts[static_cast<std::size_t>(c.mStartIndex)] = nullptr;
        c.mStartIndex = -1;
    }
}

// Compares what the component should be in with where it is, so repeated calls change nothing. A
// new entry goes to the end; a leaving one turns null and sets the dirty flag for
// CompactTickLists.
void Scene::RefreshTicks(Component& c) {
    for (int k = 0; k < TICK_LIST_COUNT; ++k) {
        bool bWant = c.mbEnableSent && !c.mbFreeing && HasTick(c.mTicks, LIST_TICKS[k]);
        int& index = c.mTickIndex[k];
        if (bWant && index < 0) {
            index = static_cast<int>(mTickLists[k].size());
            mTickLists[k].push_back(&c);
        } else if (!bWant && index >= 0) {
            mTickLists[k][static_cast<std::size_t>(index)] = nullptr;
            index = -1;
            mbTickListsDirty = true;
        }
    }
}

void Scene::RunStarts() {
    std::size_t count = mPendingStarts.size();
    if (count == 0) return;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = mPendingStarts[i];
        if (!c) continue;
        // Entry and index are cleared before Start, so a Start that disables its own component
        // finds nothing left to remove.
        mPendingStarts[i] = nullptr;
        c->mStartIndex = -1;
        if (c->mbStarted || c->IsDestroyed()) continue;
        c->mbStarted = true;
        c->Start();
    }
    // Components enabled during these Starts wait for the next pass.
    mPendingStarts.erase(mPendingStarts.begin(), mPendingStarts.begin() + static_cast<std::ptrdiff_t>(count));
    // The erase moved the remaining entries down: with a count of 3, one queued at index 3 is now
    // at 0 and its stored index must follow.
    for (std::size_t i = 0; i < mPendingStarts.size(); ++i)
        if (mPendingStarts[i]) mPendingStarts[i]->mStartIndex = static_cast<int>(i);
}

void Scene::RunTickList(TickList list) {
    std::vector<Component*>& components = mTickLists[list];
    // Those enabled during the pass (appended) wait for the next frame.
    std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Read from the vector again each time: a tick may append and reallocate, or disable a
        // later component, whose entry is then null.
        Component* c = components[i];
        if (!c || !c->mbStarted) continue; // never a tick before Start
        switch (list) {
        case UPDATE_LIST: c->Update(); break;
        case LATE_UPDATE_LIST: c->LateUpdate(); break;
        case FIXED_UPDATE_LIST: c->FixedUpdate(); break;
        case TICK_LIST_COUNT: break;
        }
    }
}

void Scene::RunFixedUpdate() { RunTickList(FIXED_UPDATE_LIST); }

void Scene::RunUpdate() {
    // Catches components enabled since the frame's earlier pass, for instance in FixedUpdate, so
    // they get Start and their first Update in the same frame.
    RunStarts();
    RunTickList(UPDATE_LIST);
}

void Scene::RunLateUpdate() { RunTickList(LATE_UPDATE_LIST); }

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], and B's stored index
// goes from 2 to 1. A stale index would make RefreshTicks null out another component's entry.
void Scene::CompactTickLists() {
    if (!mbTickListsDirty) return;
    mbTickListsDirty = false;
    for (int k = 0; k < TICK_LIST_COUNT; ++k) {
        std::vector<Component*>& list = mTickLists[k];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->mTickIndex[k] = static_cast<int>(w);
            ++w;
        }
        list.resize(w);
    }
}

} // namespace Engine

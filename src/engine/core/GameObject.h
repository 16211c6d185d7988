// A scene object: name, tag, named layer, active flag, parent and ordered
// children, a transform, and the components that give it behaviour. Made and
// owned by a Scene (Scene::CreateGameObject, Resources::Instantiate).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/MessageArg.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

class GameObject {
public:
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // ---- identity ----
    const std::string& Name() const { return mName; }
    void SetName(std::string_view name) { mName = name; }
    const std::string& Tag() const { return mTag; }
    void SetTag(std::string_view tag) { mTag = tag; }
    bool CompareTag(std::string_view tag) const { return mTag == tag; }
    const std::string& Layer() const { return mLayer; }
    void SetLayer(std::string_view layer) {
        mLayer = layer;
        ++sLayerChangeCount;
    }
    // Bumped by every SetLayer: the physics world re-reads collider layers when it changes.
    static std::uint64_t LayerChangeCount() { return sLayerChangeCount; }
    GameObjectId Id() const { return mId; }
    int InstanceID() const { return mInstanceId; }
    Scene& GetScene() const { return mScene; }

    // ---- activity ----
    bool ActiveSelf() const { return mbActiveSelf; }
    bool ActiveInHierarchy() const { return mbActiveInHierarchy; }
    // Sends OnEnable/OnDisable (and a first Awake) to every component whose
    // active-and-enabled state changes, here and down the children.
    void SetActive(bool bActive);
    // Marked by Scene::Destroy; freed at the end of the frame.
    bool IsDestroyed() const { return mbDestroyed; }

    // ---- hierarchy ----
    GameObject* Parent() const { return mParent; }
    const std::vector<GameObject*>& Children() const { return mChildren; }
    int ChildCount() const { return static_cast<int>(mChildren.size()); }
    GameObject* Child(int index) const;
    // Room for this many children, so objects parented here later (a stage, a pool) do not grow the list.
    void ReserveChildren(std::size_t count) { mChildren.reserve(count); }
    // Appends to the new parent's children (null means a root). With bWorldPositionStays
    // the world position, rotation and scale are kept; otherwise the local values.
    void SetParent(GameObject* parent, bool bWorldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    // A descendant by relative path "a/b/c" (inactive ones included); "" is this object.
    GameObject* FindChild(std::string_view path) const;
    // True for the object itself and for anything below it.
    bool IsChildOf(const GameObject& ancestor) const;
    GameObject* Root();

    // ---- transform ----
    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }

    // ---- components ----
    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    // This object first, then descendants depth-first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool bIncludeInactive = false) const;
    // This object first, then up the parents.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const; // appends; for callers reusing a buffer
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool bIncludeInactive = false) const;
    // By registered type name ("Coin").
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return mComponents; }

    // ---- messages ----
    // To this object's components that listen for name (disabled ones included, as
    // the usual engines do), when the object is active in the hierarchy. With
    // RequireReceiver and no listener it logs "SendMessage <name> has no receiver!".
    void SendMessage(std::string_view name, const MessageArg& arg = {},
                     SendMessageOptions options = SendMessageOptions::DontRequireReceiver);
    // The same to this object and every active descendant, parents first. The objects
    // are those active when the broadcast began (see Scene::TreeWalk): receivers may
    // re-parent or add objects without making it skip or repeat one.
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {},
                          SendMessageOptions options = SendMessageOptions::DontRequireReceiver);

private:
    friend class Scene;
    friend class Component;
    friend class Template;
    friend class Resources;

    GameObject(Scene& scene, std::string_view name, GameObjectId id);

    inline static std::uint64_t sLayerChangeCount = 0;

    Component* AttachComponent(std::unique_ptr<Component> component, const std::type_info& type);
    // Awake/OnEnable/OnDisable for this object's components after an activity change.
    void SyncComponents();
    // Recomputes the hierarchy activity down the tree and syncs every object on the way.
    void RefreshHierarchy();
    bool Broadcast(std::string_view name, const MessageArg& arg);
    using Match = bool (*)(const Component*);
    Component* FindComponentBelow(Match match, bool bIncludeInactive) const;
    template <class T>
    static bool IsA(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }

    Scene& mScene;
    std::string mName;
    std::string mTag = "Untagged";
    std::string mLayer = "Default";
    Transform mTransform;
    GameObject* mParent = nullptr;          // null means a root
    std::vector<GameObject*> mChildren;     // owned by the scene, in sibling order
    std::uint32_t mChildrenVersion = 0;     // bumped on every change to mChildren (walks restart on it)
    std::vector<std::unique_ptr<Component>> mComponents;
    GameObjectId mId;
    int mInstanceId;
    bool mbActiveSelf = true;
    bool mbActiveInHierarchy = true;
    bool mbDestroyed = false;               // marked for the end-of-frame free
    bool mbPersistent = false;              // survives scene loads (roots only)
};

// ---- template definitions ----

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component), typeid(T));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : mComponents)
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool bIncludeInactive) const {
    return dynamic_cast<T*>(FindComponentBelow(&IsA<T>, bIncludeInactive));
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : mComponents)
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    GetComponents<T>(out);
    return out;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool bIncludeInactive) const {
    if (!bIncludeInactive && !mbActiveInHierarchy) return;
    GetComponents<T>(out);
    for (std::size_t i = 0; i < mChildren.size(); ++i) mChildren[i]->GetComponentsInChildren<T>(out, bIncludeInactive);
}

template <class T>
T* Component::GetComponent() const {
    return mGameObject ? mGameObject->GetComponent<T>() : nullptr;
}

} // namespace Engine

/*
 * Keeps a scene object's place in the tree, its inherited activity and its components in step, and
 * delivers messages to those components. SetActive and SetParent both end in RefreshHierarchy,
 * which recomputes the activity, syncs this object's components and then descends to the children.
 * Callbacks run on the way may change the tree, so child lists carry a version number and the
 * loops that call into components go by index.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/InstanceIds.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/ComponentRegistry.h"

namespace Engine {

GameObject::GameObject(Scene& scene, std::string_view name, GameObjectId id)
    : mScene(scene), mName(name), mTransform(*this), mId(id), mInstanceId(InstanceIds::Next()) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Child(int index) const {
    // The range is tested on the signed value, since -1 cast to size_t would become a huge index.
    if (index < 0 || index >= ChildCount()) return nullptr;
    return mChildren[static_cast<std::size_t>(index)];
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->mParent) o = o->mParent;
    return o;
}

void GameObject::SetActive(bool bActive) {
    if (mbActiveSelf == bActive) return;
    mbActiveSelf = bActive;
    RefreshHierarchy();
}

void GameObject::RefreshHierarchy() {
    bool bNow = mbActiveSelf && (!mParent || mParent->mbActiveInHierarchy);
    // A descendant's activity depends on this result and on flags further down, so an unchanged
    // result ends the descent.
    if (bNow == mbActiveInHierarchy) return;
    // Stored before the sync so that callbacks read the new state, and a nested refresh with the
    // same outcome returns at once.
    mbActiveInHierarchy = bNow;
    // Must be matched by the decrement below on every path, so put no return in between.
    ++mScene.mWalkDepth;
    SyncComponents();
    // OnEnable/OnDisable may add, move or reorder children. When the list changed,
    // start over: a child already brought up to date returns at once, so none is
    // skipped and none hears its OnEnable/OnDisable twice.
    std::size_t i = 0;
    while (i < mChildren.size()) {
        const std::uint32_t version = mChildrenVersion;
        mChildren[i]->RefreshHierarchy();
        // With children A, B, C, if B's callback moves A away, i + 1 would be 2 and miss C in the
        // list B, C; starting at 0 passes B quickly and reaches C.
        i = mChildrenVersion == version ? i + 1 : 0;
    }
    --mScene.mWalkDepth;
}

void GameObject::SyncComponents() {
    for (std::size_t i = 0; i < mComponents.size(); ++i) mComponents[i]->Sync();
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = this; o; o = o->mParent)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent, bool bWorldPositionStays) {
    if (parent == mParent) return;
    // IsChildOf counts the object itself, so this also refuses making an object its own parent.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("SetParent would make a loop: " + mName);
        return;
    }
    if (parent && &parent->mScene != &mScene) {
        Log::Error("SetParent across scenes refused: " + mName);
        return;
    }
    // The world values must be read while the old parent is still in place.
    Vec3 worldPosition = mTransform.Position();
    Quat worldRotation = mTransform.Rotation();
    Vec3 worldScale = mTransform.LossyScale();
    mScene.Detach(*this);
    mScene.Attach(*this, parent);
    mTransform.Changed(); // the world pose may change with the new parent
    if (bWorldPositionStays) {
        mTransform.SetPosition(worldPosition);
        mTransform.SetRotation(worldRotation);
        Vec3 parentScale = parent ? parent->mTransform.LossyScale() : Vec3::One();
        // Divides out the parent's scale per axis: a world scale of 6 under a parent scale of 2
        // gives a local 3. A zero parent axis gives 0 instead of a division by zero.
        mTransform.SetLocalScale({parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                                  parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                                  parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f});
    }
    if (parent) mbPersistent = false; // only roots survive loads on their own
    // Comes last so that OnEnable and OnDisable callbacks find the object already at its new place
    // and pose.
    RefreshHierarchy();
}

int GameObject::SiblingIndex() const {
    const std::vector<GameObject*>& siblings = mParent ? mParent->mChildren : mScene.mRoots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void GameObject::SetSiblingIndex(int index) {
    std::vector<GameObject*>& siblings = mParent ? mParent->mChildren : mScene.mRoots;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    siblings.erase(it);
    // Clamped after the erase, when the list is one shorter: of three siblings, index 9 becomes 2,
    // which appends.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    if (mParent) ++mParent->mChildrenVersion;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        // For "a/b" the first turn takes piece "a" and leaves "b"; the second finds no slash,
        // takes the rest and empties path.
        std::string_view piece = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (piece.empty()) continue; // tolerate "a//b" and a trailing slash
        const GameObject* next = nullptr;
        // The first child with the name that is not marked destroyed wins; a dead end further down
        // does not come back to try a namesake.
        for (const GameObject* child : current->mChildren) {
            if (child->mName == piece && !child->mbDestroyed) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, const std::type_info& type) {
    Component* raw = component.get();
    // The owner, the type name and the list entry must be in place before Sync, whose callbacks
    // may look them up.
    raw->mGameObject = this;
    if (raw->mTypeName.empty()) raw->mTypeName = ComponentRegistry::NameOf(type);
    mComponents.push_back(std::move(component));
    raw->Sync();
    return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : mComponents)
        if (c->mTypeName == typeName) return c.get();
    return nullptr;
}

Component* GameObject::FindComponentBelow(Match match, bool bIncludeInactive) const {
    if (!bIncludeInactive && !mbActiveInHierarchy) return nullptr;
    for (const auto& c : mComponents)
        if (match(c.get())) return c.get();
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        if (Component* found = mChildren[i]->FindComponentBelow(match, bIncludeInactive)) return found;
    return nullptr;
}

void GameObject::SendMessage(std::string_view name, const MessageArg& arg, SendMessageOptions options) {
    bool bReceived = false;
    if (mbActiveInHierarchy) {
        // The |= does not short-circuit, so later components still get the message after one has
        // received it.
        for (std::size_t i = 0; i < mComponents.size(); ++i) bReceived |= mComponents[i]->Receive(name, arg);
    }
    if (!bReceived && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(name) + " has no receiver!");
}

bool GameObject::Broadcast(std::string_view name, const MessageArg& arg) {
    bool bReceived = false;
    Scene::TreeWalk walk(mScene);
    walk.Add(*this);
    while (GameObject* object = walk.Next())
        for (std::size_t i = 0; i < object->mComponents.size(); ++i)
            bReceived |= object->mComponents[i]->Receive(name, arg);
    return bReceived;
}

void GameObject::BroadcastMessage(std::string_view name, const MessageArg& arg, SendMessageOptions options) {
    bool bReceived = Broadcast(name, arg);
    if (!bReceived && options == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + std::string(name) + " has no receiver!");
}

} // namespace Engine

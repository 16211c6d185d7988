// Base of everything attached to a GameObject: game code derives from it and
// overrides the life-cycle calls it needs. Per-frame calls are opt-in (SetTicks).
//
// Life cycle (as in the usual component engines):
//   Awake      once, when the object is first active in the hierarchy (after ReadFields)
//   OnEnable   after Awake and whenever it becomes active and enabled again
//   Start      once, at the first update pass after it was first enabled (before its first FixedUpdate/Update)
//   FixedUpdate / Update / LateUpdate   only for the ticks asked for, while active and enabled
//   OnTriggerEnter / OnTriggerExit / OnCollisionEnter   after the physics step that found the
//              contact, to the components of both objects (see engine/physics/PhysicsWorld.h)
//   OnDisable  when it stops being active and enabled (also before OnDestroy)
//   OnDestroy  when the deferred destruction frees it, only if Awake ran
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MessageArg.h"
#include "engine/core/Tick.h"
#include "engine/resources/Json.h"
#include "engine/routines/Routine.h"

namespace Engine {

class Collider;
class GameObject;
class Transform;
struct Collision;

using MessageHandler = std::function<void(const MessageArg&)>;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // ---- life cycle (all no-ops by default) ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Contacts from the physics step; other is the collider on the other object.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnApplicationPause(bool bPaused) { (void)bPaused; }
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // ---- template fields ----
    // The component's JSON object from its template (including "type"), before Awake.
    virtual void ReadFields(const Json& fields) { (void)fields; }
    // Cloning an object re-reads the template fields the original was made from,
    // then calls this so a component can copy state changed since.
    virtual void CopyFieldsFrom(const Component& original) { (void)original; }

    // ---- object ----
    GameObject* gameObject() const { return mGameObject; } // null only inside the constructor
    Transform& transform() const;
    bool Enabled() const { return mbEnabled; }
    void SetEnabled(bool bEnabled);
    bool IsActiveAndEnabled() const;
    // Marked by Scene::Destroy (on itself or its object); freed at the end of the frame.
    bool IsDestroyed() const;
    std::string_view TypeName() const { return mTypeName; } // registered name; empty when unregistered
    int InstanceID() const { return mInstanceId; }
    template <class T>
    T* GetComponent() const;

    // ---- per-frame work ----
    // Which of FixedUpdate/Update/LateUpdate this component receives; none by default.
    // Call from the constructor or any time later.
    void SetTicks(Tick ticks);
    Tick Ticks() const { return mTicks; }

    // ---- messages ----
    // Handlers run for GameObject::SendMessage/BroadcastMessage of that name.
    // Do not free the component (DestroyImmediate) from inside its own handler.
    void ListenMessage(std::string_view name, MessageHandler handler);
    bool ListensTo(std::string_view name) const;

    // ---- routines ----
    // Starts at once and runs up to its first wait. Refused (null handle, logged)
    // while the object is inactive. Routines stop when the object is deactivated or
    // the component destroyed; disabling the component alone does not stop them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // ---- references ----
    // An object named by a relative path ("Body/Head"): looked up under this object,
    // then under each ancestor in turn. Logs a warning and returns null when absent.
    GameObject* ResolveReference(std::string_view path) const;

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;
    friend class Template;
    friend class Resources;
    friend class ComponentRegistry;

    struct Listener {
        std::string name;
        MessageHandler handler;
    };

    // Brings Awake/OnEnable/OnDisable in line with the object's state.
    void Sync();
    bool Receive(std::string_view name, const MessageArg& arg);

    GameObject* mGameObject = nullptr;  // the owner; null until attached
    std::string_view mTypeName;         // points into the registry (lives for the program)
    std::vector<std::unique_ptr<Listener>> mListeners; // pointers so a handler may add listeners
    std::shared_ptr<const Json> mSourceDocument; // keeps mSourceFields alive; null when not from a template
    const Json* mSourceFields = nullptr;         // null means not made from a template
    int mInstanceId;
    int mTickIndex[3] = {-1, -1, -1};   // place in the scene's tick lists; -1 means not listed
    int mStartIndex = -1;               // place in the scene's pending-start list
    int mRoutineCount = 0;              // running routines owned (kept by the scheduler)
    Tick mTicks = Tick::None;
    bool mbEnabled = true;
    bool mbAwoken = false;
    bool mbEnableSent = false;          // OnEnable was the last of OnEnable/OnDisable sent
    bool mbStarted = false;
    bool mbDestroyed = false;           // marked for the end-of-frame free
    bool mbFreeing = false;             // being torn down: never active again
};

} // namespace Engine

// GameObject.h defines the templates above that need the full object.
#include "engine/core/GameObject.h"

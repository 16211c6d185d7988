/*
 * Keeps a component's life-cycle calls in step with its own enabled flag and the state of the
 * object it is attached to. Sync does this by comparing what should hold now with what was last
 * sent, so a repeat call with nothing changed sends nothing. The scene is told of a change before
 * OnEnable or OnDisable runs. Messages are matched by name against the listener list, and routines
 * are handed to the scene's scheduler with this component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/InstanceIds.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/routines/RoutineScheduler.h"

namespace Engine {

Component::Component() : mInstanceId(InstanceIds::Next()) {}

Component::~Component() = default;

Transform& Component::transform() const { return mGameObject->GetTransform(); }

void Component::SetEnabled(bool bEnabled) {
    if (mbEnabled == bEnabled) return;
    mbEnabled = bEnabled;
    if (mGameObject) Sync();
}

bool Component::IsActiveAndEnabled() const {
    return mbEnabled && mGameObject && mGameObject->ActiveInHierarchy() && !mbFreeing;
}

bool Component::IsDestroyed() const { return mbDestroyed || (mGameObject && mGameObject->IsDestroyed()); }

void Component::Sync() {
    if (!mGameObject) return;
    Scene& scene = mGameObject->GetScene();
    // While the scene holds Awake back nothing is sent, but a component being freed goes on so
    // that its routines stop and OnDisable still goes out.
    if (scene.IsAwakeHeld() && !mbFreeing) return;
    if (!mbAwoken && !mbFreeing && mGameObject->ActiveInHierarchy()) {
        // Set before the call: Awake may use SetEnabled, which re-enters Sync and would otherwise
        // run Awake a second time.
        mbAwoken = true;
        Awake();
    }
    // Deactivating the object stops its routines (before OnDisable); disabling
    // the component alone does not.
    if ((mbFreeing || !mGameObject->ActiveInHierarchy()) && mRoutineCount > 0 && scene.Routines())
        scene.Routines()->StopAllFor(this);
    // Re-read after Awake: it may have changed any of these.
    bool bShould = mbAwoken && mbEnabled && !mbFreeing && mGameObject->ActiveInHierarchy();
    if (bShould && !mbEnableSent) {
        // Set before OnEnable, so a SetEnabled(false) made inside it re-enters Sync and sends the
        // matching OnDisable at once.
        mbEnableSent = true;
        scene.ComponentEnabled(*this);
        OnEnable();
    } else if (!bShould && mbEnableSent) {
        mbEnableSent = false;
        scene.ComponentDisabled(*this);
        OnDisable();
    }
}

void Component::SetTicks(Tick ticks) {
    if (mTicks == ticks) return;
    mTicks = ticks;
    if (mbEnableSent && mGameObject) mGameObject->GetScene().RefreshTicks(*this);
}

void Component::ListenMessage(std::string_view name, MessageHandler handler) {
    mListeners.push_back(std::make_unique<Listener>(Listener{std::string(name), std::move(handler)}));
}

bool Component::ListensTo(std::string_view name) const {
    for (const auto& l : mListeners)
        if (l->name == name) return true;
    return false;
}

bool Component::Receive(std::string_view name, const MessageArg& arg) {
    bool bReceived = false;
    // Index loop: a handler may add listeners.
    for (std::size_t i = 0; i < mListeners.size(); ++i) {
        // The listener has its own heap block, so this pointer holds even when a handler's
        // ListenMessage makes the vector grow. The size is read again on each turn, so a listener
        // added under the same name runs in this pass too.
        Listener* l = mListeners[i].get();
        if (l->name != name || !l->handler) continue;
        bReceived = true;
        l->handler(arg);
    }
    return bReceived;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!mGameObject) {
        Log::Error("StartRoutine called before the component was attached");
        return {};
    }
    if (!mGameObject->ActiveInHierarchy() || IsDestroyed()) {
        Log::Error("Routine couldn't be started because the game object is inactive: " + mGameObject->Name());
        return {};
    }
    RoutineScheduler* scheduler = mGameObject->GetScene().Routines();
    if (!scheduler) {
        Log::Error("Routine couldn't be started because the scene has no routine scheduler");
        return {};
    }
    return scheduler->Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    // With no object or no scheduler this quietly does nothing, whereas StartRoutine logs an
    // error.
    RoutineScheduler* scheduler = mGameObject ? mGameObject->GetScene().Routines() : nullptr;
    if (scheduler) scheduler->Stop(handle);
}

void Component::StopAllRoutines() {
    RoutineScheduler* scheduler = mGameObject ? mGameObject->GetScene().Routines() : nullptr;
    if (scheduler) scheduler->StopAllFor(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    RoutineScheduler* scheduler = mGameObject ? mGameObject->GetScene().Routines() : nullptr;
    return scheduler && scheduler->IsRunning(handle);
}

GameObject* Component::ResolveReference(std::string_view path) const {
    // The nearest match wins: "Body/Head" is looked up under this object first, and under a parent
    // only when that finds nothing.
    for (GameObject* o = mGameObject; o; o = o->Parent())
        if (GameObject* found = o->FindChild(path)) return found;
    Log::Warning("ResolveReference found nothing at " + std::string(path));
    return nullptr;
}

} // namespace Engine

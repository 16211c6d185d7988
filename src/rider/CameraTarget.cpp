/*
 * Finds a followed object by name, then holds only its id and resolves that on each use, so a
 * destroyed object reads as missing rather than leaving a dangling pointer. CameraTarget's
 * LateUpdate turns LerpSpeed and the frame time into a blend fraction and passes it to
 * LerpToTarget, the step that subclasses override.
 */
#include "rider/CameraTarget.h"

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace Frostrun {

namespace {

Engine::GameObject* FindBelow(Engine::GameObject& object, std::string_view name) {
    // An inactive object hides its whole subtree from the search. The walk is depth first, so a
    // deep match under one child wins over the next sibling.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
    if (object.Name() == name) return &object;
    for (Engine::GameObject* child : object.Children())
        if (Engine::GameObject* found = FindBelow(*child, name)) return found;
    return nullptr;
}

} // namespace

// ---- CameraTargetRef ----

void CameraTargetRef::Set(const Engine::GameObject* object) { mId = object ? object->Id() : Engine::GameObjectId{}; }

Engine::GameObject* CameraTargetRef::FindByName(const Engine::Scene& scene, std::string_view name) {
    if (name.empty()) return nullptr;
    for (Engine::GameObject* root : scene.Roots())
        if (Engine::GameObject* found = FindBelow(*root, name)) return found;
    return nullptr;
}

Engine::GameObject* CameraTargetRef::LookUp(Engine::Scene& scene) {
    Engine::GameObject* found = FindByName(scene, mName);
    Set(found);
    // Set on success too, though it matters only once the id is lost. A miss at frame 100 keeps
    // Resolve from searching again before frame 130.
    mNextLookupFrame = Engine::Time::FrameCount() + LOOKUP_INTERVAL_FRAMES;
    return found;
}

Engine::GameObject* CameraTargetRef::Resolve(Engine::Scene& scene) {
    if (!mId.IsNull()) {
        Engine::GameObject* object = scene.Resolve(mId);
        if (object && !object->IsDestroyed()) return object;
        // Without a name there is nothing to search for, so a target given only through Set stays
        // null until Set is called again.
        mId = {};
    }
    // A walk of the whole scene: only every so often while the rider has not arrived.
    if (mName.empty() || Engine::Time::FrameCount() < mNextLookupFrame) return nullptr;
    return LookUp(scene);
}

// ---- CameraTarget ----

CameraTarget::CameraTarget() { SetTicks(Engine::Tick::LateUpdate); }

void CameraTarget::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mTarget.SetName(JsonReader::GetString(fields, "Target", mTarget.Name()));
    LerpSpeed = JsonReader::GetFloat(fields, "LerpSpeed", LerpSpeed);
    PauseUpdateLoop = JsonReader::GetBool(fields, "PauseUpdateLoop", PauseUpdateLoop);
}

void CameraTarget::Start() {
    if (!mTarget.Name().empty()) mTarget.LookUp(gameObject()->GetScene());
}

// With LerpSpeed 4, a 0.02 s frame closes 0.08 of the gap, and a frame of 0.25 s or longer closes
// all of it.
void CameraTarget::LateUpdate() {
    if (PauseUpdateLoop) return;
    // A long frame (a hitch, a debugger stop) must not carry the camera past its goal.
    LerpToTarget(Engine::Clamp01(LerpSpeed * Engine::Time::DeltaTime()));
}

void CameraTarget::LerpToTarget(float lerp) { (void)lerp; }

Engine::GameObject* CameraTarget::Target() { return mTarget.Resolve(gameObject()->GetScene()); }

} // namespace Frostrun

/*
 * Passes the run hooks down to a placed object's components and finds which part of a copy an
 * object belongs to.
 */
#include "track/TrackObject.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "track/ColliderGameplayData.h"

namespace Frostrun {

TrackRunHooks* TrackObject::RequireHooks() {
    if (!mHooks && !mbMissingLogged) {
        mbMissingLogged = true;
        Engine::Log::Warning(std::string(TypeName().empty() ? "TrackObject" : TypeName()) + " has no run hooks");
    }
    return mHooks;
}

// Stops at the nearest copy: in "Gate(Clone)" > "Mover" > "Collider", starting at Collider gives
// Mover. Null comes back as null.
const Engine::GameObject* PartOfCopy(const Engine::GameObject* go) {
    for (const Engine::GameObject* o = go; o && o->Parent(); o = o->Parent())
        if (o->Parent()->Name().find("(Clone)") != std::string::npos) return o;
    return go;
}

void HandRunHooks(Engine::GameObject& root, TrackRunHooks* hooks) {
    // Called for every object laid on the course: reused buffers, no allocation
    // once they have grown (the game has one thread).
    static std::vector<TrackObject*> objects;
    // Being static, these buffers would be cleared under the running loops by a nested call.
    static std::vector<ColliderGameplayData*> data;
    objects.clear();
    data.clear();
    root.GetComponentsInChildren<TrackObject>(objects, true);
    for (TrackObject* object : objects) object->SetRunHooks(hooks);
    root.GetComponentsInChildren<ColliderGameplayData>(data, true);
    // Null hooks still reach the track objects above, but leave the gameplay data as it was.
    for (ColliderGameplayData* d : data)
        if (hooks) d->FillFromCatalogue(*hooks);
}

} // namespace Frostrun

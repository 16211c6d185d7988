// Base of the track objects' components: holds the run hooks their owner hands
// in (the treadmill when it places a copy, tests directly). Without hooks an
// object logs once and does nothing that needs the run.
#pragma once

#include "engine/core/Component.h"

namespace Frostrun {

class TrackRunHooks;

class TrackObject : public Engine::Component {
public:
    void SetRunHooks(TrackRunHooks* hooks) { mHooks = hooks; }
    TrackRunHooks* RunHooks() const { return mHooks; }

protected:
    // The hooks, or null after logging "<type> has no run hooks" once for this object.
    TrackRunHooks* RequireHooks();

private:
    TrackRunHooks* mHooks = nullptr; // not owned; outlives the course; null means none yet
    bool mbMissingLogged = false;
};

// The part of a placed copy that go belongs to: go itself or the ancestor whose
// parent is the copy ("<template>(Clone)"), so the catalogue finds the template
// however deep a collider sits (a moving hazard's colliders ride on its mover).
// go itself when no ancestor is a copy.
const Engine::GameObject* PartOfCopy(const Engine::GameObject* go);

// Hands hooks to every track object on root and below, inactive ones included.
void HandRunHooks(Engine::GameObject& root, TrackRunHooks* hooks);

} // namespace Frostrun

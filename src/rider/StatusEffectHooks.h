// What the status effects need of the run in progress: god mode, the rider
// and the run's object, and the course (pool, removal, shared sounds).
// The run controller implements it; the rider's folder cannot name it.
#pragma once

namespace Engine { class GameObject; }

namespace Frostrun {

class TrackRunHooks;

class StatusEffectHooks {
public:
    virtual ~StatusEffectHooks() = default;

    virtual void EnableGodMode(bool bOn) = 0;
    virtual bool IsGameOver() const = 0;
    // The rider's object; null when the scene has none.
    virtual Engine::GameObject* PlayerObject() const = 0;
    // The run controller's object: pulled coins hang under it.
    virtual Engine::GameObject* RunObject() const = 0;
    // The course's services; null before a data load.
    virtual TrackRunHooks* Course() const = 0;
};

} // namespace Frostrun

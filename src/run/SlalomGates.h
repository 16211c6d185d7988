// The slalom's start and end gates: triggers laid on the course. The start
// gate lends the run's slalom tracker and starts it; the end gate pays the
// perfect bonus when every flag met was passed on its side, and gives the
// tracker back. Each plays its own sound source (on the trigger's object).
#pragma once

#include "track/TrackObject.h"

namespace Engine { class Collider; }

namespace Frostrun {

class GameWorld;

class SlalomStartGate : public TrackObject {
public:
    static constexpr float POPUP_SECONDS = 1.5f;
    void OnTriggerEnter(Engine::Collider& other) override;
};

class SlalomEndGate : public TrackObject {
public:
    static constexpr float POPUP_SECONDS = 1.5f;
    void OnTriggerEnter(Engine::Collider& other) override;
};

// The run controller when other is the rider; null otherwise.
GameWorld* RiderEnteredGate(const Engine::Collider& other);

} // namespace Frostrun

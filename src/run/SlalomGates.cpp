/*
 * Handles the two triggers that bracket a slalom: the first starts a tracker borrowed from the
 * run, the second reads its result, pays for a perfect one and hands it back. Both first ask
 * RiderEnteredGate whether the entering collider counts, and do nothing on null. Between the two,
 * the tracker judges the flags from its own physics step.
 */
#include "run/SlalomGates.h"

#include <string>

#include "app/AppMain.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "rider/Avatar.h"
#include "run/GameWorld.h"
#include "run/SlalomTracker.h"

namespace Frostrun {

namespace {

void PlayGateSound(const Engine::Component& gate) {
    if (Engine::AudioSource* source = gate.gameObject()->GetComponent<Engine::AudioSource>()) source->Play();
}

} // namespace

// Compares tags, not objects, so any collider whose object carries the rider's tag counts. Also
// null while there is no app, run or rider yet.
GameWorld* RiderEnteredGate(const Engine::Collider& other) {
    GameWorld* world = AppMain::global ? AppMain::global->gameWorld() : nullptr;
    Avatar* rider = world ? world->avatar() : nullptr;
    if (!rider || other.gameObject()->Tag() != rider->gameObject()->Tag()) return nullptr;
    return world;
}

void SlalomStartGate::OnTriggerEnter(Engine::Collider& other) {
    GameWorld* world = RiderEnteredGate(other);
    if (!world) return;
    if (SlalomTracker* tracker = world->GetSlalomTracker()) tracker->StartSlalomTracking(RunHooks());
    world->ShowPopup(world->GetLocString("ui_popup_slalom_start"), HudTextStyle::PopupNormal, POPUP_SECONDS);
    PlayGateSound(*this);
}

void SlalomEndGate::OnTriggerEnter(Engine::Collider& other) {
    GameWorld* world = RiderEnteredGate(other);
    if (!world) return;
    SlalomTracker* tracker = world->GetSlalomTracker();
    // PercentageFlagsPassed is 0 when no flag was met: an empty slalom is no perfect one.
    if (tracker && tracker->PercentageFlagsPassed() >= 1.0f) {
        const int bonus = world->PerfectSlalomBonus();
        world->AddCounter(AvatarCounterSet::WAYPOINT, "Score", bonus);
        world->ShowSpeechBubble(world->GetLocString("ui_popup_slalom_perfect"), "+" + std::to_string(bonus));
        world->ShowRiderPopup(std::to_string(bonus));
        world->NoteSlalomPerfect();
    } else {
        world->ShowPopup(world->GetLocString("ui_popup_slalom_end"), HudTextStyle::PopupNormal, POPUP_SECONDS);
    }
    // Must follow the percentage check: the pool's Reset zeroes the tracker's counts.
    world->RemoveSlalomTracker();
    PlayGateSound(*this);
}

} // namespace Frostrun

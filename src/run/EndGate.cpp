/*
 * Ends the run as completed, with no death cause, when a collider tagged like the rider's object
 * enters.
 */
#include "run/EndGate.h"

#include "app/AppMain.h"
#include "engine/physics/Collider.h"
#include "rider/Avatar.h"
#include "run/GameWorld.h"

namespace Frostrun {

void EndGate::OnTriggerEnter(Engine::Collider& other) {
    AppMain* app = AppMain::global;
    GameWorld* world = app ? app->gameWorld() : nullptr;
    Engine::GameObject* rider = world ? world->avatar() ? world->avatar()->gameObject() : nullptr : nullptr;
    // Tags are compared, so anything sharing the rider's tag counts.
    if (!rider || other.gameObject()->Tag() != rider->Tag()) return;
    world->GameOver(true, DeathCollisionType::NONE);
}

} // namespace Frostrun

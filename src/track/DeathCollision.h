// Why a crash happened: a component on hazard colliders (or their parent) the
// rider reads to pick its crash animation and sound.
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Component.h"

namespace Frostrun {

enum class DeathCollisionType {
    NONE = 0,
    TRIP_SLIDE = 1,
    WALL_HIT = 2,
    PIT_FALL = 3,
    SPLAT = 4,
    OUT_OF_BOUNDS = 5,
    ICE_SLIP = 6,
};

// Exact name ("WALL_HIT") -> value; nullopt for any other text.
std::optional<DeathCollisionType> ParseDeathCollisionType(std::string_view name);

class DeathCollision : public Engine::Component {
public:
    // "deathType": a name or its number; anything else logs
    // "DeathCollision unknown deathType: <text>" and keeps TRIP_SLIDE.
    void ReadFields(const Engine::Json& fields) override;

    // The deathType of o's DeathCollision, else of its parent's, else TRIP_SLIDE.
    static DeathCollisionType DeathTypeOf(const Engine::GameObject* o);

    DeathCollisionType deathType = DeathCollisionType::TRIP_SLIDE;
};

} // namespace Frostrun

/*
 * Turns the "deathType" field of a hazard into an enum value and finds the value that applies to
 * an object that was hit. Reading happens per component, while the lookup is static and also works
 * for objects that carry no such component.
 */
#include "track/DeathCollision.h"

#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

std::optional<DeathCollisionType> ParseDeathCollisionType(std::string_view name) {
    struct Entry {
        std::string_view name;
        DeathCollisionType value;
    };
    static constexpr Entry ENTRIES[] = {
        {"NONE", DeathCollisionType::NONE},         {"TRIP_SLIDE", DeathCollisionType::TRIP_SLIDE},
        {"WALL_HIT", DeathCollisionType::WALL_HIT}, {"PIT_FALL", DeathCollisionType::PIT_FALL},
        {"SPLAT", DeathCollisionType::SPLAT},       {"OUT_OF_BOUNDS", DeathCollisionType::OUT_OF_BOUNDS},
        {"ICE_SLIP", DeathCollisionType::ICE_SLIP},
    };
    for (const Entry& e : ENTRIES)
        if (e.name == name) return e.value;
    return std::nullopt;
}

void DeathCollision::ReadFields(const Engine::Json& fields) {
    const Engine::Json* value = Engine::JsonReader::Member(fields, "deathType");
    if (!value) return;
    if (value->is_number()) {
        const int n = value->get<int>();
        // ICE_SLIP is the upper end, so 6 is taken and 7 falls through to the warning, leaving
        // deathType as it was. A value added after it has to move this limit and join ENTRIES.
        if (n >= 0 && n <= static_cast<int>(DeathCollisionType::ICE_SLIP)) {
            deathType = static_cast<DeathCollisionType>(n);
            return;
        }
    } else if (value->is_string()) {
        if (auto parsed = ParseDeathCollisionType(value->get<std::string>())) {
            deathType = *parsed;
            return;
        }
    }
    Engine::Log::Warning("DeathCollision unknown deathType: " + Engine::JsonReader::Dump(*value));
}

DeathCollisionType DeathCollision::DeathTypeOf(const Engine::GameObject* o) {
    if (!o) return DeathCollisionType::TRIP_SLIDE;
    // The object's own component wins whatever it holds, even NONE. The search goes one level up
    // and no further, so a grandparent's value is not seen.
    if (const auto* own = o->GetComponent<DeathCollision>()) return own->deathType;
    if (o->Parent())
        if (const auto* parent = o->Parent()->GetComponent<DeathCollision>()) return parent->deathType;
    return DeathCollisionType::TRIP_SLIDE;
}

} // namespace Frostrun

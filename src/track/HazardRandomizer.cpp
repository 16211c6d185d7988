/*
 * Gives a hazard a random turn and height in Start, drawing from the random source shared by track
 * objects. An unresolved target path leaves everything as placed.
 */
#include "track/HazardRandomizer.h"

#include "engine/core/Math.h"
#include "track/TrackObjectRandom.h"

namespace Frostrun {

void HazardRandomizer::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mTargetPath = JsonReader::GetString(fields, "target", mTargetPath);
    randomizeRotation = JsonReader::GetBool(fields, "randomizeRotation", randomizeRotation);
    randomizeVertical = JsonReader::GetBool(fields, "randomizeVertical", randomizeVertical);
    verticalPosMin = JsonReader::GetFloat(fields, "verticalPosMin", verticalPosMin);
    verticalPosMax = JsonReader::GetFloat(fields, "verticalPosMax", verticalPosMax);
}

void HazardRandomizer::Start() {
    Engine::GameObject* target = mTargetPath.empty() ? gameObject() : ResolveReference(mTargetPath);
    if (!target) return;
    TrackRandom& random = TrackObjectRandom();
    if (randomizeRotation)
        target->GetTransform().SetLocalRotation(Engine::Quat::AngleAxis(random.Range(-360.0f, 360.0f), Engine::Vec3::Up()));
    // The whole local position is replaced, so x and z become 0; an offset the target had from its
    // parent is lost. The turn likewise replaces the local rotation.
    if (randomizeVertical)
        target->GetTransform().SetLocalPosition({0, random.Range(verticalPosMin, verticalPosMax), 0});
}

} // namespace Frostrun

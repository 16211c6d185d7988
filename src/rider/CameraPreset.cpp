/*
 * Builds a preset from one JSON object, handing each numeric field's default to the reader as the
 * fallback, so TransitionDuration falls back to 1 second; PresetName is read without one.
 */
#include "rider/CameraPreset.h"

#include "engine/render/RenderFields.h"

namespace Frostrun {

CameraPreset CameraPreset::FromJson(const Engine::Json& fields) {
    CameraPreset p;
    p.PresetName = Engine::JsonReader::GetString(fields, "PresetName");
    p.FollowOffset = Engine::RenderFields::ReadVec3(fields, "FollowOffset", p.FollowOffset);
    p.LookatOffset = Engine::RenderFields::ReadVec3(fields, "LookatOffset", p.LookatOffset);
    p.TransitionDuration = Engine::JsonReader::GetFloat(fields, "TransitionDuration", p.TransitionDuration);
    return p;
}

} // namespace Frostrun

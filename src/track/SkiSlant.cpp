/*
 * Turns and scales an object when it starts, drawing from the random source shared by the track
 * objects. The draws come in a fixed order, twist and then scale, so the same seed and the same
 * start order give the same result. Adding, dropping or reordering a draw changes the objects that
 * start afterwards.
 */
#include "track/SkiSlant.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "track/TrackObjectRandom.h"

namespace Frostrun {

void SkiSlant::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    minScale = JsonReader::GetFloat(fields, "minScale", minScale);
    maxScale = JsonReader::GetFloat(fields, "maxScale", maxScale);
    separateAxisScale = JsonReader::GetBool(fields, "separateAxisScale", separateAxisScale);
    randomTwistRotation = JsonReader::GetBool(fields, "randomTwistRotation", randomTwistRotation);
    snapToAngle = JsonReader::GetBool(fields, "snapToAngle", snapToAngle);
    snapAngle = JsonReader::GetFloat(fields, "snapAngle", snapAngle);
}

float SkiSlant::SnapTwist(float a, float snapAngle) {
    // Written as a negated test so that NaN is caught too, here and in ScaleFactor.
    if (!(snapAngle > 0.0f)) {
        Engine::Log::Warning("SkiSlant snapAngle must be above 0: " + std::to_string(snapAngle));
        return a;
    }
    // With snapAngle 45, 22.5 is 0.5 steps and goes to 0, while 67.5 is 1.5 steps and goes to 90.
    return std::nearbyint(a / snapAngle) * snapAngle; // the default rounding mode sends halves to even
}

float SkiSlant::ScaleFactor(float drawn) {
    if (!(drawn > 0.0f)) {
        Engine::Log::Warning("SkiSlant scale factor must be above 0: " + std::to_string(drawn));
        return 1.0f;
    }
    return drawn;
}

void SkiSlant::Start() {
    TrackRandom& random = TrackObjectRandom();
    float a = randomTwistRotation ? random.Range(0.0f, 360.0f) : 0.0f;
    if (snapToAngle) a = SnapTwist(a, snapAngle);
    Engine::Transform& t = transform();
    // Replaces the rotation the object had; the slant is then applied on top, so the tilt faces
    // the same way whatever the twist.
    t.SetRotation(Engine::Quat::AngleAxis(a, Engine::Vec3::Up()));
    // About world +x through its own position: the position stays, only the rotation turns.
    t.SetRotation(Engine::Quat::AngleAxis(SlantAngle, Engine::Vec3::Right()) * t.Rotation());
    const float x = ScaleFactor(random.Range(minScale, maxScale));
    const float y = separateAxisScale ? ScaleFactor(random.Range(minScale, maxScale)) : x;
    const float z = separateAxisScale ? ScaleFactor(random.Range(minScale, maxScale)) : x;
    const Engine::Vec3 s = t.LocalScale();
    // Multiplies the scale already there, so running this twice would compound it.
    t.SetLocalScale({s.x * x, s.y * y, s.z * z});
}

} // namespace Frostrun

// Tilts a placed object to the slope once, when first started: a random twist
// about the vertical (optionally snapped), the shared slant about world x, and
// a random scale.
// Template fields: "minScale" (1), "maxScale" (1), "separateAxisScale" (false),
// "randomTwistRotation" (true), "snapToAngle" (false), "snapAngle" (45 degrees).
#pragma once

#include "engine/core/Component.h"

namespace Frostrun {

class SkiSlant : public Engine::Component {
public:
    inline static float SlantAngle = -18.0f; // degrees about world +x, shared by every slant

    void ReadFields(const Engine::Json& fields) override;
    void Start() override;

    // The twist after snapping: a snapped to the nearest multiple of snapAngle (halves
    // to even). A snapAngle of 0 or less cannot snap: a is kept and a warning logged.
    static float SnapTwist(float a, float snapAngle);
    // A scale factor drawn between min and max; one of 0 or less would flatten the
    // object (and its colliders): it logs a warning and gives 1.
    static float ScaleFactor(float drawn);

    float minScale = 1.0f;
    float maxScale = 1.0f;
    bool separateAxisScale = false;
    bool randomTwistRotation = true;
    bool snapToAngle = false;
    float snapAngle = 45.0f; // degrees
};

} // namespace Frostrun

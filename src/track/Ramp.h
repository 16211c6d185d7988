// A ramp's take-off grading: a list of height bands (miss, OK, good, perfect),
// each scaling the jump's height and length. The jump asks it with the
// rider's height above the ramp at take-off (GetJumpHeightTuning). It sits on
// the ramp's "Markers" object, at the ramp's foot, beside the riding surfaces
// (ForSurface finds it from the surface the rider's ray hit).
//
// Template fields: "CalculateHeight" (true), "RampHeight", "TuningList": an
// array of {"startRange", "endRange", "heightMultiply", "durationMultiply",
// "zonePopup" (NONE, OK, GOOD, PERFECT, MISS), "indicator" (path of a marker)}.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"

namespace Frostrun {

class Ramp : public Engine::Component {
public:
    enum class Zone { NONE = 0, OK = 1, GOOD = 2, PERFECT = 3, MISS = 4 };

    // One band of the tuning list.
    struct JumpHeightTuning {
        float startRange = 0.0f; // share of RampHeight
        float endRange = 0.0f;
        float heightMultiply = 1.0f;
        float durationMultiply = 1.0f;
        Zone zonePopup = Zone::NONE;
        std::string indicatorPath;   // the marker as the template names it; empty means none
        Engine::GameObjectId indicator; // null id means none
    };
    struct Result {
        float heightMultiply = 1.0f;
        float durationMultiply = 1.0f;
        Zone zone = Zone::NONE;
    };

    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Start() override;

    // Places the bands: RampHeight from the last marker or the collider, each start at
    // the previous end, marker bands ending at their marker. Once per object.
    void LayOutBands();
    // The first band with start <= yHeight / RampHeight < end; none gives 1, 1, NONE.
    Result GetJumpHeightTuning(float yHeight) const;

    // The ramp a riding surface belongs to: on it, or on one of its siblings; null when none.
    static Ramp* ForSurface(const Engine::GameObject* surface);
    // The full height of the ramp's collider, or of its copy's "Rideable" surfaces
    // together when it has none itself; 0 when there are none in the world.
    float ColliderHeight() const;

    bool CalculateHeight = true;
    float RampHeight = 0.0f; // metres
    std::vector<JumpHeightTuning> TuningList;

private:
    float MarkerHeight(const JumpHeightTuning& entry, bool& bFound) const;
    bool mbLaidOut = false;
};

} // namespace Frostrun

// A point pickup (the star): chained points like fruit, with a sound that
// climbs in pitch along the chain.
#pragma once

#include "track/InteractableObject.h"
#include "track/PickupChain.h"

namespace Frostrun {

class InteractablePointPickupObj : public InteractableObject {
public:
    static constexpr float TIME_BETWEEN_PICKUPS = 0.25f; // seconds
    static constexpr int MAX_MULTIPLIER = 10;
    static constexpr float SFX_PITCH_MIN = 0.0f;
    static constexpr float SFX_PITCH_MAX = 2.0f;
    static constexpr float SFX_PITCH_CHANGE = 0.05f;

    void DoAction() override;
    void Reset() override;

    static PickupChain& Chain() { return sChain; }
    static float& CurrentAudioPitch() { return sCurrentAudioPitch; }

private:
    inline static PickupChain sChain;
    inline static float sCurrentAudioPitch = 1.0f;
};

} // namespace Frostrun

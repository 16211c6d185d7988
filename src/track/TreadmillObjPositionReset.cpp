/*
 * Compares the object's z with that of the previous frame and broadcasts the bound messages when
 * it drops past ResetPositionZ.
 */
#include "track/TreadmillObjPositionReset.h"

#include "track/TreadmillObjectReset.h"

namespace Frostrun {

void TreadmillObjPositionReset::ReadFields(const Engine::Json& fields) {
    OnPositionReset = ReadBoundEvent(fields, "OnPositionReset");
}

void TreadmillObjPositionReset::CopyFieldsFrom(const Engine::Component& original) {
    if (auto* other = dynamic_cast<const TreadmillObjPositionReset*>(&original)) OnPositionReset = other->OnPositionReset;
}

void TreadmillObjPositionReset::Update() {
    const float z = transform().Position().z;
    // Fires once per crossing: 40.5 then 39.8 raises it, 39.8 then 39 does not.
    if (lastPosZ > ResetPositionZ && z < ResetPositionZ) RaiseBoundEvent(*gameObject(), OnPositionReset);
    lastPosZ = z;
}

} // namespace Frostrun

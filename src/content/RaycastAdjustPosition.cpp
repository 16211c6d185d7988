#include "content/RaycastAdjustPosition.h"

namespace Frostrun {

void RaycastAdjustPosition::ReadFields(const Engine::Json& fields) {
    TiltObject = Engine::JsonReader::GetBool(fields, "TiltObject", TiltObject);
    ZDepth = Engine::JsonReader::GetInt(fields, "ZDepth", ZDepth);
}

void RaycastAdjustPosition::CopyFieldsFrom(const Engine::Component& original) {
    // The pool sets the depth after the copy is made, so a clone keeps the original's.
    const auto& source = static_cast<const RaycastAdjustPosition&>(original);
    TiltObject = source.TiltObject;
    ZDepth = source.ZDepth;
}

} // namespace Frostrun

/*
 * Loads a graphic's colour and pointer flag from JSON; "alpha" is read after "color", so it has
 * the last word.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/ui/UiFields.h"

namespace Engine {

void UiGraphic::ReadFields(const Json& fields) {
    mColor = UiFields::GetColor(fields, "color", mColor);
    mColor.a = JsonReader::GetFloat(fields, "alpha", mColor.a);
    mbRaycastTarget = JsonReader::GetBool(fields, "raycastTarget", mbRaycastTarget);
}

} // namespace Engine

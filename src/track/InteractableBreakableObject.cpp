/*
 * Handles the touch of a breakable: claim, sound and score run as in the base class, then either
 * the break effect or the base's animated removal ends it, not both.
 */
#include "track/InteractableBreakableObject.h"

#include "track/BreakableEffectReplace.h"

namespace Frostrun {

void InteractableBreakableObject::ReadFields(const Engine::Json& fields) {
    InteractableObject::ReadFields(fields);
    mBreakReplaceEffectPath = Engine::JsonReader::GetString(fields, "BreakReplaceEffect", mBreakReplaceEffectPath);
}

BreakableEffectReplace* InteractableBreakableObject::BreakReplaceEffect() const {
    if (mBreakReplaceEffectPath.empty()) return GetComponent<BreakableEffectReplace>();
    // A set path that leads nowhere gives null without trying this object's own component, so
    // DoAction falls back to removal.
    Engine::GameObject* o = ResolveReference(mBreakReplaceEffectPath);
    return o ? o->GetComponent<BreakableEffectReplace>() : nullptr;
}

void InteractableBreakableObject::DoAction() {
    if (!Claim()) return;
    PlayAudio();
    RetrieveScore();
    if (BreakableEffectReplace* effect = BreakReplaceEffect()) {
        effect->TriggerEffect();
        return;
    }
    AnimateAndRemoveObj();
}

} // namespace Frostrun

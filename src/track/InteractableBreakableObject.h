// A breakable on the course (fence, snowman): points, then its break effect
// swaps it for its broken version; without one it is removed like a pickup.
// Template field: "BreakReplaceEffect" (path of the object with the
// BreakableEffectReplace; default the one on this object).
#pragma once

#include <string>

#include "track/InteractableObject.h"

namespace Frostrun {

class BreakableEffectReplace;

class InteractableBreakableObject : public InteractableObject {
public:
    void ReadFields(const Engine::Json& fields) override;
    void DoAction() override;

    BreakableEffectReplace* BreakReplaceEffect() const;

private:
    std::string mBreakReplaceEffectPath; // empty means the one on this object
};

} // namespace Frostrun

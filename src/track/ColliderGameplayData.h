// The jump-over bonus of a "JumpOver" collider: the points and the pop-up text
// the rider shows when it clears the object in the air. Filled from the
// catalogue entry of the template the collider's parent was made from.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace Frostrun {

class TrackRunHooks;

class ColliderGameplayData : public Engine::Component {
public:
    // Room for a pop-up's localization key, so filling one in never allocates.
    static constexpr std::size_t TEXT_RESERVE = 48;

    ColliderGameplayData();
    // "Score" and "PopupDisplayText" when a template sets them itself.
    void ReadFields(const Engine::Json& fields) override;
    void CopyFieldsFrom(const Engine::Component& original) override;

    // Once per object: "jumpoverpoints" and "jumpovertext" of the parent's template.
    void FillFromCatalogue(TrackRunHooks& hooks);
    // Only a Score above 0 is a bonus.
    bool HasBonus() const { return Score > 0; }

    std::int32_t Score = 0;
    std::string PopupDisplayText; // localization key

private:
    bool mbFilled = false;
};

} // namespace Frostrun

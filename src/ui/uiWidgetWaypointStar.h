// One star (or the trophy) on a level row of the level select: exactly one of
// its disabled, empty and filled panels shows.
#pragma once

#include "engine/core/Component.h"
#include "ui/ScreenReferences.h"

namespace Frostrun {

class uiWidgetWaypointStar : public Engine::Component {
public:
    enum class VisualState { Disabled = 0, Empty = 1, Filled = 2 };

    // Fields (relative paths): "starDisabled", "starEmpty", "starFilled".
    uiWidgetWaypointStar();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    void SetStarState(VisualState state);

    Engine::GameObject* starDisabled = nullptr; // null: nothing to show for that state
    Engine::GameObject* starEmpty = nullptr;
    Engine::GameObject* starFilled = nullptr;
    VisualState currentVisualState = VisualState::Empty;

private:
    ScreenReferences mRefs;
};

} // namespace Frostrun

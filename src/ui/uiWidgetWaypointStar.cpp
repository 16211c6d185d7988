/*
 * Switches each of the three panels on or off by comparing it with the chosen state. The
 * references are resolved in Awake and again at each state change, so those two may come in either
 * order.
 */
#include "ui/uiWidgetWaypointStar.h"

namespace Frostrun {

uiWidgetWaypointStar::uiWidgetWaypointStar() {
    mRefs.DeclareObject("starDisabled", starDisabled);
    mRefs.DeclareObject("starEmpty", starEmpty);
    mRefs.DeclareObject("starFilled", starFilled);
}

void uiWidgetWaypointStar::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiWidgetWaypointStar::Awake() { mRefs.Resolve(*this); }

void uiWidgetWaypointStar::SetStarState(VisualState state) {
    // The row may set its stars before this star's own Awake has run.
    mRefs.Resolve(*this);
    // Kept even when the state's panel is null.
    currentVisualState = state;
    if (starDisabled) starDisabled->SetActive(state == VisualState::Disabled);
    if (starEmpty) starEmpty->SetActive(state == VisualState::Empty);
    if (starFilled) starFilled->SetActive(state == VisualState::Filled);
}

} // namespace Frostrun

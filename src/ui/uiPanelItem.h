// One row of a uiPanelList: the id the caller gives it, its scene object,
// where it sits in the scrolling container and whether it may be selected.
#pragma once

#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"

namespace Frostrun {

struct uiPanelItem {
    int ItemID = 0;                  // set by the list's user after CreateList
    Engine::GameObjectId GameObjRef; // the row's object; null until built
    Engine::Vec2 ScrollPosition;     // the row's anchored position in the container (y down)
    bool Locked = false;             // a locked row cannot be selected by id
};

} // namespace Frostrun

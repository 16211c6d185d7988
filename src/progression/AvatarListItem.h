// One model on the character screen's carousel: where it stands in the row,
// its scene object and scale before the centred enlargement, and its record.
#pragma once

#include "content/CharAssetInfo.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"

namespace Frostrun {

struct AvatarListItem {
    int mIndex = 0;           // place in the carousel, from 0
    Engine::GameObjectId mGO; // the model, borrowed from the object pool
    Engine::Vec3 mBaseScale{1, 1, 1};
    CharAssetInfo mAssetInfo; // a copy: the catalogue may be replaced while the screen is shown
};

} // namespace Frostrun

// A level named by its world and level ids; (0, 0) names no level. Returned by
// the world map's tag look-up and passed to the run controller.
#pragma once

#include <cstdint>

namespace Frostrun {

struct WorldAndLevel {
    int32_t WorldId = 0;
    int32_t LevelId = 0;

    bool IsNone() const { return WorldId == 0 || LevelId == 0; }
    bool operator==(const WorldAndLevel&) const = default;
};

} // namespace Frostrun

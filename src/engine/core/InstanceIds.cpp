#include "engine/core/InstanceIds.h"

namespace Engine {

int InstanceIds::Next() {
    static int next = 0; // main thread only, like the rest of the scene
    return ++next;
}

} // namespace Engine

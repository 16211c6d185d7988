// Reads the colour and vector fields of the render components ("color":
// [r, g, b, a], "size": [x, y, z]) from template JSON.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/MeshKey.h"
#include "engine/resources/Json.h"

namespace Engine {

class RenderFields {
public:
    // [r, g, b] or [r, g, b, a], components 0..1; anything else gives fallback.
    static Color ReadColor(const Json& object, std::string_view name, const Color& fallback);
    // [x, y, z]; a single number means all three.
    static Vec3 ReadVec3(const Json& object, std::string_view name, const Vec3& fallback);
    // A primitive mesh: "mesh" (kind name, default "box"), "size", "radius", "height",
    // "segments", "rings", "columns", "rows", "heights". False when the kind is unknown
    // (key keeps its kind then).
    static bool ReadMeshKey(const Json& object, MeshKey& key);
};

} // namespace Engine

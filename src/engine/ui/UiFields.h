// Reads the UI components' template fields: [x, y] pairs, [r, g, b, a] colours
// (0..1), and objects named by relative path. Used by the components' ReadFields.
#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/resources/Json.h"

namespace Engine {

class UiFields {
public:
    static Vec2 GetVec2(const Json& object, std::string_view name, Vec2 fallback);
    // Three numbers mean opaque.
    static Color GetColor(const Json& object, std::string_view name, Color fallback);
};

} // namespace Engine

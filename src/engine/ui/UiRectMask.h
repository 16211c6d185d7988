// A viewport without scrolling: the UI system clips everything below this
// object to its rect, drawing and pointer hits alike (a carousel between its
// page buttons).
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class UiRectMask : public Component {};

} // namespace Engine

// Drawing uses the engine's one colour type.
#pragma once

#include "engine/core/Color.h"

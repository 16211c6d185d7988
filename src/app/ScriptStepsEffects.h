// The run's status effects as the automation sees them: the "effects" part of
// the run's dump (ScriptStepsRun.cpp) and the effect steps.
#pragma once

#include "engine/resources/Json.h"

namespace Frostrun {

class GameWorld;

// [{"type", "seconds" (time left; -1 for a run-long effect), "value"}] in the order added.
Engine::Json DumpEffects(const GameWorld* world);
// {"held": the boosts won for the next run, "run": those this run rides with},
// each [{"name", "value"}] in the order added.
Engine::Json DumpBoosts(const GameWorld* world);

} // namespace Frostrun

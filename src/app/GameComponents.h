// Registers every component type the game's templates and scenes may name, and
// the generated sounds they name as "synth:" clips. Called once before the first
// scene loads (and by tests); repeat calls are harmless.
#pragma once

namespace Frostrun {
void RegisterGameComponents();
}

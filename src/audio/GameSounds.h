// The game's generated sounds: interface blips, coins, rider effects, the snow
// loop and four music beds, deterministic and made in memory so nothing needs
// sound files. Registered with the engine's ClipSynth as "synth:NAME" clips.
#pragma once

namespace Frostrun {

class GameSounds {
public:
    // Registers every recipe; repeat calls are harmless.
    static void Register();
};

} // namespace Frostrun

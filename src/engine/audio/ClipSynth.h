// The game's own generated sounds (interface blips, coins, rider effects, the snow loop, four music
// beds), deterministic and made in memory so nothing needs sound files. Used by the sound bank and music setup.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace Engine {

class AudioClip;

class ClipSynth {
public:
    struct Entry {
        const char* name;
        bool bLoop;  // made to repeat without a seam
    };

    // A new clip for a catalogue name; null for any other name (logged as a warning).
    static std::shared_ptr<const AudioClip> Make(std::string_view name);

    // Every name Make knows, one-shots first, then loops.
    static std::span<const Entry> Catalogue();
    static bool IsLoop(std::string_view name);
};

} // namespace Engine

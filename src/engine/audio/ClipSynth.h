// The sounds we make in memory, by name: the game registers a recipe for each
// at start-up and AudioSource resolves "synth:NAME" clip references here.
// The building blocks recipes are written with are in Synth.h.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace Engine {

class AudioClip;

class ClipSynth {
public:
    using Recipe = std::shared_ptr<const AudioClip> (*)();

    struct Entry {
        const char* name; // outlives the registry (a string literal)
        bool bLoop;       // made to repeat without a seam
    };

    // ---- registering ----
    // Adds a recipe under name; registering a name again replaces its recipe in place.
    static void Register(const char* name, bool bLoop, Recipe recipe);

    // ---- making ----
    // A new clip from the named recipe; null for any other name (logged as a warning).
    static std::shared_ptr<const AudioClip> Make(std::string_view name);
    // The named recipe, or null: a worker thread can run it without reading the registry.
    static Recipe FindRecipe(std::string_view name);

    // Every registered name, in the order registered.
    static std::span<const Entry> Catalogue();
    static bool IsLoop(std::string_view name);
};

} // namespace Engine

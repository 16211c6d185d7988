/*
 * Keeps one process-wide table of named recipes, and either runs a recipe or hands out its
 * function pointer. Names are found by a linear scan that compares their text. Nothing here takes
 * a lock, so registering must not overlap with lookups on another thread.
 */
#include "engine/audio/ClipSynth.h"

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// Two parallel lists so Catalogue can hand out the entries as one span.
struct Registry {
    // Both lists share one index: recipes[i] belongs to entries[i], so any change must touch both.
    std::vector<ClipSynth::Entry> entries;
    std::vector<ClipSynth::Recipe> recipes;

    int Find(std::string_view name) const {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (name == entries[i].name) return static_cast<int>(i);
        }
        return -1;
    }
};

// A function-local static: recipes may be registered during static start-up (benchmarks do).
Registry& TheRegistry() {
    static Registry sRegistry;
    return sRegistry;
}

} // namespace

void ClipSynth::Register(const char* name, bool bLoop, Recipe recipe) {
    Registry& registry = TheRegistry();
    // A known name keeps its index, and so its place in Catalogue, while its loop flag and recipe
    // are replaced.
    if (const int at = registry.Find(name); at >= 0) {
        registry.entries[at] = {name, bLoop};
        registry.recipes[at] = recipe;
        return;
    }
    registry.entries.push_back({name, bLoop});
    registry.recipes.push_back(recipe);
}

std::shared_ptr<const AudioClip> ClipSynth::Make(std::string_view name) {
    const Registry& registry = TheRegistry();
    const int at = registry.Find(name);
    // A name registered with a null recipe is treated like an unknown one.
    if (at < 0 || !registry.recipes[at]) {
        Log::Warning("ClipSynth: unknown sound " + std::string(name));
        return nullptr;
    }
    return registry.recipes[at]();
}

ClipSynth::Recipe ClipSynth::FindRecipe(std::string_view name) {
    const Registry& registry = TheRegistry();
    const int at = registry.Find(name);
    return at < 0 ? nullptr : registry.recipes[at];
}

// The span points into the vector, so registering a new name may reallocate the entries and leave
// an earlier span dangling.
std::span<const ClipSynth::Entry> ClipSynth::Catalogue() { return TheRegistry().entries; }

bool ClipSynth::IsLoop(std::string_view name) {
    const Registry& registry = TheRegistry();
    const int at = registry.Find(name);
    return at >= 0 && registry.entries[at].bLoop;
}

} // namespace Engine

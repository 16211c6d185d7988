/*
 * Hands out bit numbers to layer names in order of first use, from one process-wide table that
 * takes none back. Index registers as well as looks up, so even a query's Mask can use up a layer.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {
struct LayerTable {
    std::array<std::string, PhysicsLayers::MAX_LAYERS> names;
    int count = 1;
    LayerTable() { names[0] = "Default"; }
};

LayerTable& Table() {
    static LayerTable table;
    return table;
}
} // namespace

int PhysicsLayers::Index(std::string_view name) {
    LayerTable& table = Table();
    for (int i = 0; i < table.count; ++i)
        if (table.names[static_cast<std::size_t>(i)] == name) return i;
    // Tested after the search, so known names still resolve when the table is full.
    if (table.count == MAX_LAYERS) {
        Log::Error("Physics layer table full: " + std::string(name));
        return 0;
    }
    table.names[static_cast<std::size_t>(table.count)] = name;
    return table.count++;
}

std::uint32_t PhysicsLayers::Mask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // With only "Default" registered, Mask({"Default", "Ground"}) gives "Ground" bit 1 and returns
    // 1 | 2 = 3.
    for (std::string_view name : names) mask |= 1u << Index(name);
    return mask;
}

std::string_view PhysicsLayers::Name(int index) {
    const LayerTable& table = Table();
    if (index < 0 || index >= table.count) return {};
    return table.names[static_cast<std::size_t>(index)];
}

} // namespace Engine

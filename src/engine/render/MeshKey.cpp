/*
 * Maps template mesh names to kinds and folds a key's fields into one hash for the cache's map.
 * The hash is a running seed: each field is mixed into what the earlier ones left, so the order of
 * the calls is part of the result.
 */
#include "engine/render/MeshKey.h"

#include <cstring>
#include <functional>

namespace Engine {

std::optional<MeshKind> MeshKey::KindFromName(std::string_view name) {
    struct Entry {
        std::string_view name;
        MeshKind kind;
    };
    // Names match exactly, case included. "ramp" gives the same kind as "wedge", and "strip" the
    // same as "heightfield", so either spelling can lead to an equal key.
    static constexpr Entry KINDS[] = {
        {"box", MeshKind::Box},         {"wedge", MeshKind::Wedge},     {"ramp", MeshKind::Wedge},
        {"cylinder", MeshKind::Cylinder}, {"cone", MeshKind::Cone},     {"sphere", MeshKind::Sphere},
        {"capsule", MeshKind::Capsule}, {"plane", MeshKind::Plane},     {"heightfield", MeshKind::Heightfield},
        {"strip", MeshKind::Heightfield},
    };
    for (const Entry& e : KINDS)
        if (e.name == name) return e.kind;
    return std::nullopt;
}

namespace {
// The shifted seed makes position count: sizes (1, 2, 1) and (2, 1, 1) feed in the same values but
// take different paths.
void Mix(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }
void MixFloat(std::size_t& seed, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Mix(seed, bits);
}
} // namespace

std::size_t MeshKeyHash::operator()(const MeshKey& key) const {
    std::size_t seed = static_cast<std::size_t>(key.kind);
    MixFloat(seed, key.size.x);
    MixFloat(seed, key.size.y);
    MixFloat(seed, key.size.z);
    MixFloat(seed, key.radius);
    MixFloat(seed, key.height);
    Mix(seed, static_cast<std::size_t>(key.segments));
    Mix(seed, static_cast<std::size_t>(key.rings));
    Mix(seed, static_cast<std::size_t>(key.columns));
    Mix(seed, static_cast<std::size_t>(key.rows));
    for (float h : key.heights) MixFloat(seed, h);
    Mix(seed, key.bBottomCap ? 1u : 0u);
    return seed;
}

} // namespace Engine

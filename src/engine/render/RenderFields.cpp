/*
 * Turns template JSON into colours, vectors and mesh keys, putting up with missing or malformed
 * values instead of failing. Colours and vectors are taken whole or not at all: one bad component
 * gives the caller's fallback. A mesh key is filled field by field over what it already holds, so
 * the caller's starting key supplies the defaults.
 */
#include "engine/render/RenderFields.h"

#include <optional>
#include <string>

namespace Engine {

Color RenderFields::ReadColor(const Json& object, std::string_view name, const Color& fallback) {
    const Json* value = JsonReader::Member(object, name);
    if (!value || !value->is_array() || value->size() < 3 || value->size() > 4) return fallback;
    // Alpha starts at 1 for three-part colours: [2, 0.5, 0] becomes (1, 0.5, 0, 1) after clamping.
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value->size(); ++i) {
        if (!(*value)[i].is_number()) return fallback;
        parts[i] = Clamp01((*value)[i].get<float>());
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

Vec3 RenderFields::ReadVec3(const Json& object, std::string_view name, const Vec3& fallback) {
    const Json* value = JsonReader::Member(object, name);
    if (!value) return fallback;
    if (value->is_number()) {
        float v = value->get<float>();
        return {v, v, v};
    }
    if (!value->is_array() || value->size() != 3) return fallback;
    for (const Json& part : *value)
        if (!part.is_number()) return fallback;
    return {(*value)[0].get<float>(), (*value)[1].get<float>(), (*value)[2].get<float>()};
}

bool RenderFields::ReadMeshKey(const Json& object, MeshKey& key) {
    std::string name = JsonReader::GetString(object, "mesh", "box");
    std::optional<MeshKind> kind = MeshKey::KindFromName(name);
    // An unknown name doesn't stop the reading: the sizes below still go into the key, and only
    // the return value tells the caller.
    if (kind) key.kind = *kind;
    key.size = ReadVec3(object, "size", key.size);
    key.radius = JsonReader::GetFloat(object, "radius", key.radius);
    key.height = JsonReader::GetFloat(object, "height", key.height);
    key.segments = JsonReader::GetInt(object, "segments", key.segments);
    key.rings = JsonReader::GetInt(object, "rings", key.rings);
    key.columns = JsonReader::GetInt(object, "columns", key.columns);
    key.rows = JsonReader::GetInt(object, "rows", key.rows);
    key.bBottomCap = JsonReader::GetBool(object, "bottomCap", key.bBottomCap);
    if (const Json* heights = JsonReader::Member(object, "heights"); heights && heights->is_array()) {
        key.heights.clear();
        // An entry that isn't a number becomes 0 rather than being dropped, since a height's place
        // in the list decides its grid point: [1, "x", 3] reads as 1, 0, 3.
        for (const Json& h : *heights) key.heights.push_back(h.is_number() ? h.get<float>() : 0.0f);
    }
    return kind.has_value();
}

} // namespace Engine

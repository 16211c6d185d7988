#include "engine/render/RenderFields.h"

namespace Engine {

Color RenderFields::ReadColor(const Json& object, std::string_view name, const Color& fallback) {
    const Json* value = JsonReader::Member(object, name);
    if (!value || !value->is_array() || value->size() < 3 || value->size() > 4) return fallback;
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

} // namespace Engine

/*
 * Reads fixed-length number arrays from JSON, giving the caller's fallback whole when the member
 * is missing or malformed, not a mix of both.
 */
#include "engine/ui/UiFields.h"

namespace Engine {

namespace {
// out must have room for maxCount floats. On false it may be partly filled and count is not
// meaningful, so callers drop both.
bool ReadNumbers(const Json& object, std::string_view name, float* out, std::size_t minCount, std::size_t maxCount,
                 std::size_t& count) {
    const Json* member = JsonReader::Member(object, name);
    if (!member || !member->is_array() || member->size() < minCount || member->size() > maxCount) return false;
    count = 0;
    for (const Json& v : *member) {
        if (!v.is_number()) return false;
        out[count++] = v.get<float>();
    }
    return true;
}
} // namespace

Vec2 UiFields::GetVec2(const Json& object, std::string_view name, Vec2 fallback) {
    float v[2];
    std::size_t count = 0;
    if (!ReadNumbers(object, name, v, 2, 2, count)) return fallback;
    return {v[0], v[1]};
}

Color UiFields::GetColor(const Json& object, std::string_view name, Color fallback) {
    float v[4] = {1, 1, 1, 1};
    std::size_t count = 0;
    if (!ReadNumbers(object, name, v, 3, 4, count)) return fallback;
    return {v[0], v[1], v[2], count == 4 ? v[3] : 1.0f};
}

} // namespace Engine

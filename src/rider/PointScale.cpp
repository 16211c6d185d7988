/*
 * Loads lists of whole numbers, one per ladder, from JSON and answers lookups by ladder and
 * position. Loading empties the map first, then walks the children, turning each usable number
 * into a 32-bit int. The two getters only read the map, so before a load they return 0.
 */
#include "rider/PointScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

namespace {

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Whole part of a number, kept inside the 32-bit range.
int WholePart(const Engine::Json& number) {
    // Goes first because an unsigned value beyond the signed 64-bit range would turn negative in
    // the branch below. 4000000000 becomes 2147483647.
    if (number.is_number_unsigned()) return static_cast<int>(std::min<std::uint64_t>(number.get<std::uint64_t>(), INT32_MAX));
    if (number.is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(number.get<std::int64_t>(), INT32_MIN, INT32_MAX));
    float f = number.get<float>();
    if (!std::isfinite(f)) return 0;
    // As a float this constant rounds up to 2147483648, the first value an int can't hold. Casting
    // such a value is undefined, so both ends are cut off before the cast; 2.9 then gives 2 and
    // -2.9 gives -2.
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(std::trunc(f));
}

} // namespace

void PointScale::LoadPointScale(const Engine::Json* json) {
    mPointScale.clear();
    if (!json || json->is_null()) {
        Engine::Log::Error("LoadTrickSequenceDB recieved invalid JSON object");
        return;
    }
    int index = -1;
    bool bStopped = false;
    Engine::JsonReader::ForEachChild(*json, [&](const Engine::Json& element) {
        // Counted before the checks, so the number in the log is the child's real position even
        // after skipped ones.
        ++index;
        if (bStopped || !element.is_object()) return;
        ScoreLadder ladder = ScoreLadder::LADDER_NONE;
        if (const Engine::Json* name = Engine::JsonReader::Member(element, "ladderenum")) {
            std::optional<ScoreLadder> parsed =
                name->is_string() ? ParseScoreLadder(UpperAscii(name->get<std::string>())) : std::nullopt;
            if (!parsed) {
                Engine::Log::Warning("LoadPointScale: unknown ladder name, element skipped: " + std::to_string(index) +
                                     " " + Engine::JsonReader::Dump(*name));
                return;
            }
            ladder = *parsed;
        }
        // The ladders read so far stay loaded. Two children without a name also collide here,
        // since both count as LADDER_NONE.
        if (mPointScale.count(ladder)) {
            Engine::Log::Error("LoadPointScale: ladder given twice, loading stopped at element " +
                               std::to_string(index));
            bStopped = true;
            return;
        }
        // The entry is made even if no number follows, so a ladder can be present and empty.
        std::vector<int>& values = mPointScale[ladder];
        for (auto it = element.begin(); it != element.end(); ++it) {
            // Skipped members leave no gap: 10, "x", 30 is stored as 10, 30, and 30 gets index 1.
            if (it.key() == "ladderenum" || !it.value().is_number()) continue;
            values.push_back(WholePart(it.value()));
        }
    });
}

int PointScale::GetPointScaleValue(ScoreLadder scoreLadder, int index) const {
    if (scoreLadder == ScoreLadder::LADDER_NONE || index < 0) return 0;
    auto it = mPointScale.find(scoreLadder);
    // The empty test must come before back(), which is undefined on an empty vector. With values
    // 10, 20, 30, index 1 gives 20 and index 5 gives 30.
    if (it == mPointScale.end() || it->second.empty()) return 0;
    const std::vector<int>& values = it->second;
    return static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)] : values.back();
}

int PointScale::GetPointScaleLength(ScoreLadder scoreLadder) const {
    if (scoreLadder == ScoreLadder::LADDER_NONE) return 0;
    auto it = mPointScale.find(scoreLadder);
    return it == mPointScale.end() ? 0 : static_cast<int>(it->second.size());
}

} // namespace Frostrun

/*
 * Stores values in a map under the hash of their name, so the name itself is not kept and a read
 * by name hashes it again. Writes by name pass through the key overload, and Find serves the typed
 * reads in the header. Resetting rewrites values but removes no entry.
 */
#include "toolbox/GameVariantList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Frostrun {

const Engine::Json* GameVariantList::Find(std::uint32_t key) const {
    auto it = mValueList.find(key);
    return it == mValueList.end() ? nullptr : &it->second;
}

void GameVariantList::SetGameValue(std::string_view name, const Engine::Json& newValue) {
    SetGameValue(GameUtils::FNV32Hash(name), newValue);
}

void GameVariantList::SetGameValue(std::uint32_t key, const Engine::Json& newValue) {
    mValueList.insert_or_assign(key, newValue);
}

void GameVariantList::ResetValues(const std::vector<std::uint32_t>& doNotResetList) {
    for (auto& [key, value] : mValueList) {
        if (!ShouldResetItem(key, doNotResetList)) continue;
        if (value.is_boolean()) {
            value = false;
        } else if (value.is_number_float()) {
            value = 0.0f;
        } else if (value.is_number_unsigned()) {
            // Tested before the signed case because is_number_integer is also true for unsigned
            // numbers.
            value = std::uint64_t{0};
        } else if (value.is_number_integer()) {
            value = std::int64_t{0}; // keeps the kind, so a file written later still says 0, not 0.0
        }
    }
}

bool GameVariantList::ShouldResetItem(std::uint32_t key, const std::vector<std::uint32_t>& doNotResetList) {
    return std::find(doNotResetList.begin(), doNotResetList.end(), key) == doNotResetList.end();
}

int GameVariantList::TruncatedInt(const Engine::Json& number) {
    // Integers are clamped without passing through float, which would lose digits above 2^24:
    // 3000000000 gives 2147483647.
    if (number.is_number_integer()) {
        if (number.is_number_unsigned())
            return static_cast<int>(std::min<std::uint64_t>(number.get<std::uint64_t>(), INT32_MAX));
        return static_cast<int>(std::clamp<std::int64_t>(number.get<std::int64_t>(), INT32_MIN, INT32_MAX));
    }
    float f = number.get<float>();
    if (!std::isfinite(f)) return 0;
    // The float literal rounds to 2147483648, so whatever passes both limits fits an int and the
    // cast is defined; -2.7 gives -2.
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int>(std::trunc(f));
}

void GameVariantList::WarnUnsupportedType(std::string_view name) {
    Engine::Log::Warning("SetGameValue given an unsupported type, stored null: " + std::string(name));
}

} // namespace Frostrun

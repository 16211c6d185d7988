// Named JSON values keyed by the FNV-1a hash of their name, with typed reads and
// writes. Holds the game-init values (GameInit) and the metric containers.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/resources/Json.h"
#include "toolbox/GameUtils.h"

namespace Frostrun {

class GameVariantList {
public:
    using Entries = std::map<std::uint32_t, Engine::Json>;

    // ---- reads
    // For T = bool, float, int: value is first false / 0; false when no entry
    // has the name's key. Otherwise true, with the entry's boolean (bool), number
    // (float) or number truncated toward zero (int) when the entry is of that
    // kind, else false / 0: a wrong kind is not an error. Any other T: false.
    template <typename T>
    bool GetGameInitValue(std::string_view name, T& value) const;

    const Engine::Json* Find(std::uint32_t key) const;
    const Engine::Json* Find(std::string_view name) const { return Find(GameUtils::FNV32Hash(name)); }

    // ---- writes
    // bool -> JSON boolean; float and int -> JSON number (the int converted to a
    // float). Any other T stores a null value (and warns: a double lands here).
    template <typename T>
    void SetGameValue(std::string_view name, T value);
    // Replaces the entry with the name's key, or adds it.
    void SetGameValue(std::string_view name, const Engine::Json& newValue);
    void SetGameValue(std::uint32_t key, const Engine::Json& newValue);

    // Booleans become false and numbers 0, in place, except the listed keys;
    // other kinds stay as they are.
    void ResetValues(const std::vector<std::uint32_t>& doNotResetList);
    static bool ShouldResetItem(std::uint32_t key, const std::vector<std::uint32_t>& doNotResetList);

    void Clear() { mValueList.clear(); }

    // ---- iteration (by key, ascending)
    size_t Count() const { return mValueList.size(); }
    Entries::const_iterator begin() const { return mValueList.begin(); }
    Entries::const_iterator end() const { return mValueList.end(); }

private:
    static int TruncatedInt(const Engine::Json& number);
    static void WarnUnsupportedType(std::string_view name);

    Entries mValueList; // FNV32Hash(name) -> value; names that hash alike share one entry
};

template <typename T>
bool GameVariantList::GetGameInitValue(std::string_view name, T& value) const {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, int>) {
        value = T{};
        const Engine::Json* entry = Find(name);
        if (!entry) return false;
        if constexpr (std::is_same_v<T, bool>) {
            if (entry->is_boolean()) value = entry->get<bool>();
        } else if constexpr (std::is_same_v<T, float>) {
            if (entry->is_number()) value = entry->get<float>();
        } else {
            if (entry->is_number()) value = TruncatedInt(*entry);
        }
        return true;
    } else {
        if constexpr (std::is_default_constructible_v<T> && std::is_assignable_v<T&, T>) value = T{};
        return false;
    }
}

template <typename T>
void GameVariantList::SetGameValue(std::string_view name, T value) {
    if constexpr (std::is_same_v<T, bool>) {
        SetGameValue(name, Engine::Json(value));
    } else if constexpr (std::is_same_v<T, float>) {
        SetGameValue(name, Engine::Json(value));
    } else if constexpr (std::is_same_v<T, int>) {
        SetGameValue(name, Engine::Json(static_cast<float>(value)));
    } else {
        WarnUnsupportedType(name);
        SetGameValue(name, Engine::Json());
    }
}

} // namespace Frostrun

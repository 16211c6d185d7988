// A preference-store double: values held in memory, every change and save
// recorded in order ("set KEY", "delete KEY", "delete all", "save"). Values and
// the dirty flag follow the store's rules; nothing is ever written.
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/PreferenceStore.h"

namespace FrostrunTest {

// Keeps one typed value per key in mValues, with every setter that accepts its value going through
// Store and every typed getter through Get. Changes raise mbDirty and Save lowers it, while calls
// logs the request whether or not it changed anything.
class RecordingPreferences : public Frostrun::Platform::PreferenceStore {
public:
    int GetInt(std::string_view key, int fallback = 0) const override { return Get<int>(key, fallback); }
    float GetFloat(std::string_view key, float fallback = 0.0f) const override { return Get<float>(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override {
        return Get<std::string>(key, std::string(fallback));
    }
    bool HasKey(std::string_view key) const override { return mValues.find(key) != mValues.end(); }

    void SetInt(std::string_view key, int value) override { Store(key, value); }
    void SetFloat(std::string_view key, float value) override {
        // NaN and the infinities are refused: the old value and the dirty flag stay as they were.
        if (std::isfinite(value)) Store(key, value);
        else calls.push_back("set " + std::string(key) + " refused");
    }
    void SetString(std::string_view key, std::string_view value) override { Store(key, std::string(value)); }
    void DeleteKey(std::string_view key) override {
        calls.push_back("delete " + std::string(key));
        if (auto it = mValues.find(key); it != mValues.end()) {
            mValues.erase(it);
            mbDirty = true;
        }
    }
    void DeleteAll() override {
        calls.push_back("delete all");
        // Worked out before the clear, since emptying an already empty store must not make it
        // dirty.
        mbDirty = mbDirty || !mValues.empty();
        mValues.clear();
    }

    bool Save() override {
        calls.push_back("save");
        mbDirty = false;
        return true;
    }
    bool IsDirty() const override { return mbDirty; }

    std::vector<std::string> calls; // in order

private:
    using Value = std::variant<int, float, std::string>;

    template <typename T> T Get(std::string_view key, T fallback) const {
        auto it = mValues.find(key);
        if (it == mValues.end()) return fallback;
        // The stored type must match exactly: after SetInt, GetFloat on that key gives its
        // fallback although HasKey is true.
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : fallback;
    }
    void Store(std::string_view key, Value value) {
        calls.push_back("set " + std::string(key));
        auto it = mValues.find(key);
        // Equality covers the type too, so the int 1 over the float 1.0 is a change, but the int 1
        // over the int 1 is not.
        if (it != mValues.end() && it->second == value) return;
        mValues.insert_or_assign(std::string(key), std::move(value));
        mbDirty = true;
    }

    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, Value, std::less<>> mValues;
    bool mbDirty = false;
};

} // namespace FrostrunTest

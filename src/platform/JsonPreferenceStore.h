// The desktop preference store: every value kept in memory and written as
// "prefs.json" in the data folder, atomically.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/PreferenceStore.h"

namespace Frostrun::Platform {

class DataFolder;

class JsonPreferenceStore : public PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.json";
    static constexpr const char* BAD_FILE_NAME = "prefs.json.bad";
    static constexpr size_t MAX_FILE_BYTES = 4u << 20; // a bigger file is treated as damaged

    // Loads "prefs.json". Missing -> defaults, with a warning. Empty, truncated,
    // non-JSON or wrong-typed -> warning, the file is kept aside as
    // "prefs.json.bad" and the game starts with defaults.
    // Members of kinds the store does not hold (arrays, objects, booleans, null)
    // are skipped with a warning; the others load.
    explicit JsonPreferenceStore(DataFolder& folder);
    // In-memory store for tests and tools: nothing is ever written.
    JsonPreferenceStore();

    int GetInt(std::string_view key, int fallback = 0) const override;
    float GetFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    bool HasKey(std::string_view key) const override;

    // JSON cannot hold a NaN or an infinity: such a float is refused.
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    bool Save() override;
    bool IsDirty() const override { return mbDirty; }

    int WriteCount() const { return mWriteCount; } // successful writes, for tests and benchmarks
    size_t Count() const { return mValues.size(); }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void SetAside(std::string_view reason);
    void Store(std::string_view key, Value value);

    std::map<std::string, Value, std::less<>> mValues;
    DataFolder* mFolder = nullptr; // null: in-memory only
    bool mbDirty = false;
    bool mbSaveFailing = false; // the last save failed; its error is logged once per streak
    int mWriteCount = 0;
};

} // namespace Frostrun::Platform

// The player's preference store: ints, floats and strings under string keys,
// kept in "prefs.json" in the data folder. A change reaches the disk by the end
// of the frame it was made in (Flush, called once per frame), and at suspend and
// quit, so a killed game keeps every setting.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Frostrun::Platform {

class DataFolder;

class PreferenceStore {
public:
    static constexpr const char* FILE_NAME = "prefs.json";
    static constexpr const char* BAD_FILE_NAME = "prefs.json.bad";

    // Loads "prefs.json". Missing -> defaults, with a warning. Empty, truncated,
    // non-JSON or wrong-typed -> warning, the file is kept aside as
    // "prefs.json.bad" and the game starts with defaults.
    explicit PreferenceStore(DataFolder& folder);
    // In-memory store for tests and tools: nothing is ever written.
    PreferenceStore();

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes now if anything changed (atomic). Returns false when the write failed.
    bool Save();
    // End-of-frame hook: at most one write per frame, only when dirty.
    void Flush() { if (mbDirty) Save(); }

    bool IsDirty() const { return mbDirty; }
    int WriteCount() const { return mWriteCount; } // successful writes, for tests and benchmarks

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value, std::less<>> mValues;
    DataFolder* mFolder = nullptr; // null: in-memory only
    bool mbDirty = false;
    int mWriteCount = 0;
};

} // namespace Frostrun::Platform

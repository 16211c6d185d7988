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
    static constexpr size_t MAX_FILE_BYTES = 4u << 20; // a bigger file is treated as damaged

    // Loads "prefs.json". Missing -> defaults, with a warning. Empty, truncated,
    // non-JSON or wrong-typed -> warning, the file is kept aside as
    // "prefs.json.bad" and the game starts with defaults.
    // Members of kinds the store does not hold (arrays, objects, booleans, null)
    // are skipped with a warning; the others load.
    explicit PreferenceStore(DataFolder& folder);
    // In-memory store for tests and tools: nothing is ever written.
    PreferenceStore();

    // A key stored with another kind reads as the fallback (an int key is not a float).
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    bool HasKey(std::string_view key) const;

    // Setting the value a key already holds changes nothing and writes nothing.
    // A NaN or infinite float is refused with a warning (JSON cannot hold it).
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes now if anything changed (atomic). Returns false when the write failed;
    // the store then stays dirty so the next Flush tries again.
    bool Save();
    // End-of-frame hook: at most one write per frame, only when dirty.
    void Flush() { if (mbDirty) Save(); }

    bool IsDirty() const { return mbDirty; }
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

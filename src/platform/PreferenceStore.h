// The player's preference store as the game sees it: ints, floats and strings
// under string keys. A change reaches storage by the end of the frame it was made
// in (Flush, called once per frame), and at suspend and quit (Save), so a killed
// game keeps every setting. JsonPreferenceStore is the desktop one; tests hand
// in a recording double.
#pragma once

#include <string>
#include <string_view>

namespace Frostrun::Platform {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // ---- reading ----
    // A key stored with another kind reads as the fallback (an int key is not a float).
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;

    // ---- changing ----
    // Setting the value a key already holds changes nothing and writes nothing.
    // A NaN or infinite float is refused with a warning.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // ---- keeping ----
    // Writes now if anything changed. Returns false when the write failed; the
    // store then stays dirty so the next Flush tries again.
    virtual bool Save() = 0;
    virtual bool IsDirty() const = 0;
    // End-of-frame hook: at most one write per frame, only when dirty.
    void Flush() {
        if (IsDirty()) Save();
    }
};

} // namespace Frostrun::Platform

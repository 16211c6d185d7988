// Named float values designers and testers change while the game runs (the
// debug screen edits them; "tuning.json" in the data folder keeps them).
// AppMain registers every entry at start-up with the callback that applies it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Frostrun {

namespace Platform { class DataFolder; }

using TuningCallback = std::function<void()>;

// Value entries mirror a field and are applied whenever their value changes.
// Action entries are one-shot debug actions (delete the save, unlock all
// levels…): a saved file holds every entry, so loading it must not fire them
// or each launch would wipe the player's progress. They run only on an edit.
enum class TuningKind { Value, Action };

struct TuningData {
    float mValue = 0.0f;
    TuningCallback mCallBackFunc;
    TuningKind mKind = TuningKind::Value;
};

class TuningManager {
public:
    static constexpr const char* TUNING_SAVEFILE = "tuning.json";

    explicit TuningManager(Platform::DataFolder* folder); // null: nothing can be saved or loaded

    // --- registry -------------------------------------------------------------
    // An owner that registers after the saved file was loaded (a screen widget made later)
    // starts from the file's value for its name instead of initialValue; no callback runs.
    bool AddTuningVariable(std::string_view tuningName, float initialValue, TuningCallback tuningCallbackFunc,
                           TuningKind kind = TuningKind::Value);
    bool UpdateTuningVariable(std::string_view tuningName, float newValue); // no callback
    bool GetTuningVariable(std::string_view tuningName, TuningData& retData) const;
    float GetValue(std::string_view tuningName, float fallback = 0.0f) const;
    void ClearTuningManager();
    void CreateTuningManager();

    // The debug screen's edit: store the value and run the entry's callback (actions included).
    bool EditTuningVariable(std::string_view tuningName, float newValue);
    // Text typed on the debug screen: text that is not a number is taken as 0.
    static float ParseEditText(std::string_view text);

    // Registration order.
    const std::vector<std::string>& Names() const { return mOrder; }

    // --- file -----------------------------------------------------------------
    // Every entry in registration order, then the loaded file's names no owner has registered yet.
    bool SerializeTuningManager() const;
    void LoadTuningFile(std::string_view tuningFilename); // applies values; actions only store theirs

private:
    TuningData* Find(std::string_view name);
    const TuningData* Find(std::string_view name) const;

    Platform::DataFolder* mFolder; // null: no persistent folder
    std::unordered_map<std::string, TuningData> mTuningList;
    std::vector<std::string> mOrder;
    // Members of the loaded file with no entry yet, in file order: name and value.
    std::vector<std::pair<std::string, float>> mUnclaimedSaved;
};

} // namespace Frostrun

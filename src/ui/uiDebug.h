// The developer's tuning screen, reached from the pause menu: every registered
// tuning value in registration order with its current value, edited in place
// (on/off values with a toggle, numbers with a slider and a number field,
// debug actions with a run button), saved and loaded as "tuning.json". Back
// returns to the pause menu. The application hands it the tuning registry.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiInputField; class UiSlider; class UiText; class UiToggle; }

namespace Frostrun {

class uiDebug : public uiBASE {
public:
    static constexpr const char* ROW_TEMPLATE = "_ui/DebugRow";

    enum class EntryKind { Number, OnOff, Action };

    // What the screen edits: the tuning registry as the application hands it in.
    struct TuningSource {
        std::function<std::vector<std::string>()> names;          // registration order
        std::function<float(const std::string&)> value;
        std::function<EntryKind(const std::string&)> kind;
        std::function<void(const std::string&, float)> edit;      // stores and runs the entry's callback
        std::function<float(std::string_view)> parse;             // typed text; not a number gives 0
        std::function<bool()> save;
        std::function<void()> load;
    };

    // Fields (relative paths): "rowContainer", "btnSave", "btnLoad", "btnBack", "titleField", "statusText".
    uiDebug();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // The screen flow may only switch the object on: the list is built then too.
    void OnEnable() override;

    // ---- screen hooks ----
    void InitUI(bool bSetActive) override; // builds the rows, then save and load become usable
    void enableInteractables(bool enable) override;
    void RefreshLocalizedFields() override;

    void SetSource(TuningSource source);

    // ---- what the buttons do (also for scripts and tests) ----
    // As if the player typed text into the entry's number field.
    bool EditText(std::string_view name, std::string_view text);
    void Save();
    void Load();
    // Every row's widgets from the registry's values.
    void RefreshValues();

    // ---- state ----
    int RowCount() const { return static_cast<int>(mRows.size()); }
    // The text the entry's number field shows; empty for an unknown name.
    std::string ShownText(std::string_view name) const;

    Engine::GameObject* rowContainer = nullptr;
    Engine::UiButton* btnSave = nullptr;
    Engine::UiButton* btnLoad = nullptr;
    Engine::UiButton* btnBack = nullptr;
    Engine::UiText* titleField = nullptr;
    Engine::UiText* statusText = nullptr;

    // The rows' height in layout units.
    float RowHeight = 84.0f;

private:
    struct Row {
        std::string name;
        EntryKind kind = EntryKind::Number;
        Engine::GameObject* object = nullptr;
        Engine::UiInputField* field = nullptr;
        Engine::UiSlider* slider = nullptr;
        Engine::UiToggle* toggle = nullptr;
        Engine::UiButton* run = nullptr;
    };

    void BuildRows();
    void ClearRows();
    void Apply(Row& row, float value);
    void Show(Row& row);
    Row* Find(std::string_view name);
    const Row* Find(std::string_view name) const;
    static std::string FormatValue(float value);

    ScreenReferences mRefs;
    TuningSource mSource;
    std::vector<Row> mRows;
    bool mbRefreshing = false; // writing widgets from values: their listeners must not edit
};

} // namespace Frostrun

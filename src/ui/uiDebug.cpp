/*
 * Builds an editable list of named values on top of a TuningSource, a set of callbacks that do the
 * real reading, editing, saving and loading. InitUI creates one row per name and fills it; edits
 * from a row's controls then go through Apply, which passes the value to the source and redraws
 * the row from what the source reports. mbRefreshing is shared by Show and the listeners, so that
 * filling a control is not mistaken for a user's edit. Rows are found by name, because their
 * addresses do not last across a rebuild.
 */
#include "ui/uiDebug.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "ui/ScreenCommand.h"

namespace Frostrun {

uiDebug::uiDebug() {
    mRefs.DeclareObject("rowContainer", rowContainer);
    mRefs.Declare("btnSave", btnSave);
    mRefs.Declare("btnLoad", btnLoad);
    mRefs.Declare("btnBack", btnBack);
    mRefs.Declare("titleField", titleField);
    mRefs.Declare("statusText", statusText);
}

void uiDebug::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    RowHeight = Engine::JsonReader::GetFloat(fields, "RowHeight", RowHeight);
}

void uiDebug::Awake() {
    mRefs.Resolve(*this);
    if (btnSave) {
        btnSave->AddClickListener([this] { Save(); });
        // Both buttons start disabled and stay so until InitUI finds a source that can list names.
        btnSave->SetInteractable(false);
    }
    if (btnLoad) {
        btnLoad->AddClickListener([this] { Load(); });
        btnLoad->SetInteractable(false);
    }
    if (btnBack) btnBack->AddClickListener([] { ScreenCommand::Send(AppCommand::Back); });
}

void uiDebug::SetSource(TuningSource source) {
    mSource = std::move(source);
    // BuildRows compares names alone, so rows kept from the old source could carry its kinds and
    // slider ranges. Clearing them forces a rebuild at the next InitUI.
    ClearRows();
}

void uiDebug::OnEnable() { InitUI(true); }

// ---- screen hooks ----

void uiDebug::InitUI(bool) {
    // The rows must exist before RefreshValues, which walks the row list and fills each one.
    BuildRows();
    RefreshValues();
    // Saving an empty list would wipe the file; the buttons wait for the rows.
    enableInteractables(mSource.names != nullptr);
}

void uiDebug::enableInteractables(bool enable) {
    if (btnSave) btnSave->SetInteractable(enable);
    if (btnLoad) btnLoad->SetInteractable(enable);
}

void uiDebug::RefreshLocalizedFields() {
    if (titleField) titleField->SetText("tuning");
}

// ---- rows ----

void uiDebug::ClearRows() {
    // The objects go first: mRows holds the pointers to them, and clearing it earlier would leave
    // old rows on screen with nothing to reach them by.
    for (Row& row : mRows)
        if (row.object) gameObject()->GetScene().Destroy(row.object);
    mRows.clear();
}

void uiDebug::BuildRows() {
    if (!mSource.names || !rowContainer) return;
    const std::vector<std::string> names = mSource.names();
    // The same names in the same order keep the existing rows and their listeners. A changed
    // count, name or order rebuilds the whole list.
    bool bSame = names.size() == mRows.size();
    for (std::size_t i = 0; bSame && i < names.size(); ++i) bSame = names[i] == mRows[i].name;
    if (bSame) return;
    ClearRows();
    mRows.reserve(names.size());
    float y = 0.0f;
    for (const std::string& name : names) {
        Engine::GameObject* object = Engine::Resources::Instantiate(gameObject()->GetScene(), ROW_TEMPLATE, rowContainer);
        if (!object) {
            Engine::Log::Error("uiDebug: no row template " + std::string(ROW_TEMPLATE));
            return;
        }
        object->SetName(name);
        // Rows are placed at 0, RowHeight, 2 x RowHeight and so on. After the loop y equals the
        // row count times RowHeight and becomes the container's height.
        if (auto* rect = object->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition({0, y});
        y += RowHeight;
        Row row;
        row.name = name;
        // A source without a kind callback gets number rows throughout.
        row.kind = mSource.kind ? mSource.kind(name) : EntryKind::Number;
        row.object = object;
        if (Engine::GameObject* label = object->FindChild("Label"))
            if (auto* text = label->GetComponent<Engine::UiText>()) text->SetText(name);
        if (Engine::GameObject* o = object->FindChild("Field")) row.field = o->GetComponent<Engine::UiInputField>();
        if (Engine::GameObject* o = object->FindChild("Slider")) row.slider = o->GetComponent<Engine::UiSlider>();
        if (Engine::GameObject* o = object->FindChild("Toggle")) row.toggle = o->GetComponent<Engine::UiToggle>();
        if (Engine::GameObject* o = object->FindChild("Run")) row.run = o->GetComponent<Engine::UiButton>();
        // The kind decides which one of slider, toggle and run button is active; the text field is
        // not switched and so serves every kind.
        if (row.slider) row.slider->gameObject()->SetActive(row.kind == EntryKind::Number);
        if (row.toggle) row.toggle->gameObject()->SetActive(row.kind == EntryKind::OnOff);
        if (row.run) row.run->gameObject()->SetActive(row.kind == EntryKind::Action);
        mRows.push_back(std::move(row));
    }
    if (auto* rect = rowContainer->GetComponent<Engine::RectTransform>()) {
        Engine::Vec2 size = rect->SizeDelta();
        size.y = y;
        rect->SetSizeDelta(size);
    }
    // Listeners go on once the rows stop moving in the vector; they find their row by name.
    for (Row& row : mRows) {
        // The listeners capture a copy of the name, not the row, so a late event after a rebuild
        // finds the current row or none.
        const std::string name = row.name;
        if (row.field)
            row.field->AddEndEditListener([this, name](const std::string& text) {
                if (!mbRefreshing) EditText(name, text);
            });
        if (row.slider) {
            const float v = mSource.value ? mSource.value(name) : 0.0f;
            // The span is twice the value's size but at least 1: 3 gives 0..6, 0.2 gives 0..1, and
            // -3 gives -6..6. Setting the range before adding the listener keeps this step from
            // reaching Apply.
            const float span = std::max(1.0f, 2.0f * std::fabs(v));
            row.slider->SetRange(v < 0.0f ? -span : 0.0f, span);
            row.slider->AddValueListener([this, name](float value) {
                if (Row* r = Find(name); r && !mbRefreshing) Apply(*r, value);
            });
        }
        if (row.toggle)
            row.toggle->AddValueListener([this, name](bool bOn) {
                if (Row* r = Find(name); r && !mbRefreshing) Apply(*r, bOn ? 1.0f : 0.0f);
            });
        if (row.run)
            row.run->AddClickListener([this, name] {
                // Running an action hands the source its own current value, or 0 without a value
                // callback; the edit call itself is the trigger.
                if (Row* r = Find(name)) Apply(*r, mSource.value ? mSource.value(name) : 0.0f);
            });
    }
}

// Returns null for an unknown name. The pointer is good only until mRows is cleared or rebuilt.
uiDebug::Row* uiDebug::Find(std::string_view name) {
    for (Row& row : mRows)
        if (row.name == name) return &row;
    return nullptr;
}

const uiDebug::Row* uiDebug::Find(std::string_view name) const {
    for (const Row& row : mRows)
        if (row.name == name) return &row;
    return nullptr;
}

// ---- editing ----

void uiDebug::Apply(Row& row, float value) {
    // The edit comes before Show and the status line because both read the value back. If the
    // source adjusts what it was given, the adjusted value is what appears.
    if (mSource.edit) mSource.edit(row.name, value);
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
    Show(row);
    if (statusText) statusText->SetText(row.name + " = " + FormatValue(mSource.value ? mSource.value(row.name) : value));
}

bool uiDebug::EditText(std::string_view name, std::string_view text) {
    Row* row = Find(name);
    if (!row) return false;
    // The source turns the text into a number; without a parse callback the edit is applied as 0.
    // False is returned just for an unknown name, not for odd text.
    Apply(*row, mSource.parse ? mSource.parse(text) : 0.0f);
    return true;
}

void uiDebug::Show(Row& row) {
    const float v = mSource.value ? mSource.value(row.name) : 0.0f;
    // While this flag is set the field, slider and toggle listeners drop their events; otherwise
    // writing the text or the range here could lead back into Apply.
    mbRefreshing = true;
    if (row.field) row.field->SetText(FormatValue(v));
    if (row.slider) {
        // The range grows only when the value falls outside it: typing 10 on a 0..6 slider makes
        // it 0..20, and typing -2 makes it -4..4. Values inside leave the range alone, so the
        // handle does not jump while dragging.
        if (v > row.slider->MaxValue() || v < row.slider->MinValue()) {
            const float span = std::max(1.0f, 2.0f * std::fabs(v));
            row.slider->SetRange(v < 0.0f ? -span : 0.0f, span);
        }
        row.slider->SetValue(v, false);
    }
    if (row.toggle) row.toggle->SetIsOn(v != 0.0f, false);
    mbRefreshing = false;
}

void uiDebug::RefreshValues() {
    for (Row& row : mRows) Show(row);
}

void uiDebug::Save() {
    // A source without a save callback counts as a failed save, with the matching sound and
    // message.
    const bool bSaved = mSource.save && mSource.save();
    ScreenCommand::PlaySound(bSaved ? SoundBank::SoundFX::UI_FORWARD : SoundBank::SoundFX::UI_BACK);
    if (statusText) statusText->SetText(bSaved ? "saved tuning.json" : "tuning.json could not be saved");
}

void uiDebug::Load() {
    if (mSource.load) mSource.load();
    // Loading changes values behind the rows, so each is read again; the list of names is not
    // rebuilt here.
    RefreshValues();
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_FORWARD);
    if (statusText) statusText->SetText("loaded tuning.json");
}

std::string uiDebug::ShownText(std::string_view name) const {
    // Gives the text now in the row's field, not the source's value; an unknown name or a row
    // without a field gives an empty string.
    const Row* row = Find(name);
    return row && row->field ? row->field->Text() : std::string();
}

std::string uiDebug::FormatValue(float value) {
    char buffer[32];
    // %g keeps six significant digits and drops trailing zeros: 0.5 prints as 0.5, and 1234567 as
    // 1.23457e+06. The result fits easily in 32 characters.
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

} // namespace Frostrun

// One line of text entry. A click selects it (EventSystem selection); then
// typed text (EventSystem::TextInput) goes in at the caret and editing keys
// (EventSystem::KeyDown) move the caret, delete, or submit. Shows its text in
// the "textComponent" child's UiText, a placeholder while empty, and a blinking
// caret it makes itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiSelectable.h"

namespace Engine {

class UiImage;
class UiText;

class UiInputField : public UiSelectable {
public:
    using TextListener = std::function<void(const std::string& text)>;

    UiInputField();
    void ReadFields(const Json& fields) override;
    void Awake() override;
    void LateUpdate() override;

    UiEvent HandledUiEvents() const override { return UiSelectable::HandledUiEvents() | UiEvent::Click | UiEvent::Select; }
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(UiKey key) override;

    // ---- content ----
    const std::string& Text() const { return mText; }
    // Replaces the text (cut to the character limit); the caret goes to the end.
    void SetText(std::string_view text);
    std::size_t CaretIndex() const { return mCaret; } // bytes, on a character boundary
    void SetCaretIndex(std::size_t index);
    int CharacterLimit() const { return mCharacterLimit; }
    void SetCharacterLimit(int limit) { mCharacterLimit = limit; }
    bool IsFocused() const { return mbFocused; }

    void SetTextComponent(UiText* text) { mTextComponent = text; Refresh(); }
    void SetPlaceholder(UiText* placeholder) { mPlaceholder = placeholder; Refresh(); }
    void AddValueListener(TextListener listener) { mValueListeners.push_back(std::move(listener)); }
    // Enter, and losing the selection, end the edit.
    void AddEndEditListener(TextListener listener) { mEndEditListeners.push_back(std::move(listener)); }

private:
    void Insert(std::string_view utf8);
    void Changed();
    void Refresh();

    std::string mText;
    std::string mTextPath = "Text", mPlaceholderPath = "Placeholder"; // children, from the template
    std::vector<TextListener> mValueListeners, mEndEditListeners;
    UiText* mTextComponent = nullptr; // below this object; null means the text is not shown
    UiText* mPlaceholder = nullptr;   // below this object; null means none
    UiImage* mCaretImage = nullptr;   // made in Awake under the text object; null without one
    std::size_t mCaret = 0;           // bytes
    int mCharacterLimit = 0;          // characters; 0 means no limit
    float mBlinkClock = 0;            // seconds since the caret last moved
    bool mbFocused = false;
};

} // namespace Engine

/*
 * Edits a UTF-8 string at a byte caret and mirrors it into a text component. Typing, erasing and
 * SetText change mText and the caret first, then go through Changed, which restarts the blink,
 * refreshes the display and tells the value listeners. Selection opens the field to typing and
 * keys; deselection closes it and reports the end of the edit. LateUpdate blinks and places the
 * caret, after the frame's edits. The caret must stay on a character boundary, as inserting and
 * erasing cut the string there.
 */
#include "engine/ui/UiInputField.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {
constexpr float BLINK_PERIOD = 1.0f; // seconds: half shown, half hidden
constexpr float CARET_WIDTH = 3.0f;  // canvas units
} // namespace

UiInputField::UiInputField() { SetTicks(Tick::LateUpdate); }

void UiInputField::ReadFields(const Json& fields) {
    UiSelectable::ReadFields(fields);
    mText = JsonReader::GetString(fields, "text", mText);
    mCaret = mText.size();
    mCharacterLimit = JsonReader::GetInt(fields, "characterLimit", mCharacterLimit);
    mTextPath = JsonReader::GetString(fields, "textComponent", mTextPath);
    mPlaceholderPath = JsonReader::GetString(fields, "placeholder", mPlaceholderPath);
}

// Components already set through the setters win over the child paths. The caret is made a child
// of the text object, anchored at its top left, so positions in the text can be used as they are;
// it ignores the pointer so that it does not take clicks.
void UiInputField::Awake() {
    UiSelectable::Awake();
    if (!mTextComponent)
        if (GameObject* o = gameObject()->FindChild(mTextPath)) mTextComponent = o->GetComponent<UiText>();
    if (!mPlaceholder)
        if (GameObject* o = gameObject()->FindChild(mPlaceholderPath)) mPlaceholder = o->GetComponent<UiText>();
    if (mTextComponent && !mCaretImage) {
        GameObject* caret = gameObject()->GetScene().CreateGameObject("Caret", mTextComponent->gameObject());
        auto* rt = caret->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        mCaretImage = caret->AddComponent<UiImage>();
        mCaretImage->SetRaycastTarget(false);
        mCaretImage->SetColor(mTextComponent->GetColor());
        mCaretImage->SetEnabled(false);
    }
    Refresh();
}

void UiInputField::SetText(std::string_view text) {
    std::string cut;
    std::size_t count = 0;
    // Copies whole characters until the limit, counting code points, not bytes: with a limit of 3,
    // "héllo" becomes "hél", which is 4 bytes.
    for (std::size_t i = 0; i < text.size() && (mCharacterLimit <= 0 || count < static_cast<std::size_t>(mCharacterLimit)); ++count) {
        std::size_t start = i;
        Utf8::Next(text, i);
        cut.append(text.substr(start, i - start));
    }
    // Setting the same text again leaves the caret alone and calls no listener.
    if (cut == mText) return;
    mText = std::move(cut);
    mCaret = mText.size();
    Changed();
}

// Stepping forward and then back snaps an index inside a character to its start: in "héllo", index
// 2 goes to 3, then 1. An index past the end becomes the end.
void UiInputField::SetCaretIndex(std::size_t index) {
    if (index >= mText.size()) mCaret = mText.size();
    else mCaret = Utf8::PreviousBoundary(mText, Utf8::NextBoundary(mText, index));
    mBlinkClock = 0;
    Refresh();
}

void UiInputField::OnSelect() {
    // An unusable field never becomes focused, so its later deselection reports no end of edit.
    if (!IsUsable()) return;
    mbFocused = true;
    mCaret = mText.size();
    mBlinkClock = 0;
    Refresh();
}

void UiInputField::OnDeselect() {
    if (!mbFocused) return;
    // Cleared before the listeners run, so they see the field as no longer focused.
    mbFocused = false;
    Refresh();
    for (std::size_t i = 0; i < mEndEditListeners.size(); ++i) mEndEditListeners[i](mText);
}

void UiInputField::OnTextInput(std::string_view utf8) {
    if (mbFocused && IsUsable()) Insert(utf8);
}

void UiInputField::Insert(std::string_view utf8) {
    std::size_t count = Utf8::CountCodePoints(mText);
    std::string accepted;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        char32_t cp = Utf8::Next(utf8, i);
        // One line: control characters (a pasted newline) do not go in.
        if (cp < 0x20 || cp == 0x7F) continue;
        // Too long a paste is cut, not refused: with a limit of 5 and 3 characters present, "abcd"
        // adds "ab".
        if (mCharacterLimit > 0 && count >= static_cast<std::size_t>(mCharacterLimit)) break;
        // The replacement character is encoded afresh instead of copying the source bytes, which
        // may not be valid UTF-8.
        if (cp == Utf8::REPLACEMENT) Utf8::Append(accepted, cp);
        else accepted.append(utf8.substr(start, i - start));
        ++count;
    }
    if (accepted.empty()) return;
    mText.insert(mCaret, accepted);
    mCaret += accepted.size();
    Changed();
}

void UiInputField::OnKey(UiKey key) {
    if (!mbFocused || !IsUsable()) return;
    mBlinkClock = 0;
    switch (key) {
    case UiKey::Backspace:
        if (mCaret > 0) {
            // Removes the whole character before the caret, however many bytes it takes.
            std::size_t from = Utf8::PreviousBoundary(mText, mCaret);
            mText.erase(from, mCaret - from);
            mCaret = from;
            Changed();
        }
        break;
    case UiKey::Delete:
        if (mCaret < mText.size()) {
            mText.erase(mCaret, Utf8::NextBoundary(mText, mCaret) - mCaret);
            Changed();
        }
        break;
    case UiKey::Left: mCaret = Utf8::PreviousBoundary(mText, mCaret); break;
    case UiKey::Right: mCaret = Utf8::NextBoundary(mText, mCaret); break;
    case UiKey::Home: mCaret = 0; break;
    case UiKey::End: mCaret = mText.size(); break;
    // Enter leaves the field focused, so losing the selection later reports the end of the edit
    // again.
    case UiKey::Enter:
        for (std::size_t i = 0; i < mEndEditListeners.size(); ++i) mEndEditListeners[i](mText);
        break;
    }
    Refresh();
}

void UiInputField::Changed() {
    mBlinkClock = 0;
    Refresh();
    // Listeners get mText by reference: if one calls SetText, those after it receive the new text.
    for (std::size_t i = 0; i < mValueListeners.size(); ++i) mValueListeners[i](mText);
}

void UiInputField::Refresh() {
    if (mTextComponent) mTextComponent->SetText(mText);
    if (mPlaceholder) mPlaceholder->SetEnabled(mText.empty() && !mbFocused);
}

void UiInputField::LateUpdate() {
    if (!mCaretImage) return;
    mBlinkClock += Time::UnscaledDeltaTime();
    // The clock restarts on edits and caret moves, so the caret is solid for the half second after
    // each.
    const bool bShow = mbFocused && std::fmod(mBlinkClock, BLINK_PERIOD) < BLINK_PERIOD * 0.5f;
    mCaretImage->SetEnabled(bShow);
    if (!bShow || !mTextComponent) return;
    // Lay the text out now so the caret sits on this frame's text, not last frame's.
    UiNodeFrame frame;
    if (!RectTransform::ResolveFrame(*mTextComponent->gameObject(), frame)) return;
    mTextComponent->EnsureLayout(frame);
    if (auto* rt = mCaretImage->GetComponent<RectTransform>()) {
        Vec2 at = mTextComponent->CaretPosition(mCaret);
        // Centres the caret on the gap between characters, 1.5 units to either side.
        rt->SetAnchoredPosition({at.x - CARET_WIDTH * 0.5f, at.y});
        rt->SetSizeDelta({CARET_WIDTH, mTextComponent->LineHeight()});
    }
}

} // namespace Engine

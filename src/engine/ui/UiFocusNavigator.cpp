/*
 * Tracks which widget has the focus for directional input, draws its ring and acts on it. A layout
 * pass runs BeginScan, AddCandidate for the widgets and then EndScan, which finds the focus again
 * or picks a new one. mFocus is an index into the current candidate list, while mFocusScene and
 * mFocusId carry the focus from one pass to the next. Lookups consider the topmost screen alone
 * and resolve widgets afresh through their scene. Move, Submit and SetFocused work on the list
 * from the last completed scan.
 */
#include "engine/ui/UiFocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiToggle.h"

namespace Engine {

namespace {

constexpr int RESERVED_CANDIDATES = 256;
constexpr float SLIDER_STEPS = 10.0f;      // a press moves a slider a tenth of its range
constexpr float PERPENDICULAR_WEIGHT = 5.0f; // a gap sideways costs much more than distance: rows and columns win

Vec2 Centre(const UiRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// Distance between two spans on one axis; 0 when they overlap.
float SpanGap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

} // namespace

UiFocusNavigator::UiFocusNavigator() {
    mCandidates.reserve(RESERVED_CANDIDATES);
    mHistory.reserve(MAX_HISTORY);
}

// ---- the layout pass ----

void UiFocusNavigator::BeginScan() {
    mCandidates.clear();
    mTopScreen = -1;
    // The old index means nothing in the new list. The scene and id are kept, so EndScan can find
    // the same widget again; until then FocusedSelectable gives null.
    mFocus = -1;
}

// The highest screen seen so far becomes the top one, so a later candidate can rule out earlier
// ones. That is why choosing waits for EndScan.
void UiFocusNavigator::AddCandidate(UiSelectable& selectable, const UiRect& pixelRect, int screen, int clip) {
    GameObject* object = selectable.gameObject();
    mCandidates.push_back({.scene = &object->GetScene(), .id = object->Id(), .rect = pixelRect, .screen = screen, .clip = clip});
    mTopScreen = std::max(mTopScreen, screen);
}

// If the focused widget is still usable on the top screen, its new index is simply stored.
// Otherwise it is unlit, and the focus goes to the latest remembered widget that is available,
// then to the default.
void UiFocusNavigator::EndScan() {
    GameObject* focused = mFocusScene ? mFocusScene->Resolve(mFocusId) : nullptr;
    int index = FindTop(focused);
    if (index < 0) {
        if (focused) {
            if (auto* s = focused->GetComponent<UiSelectable>()) {
                s->SetFocused(false);
                // A screen came over it: remembered, for when that screen goes again.
                if (s->IsUsable() && s->IsNavigable()) {
                    // The history is bounded: at MAX_HISTORY the oldest entry makes way for the
                    // new one.
                    if (mHistory.size() == MAX_HISTORY) mHistory.erase(mHistory.begin());
                    mHistory.push_back({mFocusScene, mFocusId});
                }
            }
        }
        mFocusScene = nullptr;
        mFocusId = {};
        index = -1;
        mbOnFallback = false;
        // Back on a screen we came from: its widget that had the focus has it again.
        for (std::size_t k = mHistory.size(); k-- > 0 && index < 0;) {
            // Searches from the newest entry back. With three entries and a match on the middle
            // one (k = 1), the resize leaves just the oldest.
            index = FindTop(mHistory[k].scene ? mHistory[k].scene->Resolve(mHistory[k].id) : nullptr);
            if (index >= 0) mHistory.resize(k); // it and whatever was covered after it
        }
        if (index < 0) {
            index = DefaultIndex();
            const UiSelectable* chosen = index >= 0 ? Resolve(mCandidates[static_cast<std::size_t>(index)]) : nullptr;
            // Set when an ordinary widget stands in for a default one; later scans then keep
            // looking for the default.
            mbOnFallback = chosen && !chosen->IsDefaultFocus();
        }
        Focus(index);
    } else if (mbOnFallback) {
        // The default was not usable yet when the screen came (a button that waits for
        // its count-up): until the player moves the focus it goes there once it is.
        const int preferred = DefaultIndex();
        const UiSelectable* s = preferred >= 0 ? Resolve(mCandidates[static_cast<std::size_t>(preferred)]) : nullptr;
        // DefaultIndex falls back to the first usable widget, so the result must be checked to be
        // a real default before the focus jumps to it.
        if (s && s->IsDefaultFocus() && preferred != index) {
            Focus(preferred);
            index = preferred;
            mbOnFallback = false;
        }
    }
    mFocus = index;
}

// Draws nothing while the focus is hidden or does not resolve. The quads take the widget's own
// clip, so the ring is cut off where the widget is.
void UiFocusNavigator::FillRing(UiDrawList& list) const {
    UiRect r;
    if (!mbVisible || !FocusRect(r)) return;
    const int clip = mCandidates[static_cast<std::size_t>(mFocus)].clip;
    const Vec2 screen = Canvas::ScreenSize();
    // The width follows the shorter screen side: 1080 pixels give 6, unless MIN_RING_WIDTH is
    // larger.
    const float width = std::max(MIN_RING_WIDTH, std::round(std::min(screen.x, screen.y) / 180.0f));
    auto frame = [&](float gap, float w, Color color) {
        const UiRect o{r.x - gap - w, r.y - gap - w, r.w + 2 * (gap + w), r.h + 2 * (gap + w)};
        UiQuad q;
        q.color = color;
        q.clip = clip;
        q.rect = {o.x, o.y, o.w, w};
        list.Add(q);
        q.rect = {o.x, o.y + o.h - w, o.w, w};
        list.Add(q);
        // The side bars are shortened by w at both ends so the corners are not covered twice,
        // which would show with a translucent colour.
        q.rect = {o.x, o.y + w, w, o.h - 2 * w};
        list.Add(q);
        q.rect = {o.x + o.w - w, o.y + w, w, o.h - 2 * w};
        list.Add(q);
    };
    // The shadow is added before the ring and reaches one pixel further both inwards and outwards,
    // giving it an outline.
    frame(RING_GAP - 1.0f, width + 2.0f, RING_SHADOW);
    frame(RING_GAP, width, RING_COLOR);
}

// ---- lookups ----

UiSelectable* UiFocusNavigator::Resolve(const Candidate& c) const {
    // A widget may have been destroyed, disabled or made unnavigable since the scan, so this is
    // checked on each lookup and not stored in the candidate.
    GameObject* object = c.scene ? c.scene->Resolve(c.id) : nullptr;
    if (!object || object->IsDestroyed()) return nullptr;
    auto* s = object->GetComponent<UiSelectable>();
    return (s && s->IsUsable() && s->IsNavigable()) ? s : nullptr;
}

UiSelectable* UiFocusNavigator::FocusedSelectable() const {
    if (mFocus < 0 || mFocus >= static_cast<int>(mCandidates.size())) return nullptr;
    return Resolve(mCandidates[static_cast<std::size_t>(mFocus)]);
}

GameObject* UiFocusNavigator::Focused() const {
    UiSelectable* s = FocusedSelectable();
    return s ? s->gameObject() : nullptr;
}

// Gives -1 for null, for an object that is not on the top screen, and for one that is there but
// cannot take the focus now.
int UiFocusNavigator::FindTop(GameObject* object) const {
    if (!object) return -1;
    for (std::size_t i = 0; i < mCandidates.size(); ++i) {
        const Candidate& c = mCandidates[i];
        if (c.screen == mTopScreen && c.scene == &object->GetScene() && c.id == object->Id())
            return Resolve(c) ? static_cast<int>(i) : -1;
    }
    return -1;
}

// The first usable default widget wins; without one, the first usable widget in the order added,
// or -1.
int UiFocusNavigator::DefaultIndex() const {
    int first = -1;
    for (std::size_t i = 0; i < mCandidates.size(); ++i) {
        const Candidate& c = mCandidates[i];
        if (c.screen != mTopScreen) continue;
        UiSelectable* s = Resolve(c);
        if (!s) continue;
        if (s->IsDefaultFocus()) return static_cast<int>(i);
        if (first < 0) first = static_cast<int>(i);
    }
    return first;
}

// The rectangle is the one recorded by the last scan, and out is left alone on false.
bool UiFocusNavigator::FocusRect(UiRect& out) const {
    if (!FocusedSelectable()) return false;
    out = mCandidates[static_cast<std::size_t>(mFocus)].rect;
    return true;
}

// from must be a valid index. Next and Previous follow the order of the list and wrap around; the
// four directions use the rectangles and do not wrap. Gives -1 when there is nowhere to go.
int UiFocusNavigator::FindInDirection(int from, UiMove move) const {
    const int count = static_cast<int>(mCandidates.size());
    if (move == UiMove::Next || move == UiMove::Previous) {
        // Stepping by count - 1 modulo count goes back by one without a negative remainder: from 0
        // of 5 the next index is 4, then 3.
        const int step = move == UiMove::Next ? 1 : count - 1;
        for (int k = 1, i = (from + step) % count; k < count; ++k, i = (i + step) % count)
            if (mCandidates[static_cast<std::size_t>(i)].screen == mTopScreen && Resolve(mCandidates[static_cast<std::size_t>(i)]))
                return i;
        return -1;
    }
    const UiRect& f = mCandidates[static_cast<std::size_t>(from)].rect;
    const Vec2 fc = Centre(f);
    const bool bHorizontal = move == UiMove::Left || move == UiMove::Right;
    // Flips left and up, so that larger values mean further along the move in all four directions.
    const float sign = (move == UiMove::Right || move == UiMove::Down) ? 1.0f : -1.0f;
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        const Candidate& c = mCandidates[static_cast<std::size_t>(i)];
        if (i == from || c.screen != mTopScreen || !Resolve(c)) continue;
        const Vec2 cc = Centre(c.rect);
        const float along = sign * (bHorizontal ? cc.x - fc.x : cc.y - fc.y);
        // Only what lies past the focus's leading edge: nothing is "left" of a wide
        // button that starts further left.
        const float edge = bHorizontal ? (sign > 0 ? f.x + f.w : f.x) : (sign > 0 ? f.y + f.h : f.y);
        if (sign * ((bHorizontal ? cc.x : cc.y) - edge) <= 0.0f) continue;
        // Sideways: 0 while the two overlap across the move, so a row or column wins.
        const float sideways = bHorizontal ? SpanGap(f.y, f.y + f.h, c.rect.y, c.rect.y + c.rect.h)
                                           : SpanGap(f.x, f.x + f.w, c.rect.x, c.rect.x + c.rect.w);
        const float offset = bHorizontal ? std::fabs(cc.y - fc.y) : std::fabs(cc.x - fc.x);
        // Moving right, a widget 300 away in the same row scores 300. One 100 away but 50 below
        // the row, its centre 90 off, scores 100 + 250 + 22.5 = 372.5 and loses. On a tie the
        // earlier candidate stays.
        const float score = along + PERPENDICULAR_WEIGHT * sideways + 0.25f * offset;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

void UiFocusNavigator::Focus(int index) {
    UiSelectable* old = FocusedSelectable();
    // During EndScan mFocus is -1, so the index yields no old widget; the stored scene and id
    // still do, and without them the old one would stay lit.
    GameObject* oldObject = mFocusScene ? mFocusScene->Resolve(mFocusId) : nullptr;
    if (oldObject)
        if (auto* s = oldObject->GetComponent<UiSelectable>()) s->SetFocused(false);
    if (old) old->SetFocused(false);
    mFocus = index;
    UiSelectable* now = FocusedSelectable();
    mFocusScene = now ? &now->gameObject()->GetScene() : nullptr;
    mFocusId = now ? now->gameObject()->Id() : GameObjectId{};
    // The focus can be held while hidden; the widget is lit only if the ring is showing.
    if (now) now->SetFocused(mbVisible);
}

// ---- input ----

bool UiFocusNavigator::Move(UiMove move) {
    UiSelectable* current = FocusedSelectable();
    if (!current) {
        Focus(DefaultIndex());
        current = FocusedSelectable();
    }
    if (!current) return false;
    // With the focus hidden, the first press just reveals it and moves nothing.
    if (!mbVisible) {
        SetFocusVisible(true);
        return true;
    }
    // Left and right change a slider's value instead of leaving it; the other moves navigate as
    // usual.
    if (auto* slider = dynamic_cast<UiSlider*>(current); slider && (move == UiMove::Left || move == UiMove::Right)) {
        const float range = slider->MaxValue() - slider->MinValue();
        float step = range / SLIDER_STEPS;
        // A whole-number slider needs a step of at least 1: for a range of 3, 0.3 rounds to 0 and
        // would not move it.
        if (slider->WholeNumbers()) step = std::max(1.0f, std::round(step));
        const float before = slider->Value();
        slider->SetValue(before + (move == UiMove::Right ? step : -step));
        return slider->Value() != before;
    }
    const int next = FindInDirection(mFocus, move);
    if (next < 0) return false;
    Focus(next);
    // The player has chosen, so later scans must not pull the focus to the default.
    mbOnFallback = false;
    return true;
}

// Shows the focus and acts on the widget in the same press, unlike Move. A button reports whether
// its click ran; a selectable of a kind not handled here gives false.
bool UiFocusNavigator::Submit() {
    UiSelectable* current = FocusedSelectable();
    if (!current) {
        Focus(DefaultIndex());
        current = FocusedSelectable();
    }
    if (!current) return false;
    SetFocusVisible(true);
    if (auto* button = dynamic_cast<UiButton*>(current)) return button->Click();
    if (auto* toggle = dynamic_cast<UiToggle*>(current)) {
        toggle->SetIsOn(!toggle->IsOn());
        return true;
    }
    if (dynamic_cast<UiInputField*>(current)) {
        if (UiSystem* ui = UiSystem::Current()) ui->Events().SetSelected(current->gameObject());
        return true;
    }
    return false;
}

// The focus itself stays where it is, so the next Move reveals the same widget.
void UiFocusNavigator::HideFocus() { SetFocusVisible(false); }

void UiFocusNavigator::SetFocusVisible(bool bVisible) {
    mbVisible = bVisible;
    if (UiSelectable* s = FocusedSelectable()) s->SetFocused(bVisible);
}

// Null drops the focus and the history too, so the next scan goes to the default and not to a
// remembered widget. Other objects must be usable candidates on the top screen of the last scan;
// if not, the focus stays unchanged and the result is false.
bool UiFocusNavigator::SetFocused(GameObject* object) {
    if (!object) {
        mHistory.clear();
        Focus(-1);
        return true;
    }
    const int index = FindTop(object);
    if (index < 0) return false;
    Focus(index);
    mbOnFallback = false;
    return true;
}

} // namespace Engine

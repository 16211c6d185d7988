/*
 * Moves one strip of pictures so that the selected one sits in the middle of the frame.
 * SetTotalSquares builds the row, Layout sizes it, and SetSelectedSquare sets scrollCenterX, the
 * target Update eases towards while no drag is active. Pointer events move the strip directly;
 * EndDrag then either changes the selection or leaves the old target to pull the strip back.
 */
#include "ui/scrollingListOfSquares.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "toolbox/GameUtils.h"
#include "ui/SceneReference.h"

namespace Frostrun {

namespace {
bool TemplateExists(const std::string& path) {
    if (!Engine::Resources::IsSafePath(path)) return false;
    std::error_code error;
    // With an error_code a failed lookup returns false instead of throwing, so the caller simply
    // falls back to the default picture.
    return std::filesystem::is_regular_file(Engine::Resources::Root() + "/resources/" + path + ".json", error);
}
Engine::Vec2 LaidOutSize(const Engine::RectTransform& rect) {
    Engine::UiNodeFrame frame;
    if (Engine::RectTransform::ResolveFrame(*rect.gameObject(), frame)) return {frame.rect.w, frame.rect.h};
    return rect.SizeDelta();
}
} // namespace

scrollingListOfSquares::scrollingListOfSquares() { SetTicks(Engine::Tick::Update); }

void scrollingListOfSquares::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    StretchToScreen = JsonReader::GetBool(fields, "StretchToScreen", StretchToScreen);
    UseParentTargetRect = JsonReader::GetBool(fields, "UseParentTargetRect", UseParentTargetRect);
    mTargetPath = JsonReader::GetString(fields, "TargetRectTransform", mTargetPath);
    DragMaxInches = JsonReader::GetFloat(fields, "DragMaxInches", DragMaxInches);
    AssetLoadPrefix = JsonReader::GetString(fields, "AssetLoadPrefix", AssetLoadPrefix);
    StartingIndex = JsonReader::GetInt(fields, "StartingIndex", StartingIndex);
}

void scrollingListOfSquares::Awake() {
    // The parent's rect replaces a target set beforehand, while the path lookup runs only if none
    // was set. If no target is found, FrameSize uses the strip's own rect.
    if (UseParentTargetRect) {
        if (Engine::GameObject* parent = gameObject()->Parent()) TargetRectTransform = parent->GetComponent<Engine::RectTransform>();
    } else if (!TargetRectTransform) {
        TargetRectTransform = SceneReference::Find<Engine::RectTransform>(*this, mTargetPath);
    }
}

// ---- pictures ----

void scrollingListOfSquares::SetTotalSquares(int n) {
    Engine::Scene& scene = gameObject()->GetScene();
    for (Engine::GameObjectId id : mSquares)
        if (Engine::GameObject* square = scene.Resolve(id)) {
            square->SetActive(false);
            scene.Destroy(square);
        }
    mSquares.clear();
    _totalSquares = std::max(n, 0);
    for (int j = 0; j < _totalSquares; ++j) {
        // With StartingIndex 1, pictures 0, 1 and 2 load the templates numbered 1, 2 and 3.
        std::string path = AssetLoadPrefix + std::to_string(j + StartingIndex);
        if (AssetLoadPrefix.empty() || !TemplateExists(path)) path = DEFAULT_PICTURE;
        if (Engine::GameObject* square = Engine::Resources::Instantiate(scene, path, gameObject()))
            mSquares.push_back(square->Id());
    }
    mLaidOutFrame = {-1, -1};
    Layout();
    // Forgetting the old selection keeps SetSelectedSquare(0) from being dropped as a repeat, so
    // listeners hear of the new row even if picture 0 was selected before. With no pictures the
    // selection stays -1 and nothing is raised.
    _currentlySelected = -1;
    SetSelectedSquare(0);
}

void scrollingListOfSquares::SetSelectedSquare(int index) {
    if (_totalSquares <= 0) return;
    index = std::clamp(index, 0, _totalSquares - 1);
    if (index == _currentlySelected) return;
    _currentlySelected = index;
    // Half the spare width, less the pictures to the left. For a frame 800 wide and pictures of
    // 600, index 0 gives 100 and index 2 gives 100 - 1200 = -1100. Layout uses the same formula,
    // so change both together.
    scrollCenterX = -(squareUnitPixels - FrameSize().x) / 2 - static_cast<float>(index) * squareUnitPixels;
    onSelectionChange.Invoke();
}

// ---- layout ----

Engine::Vec2 scrollingListOfSquares::FrameSize() const {
    if (TargetRectTransform) return LaidOutSize(*TargetRectTransform);
    if (auto* own = GetComponent<Engine::RectTransform>()) return LaidOutSize(*own);
    return {};
}

void scrollingListOfSquares::Layout() {
    auto* strip = GetComponent<Engine::RectTransform>();
    if (!strip) return;
    const Engine::Vec2 frame = FrameSize();
    mLaidOutFrame = frame;
    // A square picture as high as the frame (below the strip's own vertical offset).
    squareUnitPixels = StretchToScreen ? frame.y - strip->AnchoredPosition().y : LaidOutSize(*strip).y;
    // A vertical offset larger than the frame's height would otherwise give the pictures a
    // negative size.
    squareUnitPixels = std::max(squareUnitPixels, 0.0f);
    // The centring formula and the picture offsets both take x as a left edge, which these anchors
    // and this pivot provide.
    strip->SetAnchors({0, 0}, {0, 0});
    strip->SetPivot({0, 0});
    strip->SetSizeDelta({squareUnitPixels * static_cast<float>(_totalSquares), squareUnitPixels});
    Engine::Scene& scene = gameObject()->GetScene();
    for (std::size_t j = 0; j < mSquares.size(); ++j) {
        Engine::GameObject* square = scene.Resolve(mSquares[j]);
        auto* rect = square ? square->GetComponent<Engine::RectTransform>() : nullptr;
        if (!rect) continue;
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({squareUnitPixels * static_cast<float>(j), 0});
        rect->SetSizeDelta({squareUnitPixels, squareUnitPixels});
    }
    // A new size moves the selected picture's centre, so the target is worked out again, without a
    // callback because the selection is the same.
    if (_currentlySelected >= 0)
        scrollCenterX = -(squareUnitPixels - frame.x) / 2 - static_cast<float>(_currentlySelected) * squareUnitPixels;
}

float scrollingListOfSquares::PositionX() const {
    auto* strip = GetComponent<Engine::RectTransform>();
    return strip ? strip->AnchoredPosition().x : 0.0f;
}

void scrollingListOfSquares::SetPositionX(float x) {
    if (auto* strip = GetComponent<Engine::RectTransform>()) {
        Engine::Vec2 position = strip->AnchoredPosition();
        position.x = x;
        strip->SetAnchoredPosition(position);
    }
}

void scrollingListOfSquares::Update() {
    // A window turned or resized: the pictures follow the new frame.
    if (FrameSize() != mLaidOutFrame) Layout();
    // The pointer owns the strip during a drag; easing here would pull against it.
    if (draggingActive) return;
    const float x = PositionX();
    // Covers a tenth of what is left each frame: from 0 towards -600 the strip goes to -60, then
    // -114.
    SetPositionX(x + (scrollCenterX - x) * FOLLOW_FRACTION);
}

// ---- dragging ----

Engine::UiEvent scrollingListOfSquares::HandledUiEvents() const {
    using Engine::UiEvent;
    return UiEvent::Down | UiEvent::Up | UiEvent::BeginDrag | UiEvent::Drag | UiEvent::EndDrag;
}

void scrollingListOfSquares::OnPointerDown(const Engine::UiPointerEvent& event) {
    // The press itself stops the easing, before any movement. Both positions start here, so the
    // first OnDrag measures from the press.
    draggingActive = true;
    dragStartMousePos = event.position;
    lastMousePos = event.position;
}

void scrollingListOfSquares::OnDrag(const Engine::UiPointerEvent& event) {
    if (!draggingActive) return;
    Engine::UiNodeFrame frame;
    // Pointer movement is in window pixels and the strip in canvas units: at a scale of 2, 30
    // pixels move it 15 units. An unresolved frame or a scale of zero or less counts as 1, which
    // avoids dividing by zero.
    const float pixelsPerUnit = Engine::RectTransform::ResolveFrame(*gameObject(), frame) && frame.mapScale.x > 0
                                    ? frame.mapScale.x
                                    : 1.0f;
    SetPositionX(PositionX() + (event.position.x - lastMousePos.x) / pixelsPerUnit);
    lastMousePos = event.position;
}

void scrollingListOfSquares::OnPointerUp(const Engine::UiPointerEvent& event) { EndDrag(event.position); }

void scrollingListOfSquares::OnEndDrag(const Engine::UiPointerEvent& event) { EndDrag(event.position); }

void scrollingListOfSquares::EndDrag(Engine::Vec2 pointer) {
    // Pointer up and end of drag both lead here. The first clears the flag, so the second cannot
    // move the selection another picture.
    if (!draggingActive) return;
    draggingActive = false;
    // Measured from the press, not the last event. With a limit of 80 pixels, 81 changes the
    // picture and 80 does not. At either end SetSelectedSquare clamps to the same picture, and
    // Update eases the strip back.
    const float moved = pointer.x - dragStartMousePos.x;
    const float limit = GameUtils::InchesToPixels(DragMaxInches);
    // A drag to the right brings the picture on the left into view.
    if (moved > limit) SetSelectedSquare(_currentlySelected - 1);
    else if (moved < -limit) SetSelectedSquare(_currentlySelected + 1);
}

} // namespace Frostrun

// The level select's strip of world pictures: square pictures side by side,
// the selected one centred in the frame. A drag follows the pointer; released
// after more than DragMaxInches it moves one picture on, otherwise it springs
// back. Setting SelectedSquare (or a swipe) raises onSelectionChange.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/ui/UiEventHandler.h"
#include "toolbox/CallBack.h"

namespace Engine { class RectTransform; }

namespace Frostrun {

class scrollingListOfSquares : public Engine::Component, public Engine::UiEventHandler {
public:
    static constexpr const char* DEFAULT_PICTURE = "_ui/worlds/Default";
    static constexpr float FOLLOW_FRACTION = 0.1f; // of the way to the target, per frame

    // Fields: "StretchToScreen", "UseParentTargetRect", "TargetRectTransform" (a path),
    // "DragMaxInches", "AssetLoadPrefix", "StartingIndex".
    scrollingListOfSquares();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Update() override;

    Engine::UiEvent HandledUiEvents() const override;
    void OnPointerDown(const Engine::UiPointerEvent& event) override;
    void OnPointerUp(const Engine::UiPointerEvent& event) override;
    void OnDrag(const Engine::UiPointerEvent& event) override;
    void OnEndDrag(const Engine::UiPointerEvent& event) override;

    // ---- pictures ----
    int TotalSquares() const { return _totalSquares; }
    // Replaces the pictures with n new ones ("<AssetLoadPrefix><j + StartingIndex>", or the
    // default picture when there is no such template) and moves to picture 0.
    void SetTotalSquares(int n);
    int SelectedSquare() const { return _currentlySelected; }
    // Clamped to the pictures; the same picture again changes nothing.
    void SetSelectedSquare(int index);

    // ---- layout, in the frame's canvas units ----
    float SquareUnits() const { return squareUnitPixels; }
    float ScrollCenterX() const { return scrollCenterX; }
    float PositionX() const;

    Tinmoth::Toolbox::CallBack onSelectionChange;

    bool StretchToScreen = true;
    bool UseParentTargetRect = true;
    Engine::RectTransform* TargetRectTransform = nullptr; // null: the parent's frame
    float DragMaxInches = 0.5f;
    std::string AssetLoadPrefix;
    int StartingIndex = 0;

private:
    Engine::Vec2 FrameSize() const;
    // Sizes the strip and the pictures for the frame as it is now.
    void Layout();
    void EndDrag(Engine::Vec2 pointer);
    void SetPositionX(float x);

    std::vector<Engine::GameObjectId> mSquares; // the pictures, left to right
    std::string mTargetPath;
    Engine::Vec2 mLaidOutFrame{-1, -1};          // the frame size the strip was sized for
    Engine::Vec2 dragStartMousePos;              // window pixels
    Engine::Vec2 lastMousePos;                   // window pixels
    int _totalSquares = 0;
    int _currentlySelected = -1;
    float squareUnitPixels = 0;                  // one picture's width, canvas units
    float scrollCenterX = 0;                     // where the strip's x goes when not dragged
    bool draggingActive = false;
};

} // namespace Frostrun

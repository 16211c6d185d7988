// A scrolling container: dragging moves its content (the "content" path, a
// child); released, the content glides on (inertia, slowing by the deceleration
// rate per second) and springs back inside the viewport (elastic), or stops at
// the edges (clamped). The viewport is this object's rect, and the UI system
// clips everything below it to that rect.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiEventHandler.h"

namespace Engine {

class RectTransform;

enum class UiScrollMovement { Unrestricted, Elastic, Clamped };

class UiScrollRect : public Component, public UiEventHandler {
public:
    UiScrollRect();
    void ReadFields(const Json& fields) override;
    void Awake() override;
    void LateUpdate() override;

    UiEvent HandledUiEvents() const override { return UiEvent::BeginDrag | UiEvent::Drag | UiEvent::EndDrag; }
    void OnBeginDrag(const UiPointerEvent& event) override;
    void OnDrag(const UiPointerEvent& event) override;
    void OnEndDrag(const UiPointerEvent& event) override;

    // Moves the content on by one frame of dt seconds (LateUpdate calls it with unscaled time).
    void Step(float dt);

    // ---- settings ----
    void SetContent(RectTransform* content) { mContent = content; }
    RectTransform* Content() const { return mContent; }
    void SetAxes(bool bHorizontal, bool bVertical) { mbHorizontal = bHorizontal; mbVertical = bVertical; }
    void SetMovement(UiScrollMovement movement) { mMovement = movement; }
    void SetInertia(bool bInertia) { mbInertia = bInertia; }
    void SetDecelerationRate(float rate) { mDecelerationRate = rate; }
    void SetElasticity(float seconds) { mElasticity = seconds; }

    // ---- state ----
    Vec2 Velocity() const { return mVelocity; } // canvas units per second
    void StopMovement() { mVelocity = {}; }
    bool IsDragging() const { return mbDragging; }
    // How far the content must move to sit inside the viewport (zero when it does), canvas units.
    Vec2 OutOfBounds() const { return BoundsOffset({}); }

private:
    Vec2 BoundsOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 position);
    float PixelsPerUnit() const;

    std::string mContentPath = "Content";
    RectTransform* mContent = nullptr; // a child; null means nothing scrolls
    Vec2 mVelocity;                    // canvas units per second
    Vec2 mPreviousPosition;            // content position at the last step
    Vec2 mDragStartContent;            // content position when the drag began
    Vec2 mDragStartPointer;            // window pixels
    UiScrollMovement mMovement = UiScrollMovement::Elastic;
    float mElasticity = 0.1f;          // seconds to spring back
    float mDecelerationRate = 0.135f;  // velocity kept after one second
    bool mbHorizontal = false;
    bool mbVertical = true;
    bool mbInertia = true;
    bool mbDragging = false;
};

} // namespace Engine

/*
 * Moves a content rectangle behind a view by drag, then by glide or spring. OnBeginDrag records
 * where pointer and content started, OnDrag places the content from those, and OnEndDrag hands it
 * over to Step, which runs every LateUpdate. BoundsOffset is shared by both phases: it says how
 * far the content must move to be back within its limits. While dragging, Step only measures speed
 * into mVelocity, which becomes the glide after release.
 */
#include "engine/ui/UiScrollRect.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {
// How far an over-pulled edge follows the pointer: less the further it goes.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result nears viewSize but never reaches it: pulling 100 past the edge of a 200 view
    // gives about 43. The sign follows the pull.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A cheap approximation of e^-x, which stays stable for long frames.
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float result = target + (change + temp) * exp;
    // No overshoot past the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = dt > 0 ? (result - target) / dt : 0;
    }
    return result;
}
} // namespace

UiScrollRect::UiScrollRect() { SetTicks(Tick::LateUpdate); }

void UiScrollRect::ReadFields(const Json& fields) {
    mContentPath = JsonReader::GetString(fields, "content", mContentPath);
    mbHorizontal = JsonReader::GetBool(fields, "horizontal", mbHorizontal);
    mbVertical = JsonReader::GetBool(fields, "vertical", mbVertical);
    mbInertia = JsonReader::GetBool(fields, "inertia", mbInertia);
    mDecelerationRate = JsonReader::GetFloat(fields, "decelerationRate", mDecelerationRate);
    mElasticity = JsonReader::GetFloat(fields, "elasticity", mElasticity);
    std::string movement = JsonReader::GetString(fields, "movementType", "Elastic");
    mMovement = movement == "Clamped" ? UiScrollMovement::Clamped
                : movement == "Unrestricted" ? UiScrollMovement::Unrestricted
                                             : UiScrollMovement::Elastic;
}

void UiScrollRect::Awake() {
    if (!mContent && !mContentPath.empty())
        if (GameObject* o = gameObject()->FindChild(mContentPath)) mContent = o->GetComponent<RectTransform>();
    // Without this, the first measured drag speed would include the content's starting position as
    // if it had moved there.
    if (mContent) mPreviousPosition = mContent->AnchoredPosition();
}

// Falls back to 1 when there is no frame or positive scale, so callers can divide by it. The
// vertical scale serves both axes.
float UiScrollRect::PixelsPerUnit() const {
    UiNodeFrame frame;
    if (!RectTransform::ResolveFrame(*gameObject(), frame)) return 1;
    return frame.mapScale.y > 0 ? frame.mapScale.y : 1;
}

// Gives the correction needed if the content were moved by delta. For a view from 0 to 100 and
// content 300 long starting at -250, the content ends at 50, so the answer is +50. A disabled axis
// gives 0.
Vec2 UiScrollRect::BoundsOffset(Vec2 delta) const {
    if (!mContent || mMovement == UiScrollMovement::Unrestricted) return {};
    const RectTransform* own = GetComponent<RectTransform>();
    UiRect view = own ? own->CanvasRect() : UiRect{};
    UiRect content = mContent->CanvasRect();
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        float contentMax = contentMin + contentSize, viewMax = viewMin + viewSize;
        // Content smaller than the view rests at the view's start.
        if (contentSize <= viewSize) return viewMin - contentMin;
        if (contentMin > viewMin) return viewMin - contentMin;
        if (contentMax < viewMax) return viewMax - contentMax;
        return 0.0f;
    };
    Vec2 offset;
    if (mbHorizontal) offset.x = axis(view.x, view.w, content.x + delta.x, content.w);
    if (mbVertical) offset.y = axis(view.y, view.h, content.y + delta.y, content.h);
    return offset;
}

// Needs mContent to be set; callers check it first. A disabled axis keeps its present position.
void UiScrollRect::SetContentPosition(Vec2 position) {
    if (!mbHorizontal) position.x = mContent->AnchoredPosition().x;
    if (!mbVertical) position.y = mContent->AnchoredPosition().y;
    mContent->SetAnchoredPosition(position);
}

void UiScrollRect::OnBeginDrag(const UiPointerEvent& event) {
    if (!mContent) return;
    mbDragging = true;
    // Grabbing content that is still gliding stops it.
    mVelocity = {};
    mDragStartPointer = event.position;
    mDragStartContent = mContent->AnchoredPosition();
}

void UiScrollRect::OnDrag(const UiPointerEvent& event) {
    if (!mContent || !mbDragging) return;
    // Measured from the start of the drag rather than the last event, so the resistance at an edge
    // does not build up and the content returns with the pointer.
    Vec2 pointerDelta = (event.position - mDragStartPointer) / PixelsPerUnit();
    Vec2 position = mDragStartContent + pointerDelta;
    Vec2 offset = BoundsOffset(position - mContent->AnchoredPosition());
    // This puts the content exactly at the limit; Elastic then gives part of the pull back. At 100
    // too far, offset is -100, RubberDelta is about -43 for a 200 view, and subtracting it leaves
    // the content 43 past the edge.
    position += offset;
    if (mMovement == UiScrollMovement::Elastic) {
        const RectTransform* own = GetComponent<RectTransform>();
        UiRect view = own ? own->CanvasRect() : UiRect{};
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.w);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.h);
    }
    SetContentPosition(position);
}

// mVelocity is kept, for Step to carry on with.
void UiScrollRect::OnEndDrag(const UiPointerEvent&) { mbDragging = false; }

void UiScrollRect::LateUpdate() { Step(Time::UnscaledDeltaTime()); }

void UiScrollRect::Step(float dt) {
    // A zero dt would divide by zero in the speed measurement below.
    if (!mContent || dt <= 0) return;
    Vec2 position = mContent->AnchoredPosition();
    Vec2 offset = BoundsOffset({});
    if (!mbDragging && (offset.x != 0 || offset.y != 0 || mVelocity.x != 0 || mVelocity.y != 0)) {
        float* pos[2] = {&position.x, &position.y};
        float* vel[2] = {&mVelocity.x, &mVelocity.y};
        const float off[2] = {offset.x, offset.y};
        // Each axis is handled alone, so one can spring back while the other still glides.
        for (int a = 0; a < 2; ++a) {
            if (mMovement == UiScrollMovement::Elastic && off[a] != 0) {
                *pos[a] = SmoothDamp(*pos[a], *pos[a] + off[a], *vel[a], mElasticity, dt);
                // Ends the slow tail of the motion; while the content is out of bounds the spring
                // still runs on the next step.
                if (std::fabs(*vel[a]) < 1) *vel[a] = 0;
            } else if (mbInertia) {
                *vel[a] *= std::pow(mDecelerationRate, dt);
                // Raising the rate to dt makes the decay independent of frame rate: a rate of 0.25
                // leaves half the speed after half a second.
                if (std::fabs(*vel[a]) < 1) *vel[a] = 0;
                *pos[a] += *vel[a] * dt;
            } else {
                *vel[a] = 0;
            }
        }
        // Corrects the new position before it is written, so a Clamped glide does not show past
        // the edge.
        if (mMovement == UiScrollMovement::Clamped) position += BoundsOffset(position - mContent->AnchoredPosition());
        SetContentPosition(position);
    }
    if (mbDragging && mbInertia) {
        // The release velocity is the recent drag speed, smoothed over a few frames.
        Vec2 current = mContent->AnchoredPosition();
        Vec2 measured = (current - mPreviousPosition) / dt;
        // At 0.02 seconds a frame the newest speed weighs 0.2, so one jerky frame does not decide
        // the throw, and holding still before release lets it fade.
        mVelocity = Vec2::Lerp(mVelocity, measured, dt * 10);
    }
    // Updated outside drags too, so a new drag is not measured from a stale position.
    mPreviousPosition = mContent->AnchoredPosition();
}

} // namespace Engine

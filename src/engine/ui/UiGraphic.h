// Base of everything the UI draws (UiImage, UiText): a colour, a tint the
// selectables set for their states, and whether it catches the pointer. The UI
// system calls Fill once per frame for each active graphic.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class UiGraphic : public Component {
public:
    void ReadFields(const Json& fields) override;

    // ---- drawing ----
    // Adds this graphic's quads for its frame; clip is the draw list's clip index (-1 none).
    virtual void Fill(UiDrawList& list, const UiNodeFrame& frame, int clip) = 0;

    // ---- colour ----
    const Color& GetColor() const { return mColor; }
    void SetColor(const Color& color) { mColor = color; }
    float Alpha() const { return mColor.a; }
    void SetAlpha(float alpha) { mColor.a = alpha; }
    // Multiplies the colour; set by a selectable for normal/highlighted/pressed/disabled.
    void SetTint(const Color& tint) { mTint = tint; }
    const Color& Tint() const { return mTint; }
    Color DrawnColor() const { return {mColor.r * mTint.r, mColor.g * mTint.g, mColor.b * mTint.b, mColor.a * mTint.a}; }

    // ---- pointer ----
    bool IsRaycastTarget() const { return mbRaycastTarget; }
    void SetRaycastTarget(bool bTarget) { mbRaycastTarget = bTarget; }

private:
    Color mColor = Color::White();
    Color mTint = Color::White();
    bool mbRaycastTarget = true;
};

} // namespace Engine

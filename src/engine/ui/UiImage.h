// A coloured rectangle or one of our drawn sprites (UiSprite): panels, circles
// and icons. The rounded panel is drawn 9-sliced so its corners keep their
// radius at any size.
#pragma once

#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiSprite.h"

namespace Engine {

class UiImage : public UiGraphic {
public:
    void ReadFields(const Json& fields) override;
    void Fill(UiDrawList& list, const UiNodeFrame& frame, int clip) override;

    UiSprite Sprite() const { return mSprite; }
    void SetSprite(UiSprite sprite) { mSprite = sprite; }
    // The rounded panel's corner radius in canvas units.
    float CornerRadius() const { return mCornerRadius; }
    void SetCornerRadius(float radius) { mCornerRadius = radius; }
    // Whether the image is drawn at all this frame (kept for raycasts: an image with
    // alpha 0 still catches the pointer, as in the usual toolkits).
    bool IsVisible() const { return DrawnColor().a > 0; }

private:
    UiSprite mSprite = UiSprite::None;
    float mCornerRadius = 24; // canvas units
};

} // namespace Engine

/*
 * Turns the image into quads for the draw list: one quad for a flat colour or ordinary sprite, up
 * to nine for the rounded panel. The pixel rectangle is first made positive, with any mirroring
 * remembered as swapped texture coordinates. The sprite texture comes from the current UiSystem;
 * without one, the image is drawn untextured.
 */
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <utility>

#include "engine/ui/ShapeRasterizer.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void UiImage::ReadFields(const Json& fields) {
    UiGraphic::ReadFields(fields);
    mSprite = UiSpriteFromName(JsonReader::GetString(fields, "sprite", "none"));
    mCornerRadius = JsonReader::GetFloat(fields, "cornerRadius", mCornerRadius);
}

void UiImage::Fill(UiDrawList& list, const UiNodeFrame& frame, int clip) {
    const Color color = DrawnColor();
    if (color.a <= 0) return;
    UiRect px = frame.PixelRect();
    // A negative scale mirrors the image (a left arrow is the right one flipped).
    const bool bMirrorX = px.w < 0, bMirrorY = px.h < 0;
    // A width of -40 at x 100 becomes x 60, width 40: the same area with a positive size.
    if (bMirrorX) { px.x += px.w; px.w = -px.w; }
    if (bMirrorY) { px.y += px.h; px.h = -px.h; }
    if (px.w <= 0 || px.h <= 0) return;
    UiSystem* ui = UiSystem::Current();
    TextureId texture = (ui && mSprite != UiSprite::None) ? ui->Sprites().Texture(mSprite) : 0;

    // A rounded panel whose texture is 0 also lands here and shows as a plain rectangle.
    if (mSprite != UiSprite::RoundedPanel || texture == 0) {
        UiQuad q;
        q.rect = px;
        q.color = color;
        q.texture = texture;
        q.clip = clip;
        if (bMirrorX) std::swap(q.u0, q.u1);
        if (bMirrorY) std::swap(q.v0, q.v1);
        list.Add(q);
        return;
    }
    // 9-slice: the corner border is the texture's corner; the middle stretches.
    const float border = std::min({mCornerRadius * frame.mapScale.x, px.w * 0.5f, px.h * 0.5f});
    const float uvBorder = ShapeRasterizer::PANEL_CORNER;
    // The border is held to half the width and height so opposite corners cannot overlap: a radius
    // of 24 at scale 2 wants 48 pixels, but a panel 60 high gets 30.
    const float xs[4] = {px.x, px.x + border, px.x + px.w - border, px.x + px.w};
    const float ys[4] = {px.y, px.y + border, px.y + px.h - border, px.y + px.h};
    const float us[4] = {0, uvBorder, 1 - uvBorder, 1};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // At that limit the middle strip has no size, and is skipped.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            UiQuad q;
            q.rect = {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            q.u0 = us[col]; q.u1 = us[col + 1];
            q.v0 = us[row]; q.v1 = us[row + 1];
            q.color = color;
            q.texture = texture;
            q.clip = clip;
            list.Add(q);
        }
    }
}

} // namespace Engine

/*
 * Draws one texture as a single quad, scaled to fit its rectangle without distortion. SetTexture
 * stores the id and size that Fill later passes through FitCentred; an invalid id or size clears
 * all three.
 */
#include "engine/ui/UiRawImage.h"

#include <algorithm>

namespace Engine {

void UiRawImage::SetTexture(TextureId id, int width, int height) {
    const bool bValid = id != 0 && width > 0 && height > 0;
    mTexture = bValid ? id : 0;
    mWidth = bValid ? width : 0;
    mHeight = bValid ? height : 0;
}

UiRect UiRawImage::FitCentred(const UiRect& rect, int width, int height) {
    if (width <= 0 || height <= 0 || rect.w <= 0 || rect.h <= 0) return {rect.x, rect.y, 0, 0};
    // The tighter axis decides: a 200x100 picture in a 100x100 rectangle scales by 0.5 to 100x50,
    // placed 25 down.
    const float scale = std::min(rect.w / static_cast<float>(width), rect.h / static_cast<float>(height));
    const float w = static_cast<float>(width) * scale, h = static_cast<float>(height) * scale;
    return {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
}

void UiRawImage::Fill(UiDrawList& list, const UiNodeFrame& frame, int clip) {
    const Color color = DrawnColor();
    if (mTexture == 0 || color.a <= 0) return;
    UiRect px = frame.PixelRect();
    // FitCentred refuses negative sizes, so a flipped rectangle is turned positive; the picture
    // itself is not mirrored.
    if (px.w < 0) { px.x += px.w; px.w = -px.w; }
    if (px.h < 0) { px.y += px.h; px.h = -px.h; }
    UiQuad q;
    q.rect = FitCentred(px, mWidth, mHeight);
    if (q.rect.w <= 0 || q.rect.h <= 0) return;
    q.color = color;
    q.texture = mTexture;
    q.clip = clip;
    list.Add(q);
}

} // namespace Engine

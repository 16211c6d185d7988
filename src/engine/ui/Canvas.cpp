/*
 * Turns the shared window size into a scale, a canvas size and a root frame for a canvas, and
 * keeps the list of enabled canvases. OnEnable appends to that list and OnDisable takes the canvas
 * out again. Nested canvases are listed too, and IsRootCanvas tells them apart. Neither enabling
 * nor a new sort order re-sorts the list, so SortActive has to run before Active is read in
 * drawing order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiFields.h"

namespace Engine {

namespace {
Vec2 sScreenSize{1280, 720};
std::vector<Canvas*> sActive;
unsigned sNextSequence = 1;
} // namespace

void Canvas::ReadFields(const Json& fields) {
    mReferenceResolution = UiFields::GetVec2(fields, "referenceResolution", mReferenceResolution);
    // Goes through the setter so that a value from the file is clamped to 0..1 as well.
    SetMatchWidthOrHeight(JsonReader::GetFloat(fields, "matchWidthOrHeight", mMatch));
    mSortOrder = JsonReader::GetInt(fields, "sortOrder", mSortOrder);
}

void Canvas::OnEnable() {
    mEnableSequence = sNextSequence++;
    sActive.push_back(this);
}

void Canvas::OnDisable() {
    auto it = std::find(sActive.begin(), sActive.end(), this);
    if (it != sActive.end()) sActive.erase(it);
}

void Canvas::SetScreenSize(int width, int height) {
    // At least 1 pixel a side: a size of 0 would send log2 to minus infinity and make the scale a
    // zero divisor.
    sScreenSize = {static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

Vec2 Canvas::ScreenSize() { return sScreenSize; }

float Canvas::ScaleFactor() const {
    if (mReferenceResolution.x <= 0 || mReferenceResolution.y <= 0) return 1.0f;
    // Blending in log space keeps a window twice as wide and half as tall at scale 1 for match 0.5.
    float logW = std::log2(sScreenSize.x / mReferenceResolution.x);
    float logH = std::log2(sScreenSize.y / mReferenceResolution.y);
    // A 1280x720 window on a 1920x1080 reference gives log2(2/3) on both axes, so the scale is
    // about 0.667 for any match and CanvasSize comes out as 1920x1080.
    return std::exp2(LerpUnclamped(logW, logH, mMatch));
}

Vec2 Canvas::CanvasSize() const {
    float scale = ScaleFactor();
    return {sScreenSize.x / scale, sScreenSize.y / scale};
}

UiNodeFrame Canvas::RootFrame() const {
    float scale = ScaleFactor();
    UiNodeFrame frame;
    frame.rect = {0, 0, sScreenSize.x / scale, sScreenSize.y / scale};
    frame.mapScale = {scale, scale};
    return frame;
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = gameObject()->Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

const std::vector<Canvas*>& Canvas::Active() { return sActive; }

void Canvas::SortActive() {
    // Insertion sort: stable, in place, and the list is almost always sorted already.
    for (std::size_t i = 1; i < sActive.size(); ++i) {
        Canvas* c = sActive[i];
        std::size_t j = i;
        while (j > 0 && (sActive[j - 1]->mSortOrder > c->mSortOrder ||
                         (sActive[j - 1]->mSortOrder == c->mSortOrder && sActive[j - 1]->mEnableSequence > c->mEnableSequence))) {
            sActive[j] = sActive[j - 1];
            --j;
        }
        sActive[j] = c;
    }
}

} // namespace Engine

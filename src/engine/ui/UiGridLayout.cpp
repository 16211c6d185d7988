/*
 * Lays active children out on a grid by rewriting their anchors, pivot, size and position, so
 * values set on them elsewhere are lost at the next Arrange. The column count is settled first,
 * then a running index gives each child its column and row. With fit-height, the rows filled then
 * decide this object's own height.
 */
#include "engine/ui/UiGridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace Engine {

void UiGridLayout::ReadFields(const Json& fields) {
    mCellSize = UiFields::GetVec2(fields, "cellSize", mCellSize);
    mSpacing = UiFields::GetVec2(fields, "spacing", mSpacing);
    mPadding.x = JsonReader::GetFloat(fields, "paddingLeft", mPadding.x);
    mPadding.y = JsonReader::GetFloat(fields, "paddingTop", mPadding.y);
    mPadding.w = JsonReader::GetFloat(fields, "paddingRight", mPadding.w);
    mPadding.h = JsonReader::GetFloat(fields, "paddingBottom", mPadding.h);
    // Unlike the other fields, an absent "constraint" resets to Flexible rather than keeping the
    // current value.
    std::string constraint = JsonReader::GetString(fields, "constraint", "Flexible");
    mConstraint = constraint == "FixedColumnCount" ? UiGridConstraint::FixedColumnCount
                  : constraint == "FixedRowCount"  ? UiGridConstraint::FixedRowCount
                                                   : UiGridConstraint::Flexible;
    mConstraintCount = std::max(1, JsonReader::GetInt(fields, "constraintCount", mConstraintCount));
    mbFitHeight = JsonReader::GetBool(fields, "fitHeight", mbFitHeight);
}

int UiGridLayout::ColumnCount(float width) const {
    if (mConstraint == UiGridConstraint::FixedColumnCount) return std::max(1, mConstraintCount);
    float inner = width - mPadding.x - mPadding.w;
    // N cells need only N - 1 gaps, so one spacing is added before dividing: 320 inside, cells of
    // 100 and gaps of 10 give 330 / 110 = 3. The small bias stops float error from losing a column
    // on an exact fit.
    return std::max(1, static_cast<int>(std::floor((inner + mSpacing.x) / (mCellSize.x + mSpacing.x) + 1e-4f)));
}

void UiGridLayout::Arrange(const UiRect& ownRect) {
    int active = 0;
    for (GameObject* child : gameObject()->Children())
        if (child->ActiveSelf()) ++active;
    int columns = ColumnCount(ownRect.w);
    if (mConstraint == UiGridConstraint::FixedRowCount) {
        int rows = std::max(1, mConstraintCount);
        // Rounds up, so the row count is a ceiling: 4 children in 3 rows give 2 columns and fill 2
        // rows.
        columns = std::max(1, (active + rows - 1) / rows);
    }
    int index = 0;
    for (GameObject* child : gameObject()->Children()) {
        if (!child->ActiveSelf()) continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        // A child without a RectTransform still uses up its cell, matching the active count above.
        if (!rt) { ++index; continue; }
        int col = index % columns, row = index / columns;
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(mCellSize);
        rt->SetAnchoredPosition({mPadding.x + col * (mCellSize.x + mSpacing.x), mPadding.y + row * (mCellSize.y + mSpacing.y)});
        ++index;
    }
    if (mbFitHeight) {
        if (RectTransform* own = GetComponent<RectTransform>()) {
            int rows = (index + columns - 1) / columns;
            float height = mPadding.y + mPadding.h + rows * mCellSize.y + std::max(0, rows - 1) * mSpacing.y;
            // Size delta adds to the anchor rectangle's height; the new height shows from the next frame.
            Vec2 size = own->SizeDelta();
            // Adds only the difference, so once the height fits, the size delta stays put.
            size.y += height - ownRect.h;
            own->SetSizeDelta(size);
        }
    }
}

} // namespace Engine

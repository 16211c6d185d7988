// Places its active children in a grid of equal cells, left to right then top
// to bottom, inside its padding; the UI system arranges it each frame before
// its children are laid out. With fit-height it grows its own height to the
// rows (for scroll content).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

enum class UiGridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class UiGridLayout : public Component {
public:
    void ReadFields(const Json& fields) override;

    // Sets each active child's anchors, pivot, position and size for the given own rect (canvas units).
    void Arrange(const UiRect& ownRect);
    // Columns the grid uses in a rect this wide.
    int ColumnCount(float width) const;

    void SetCellSize(Vec2 size) { mCellSize = size; }
    void SetSpacing(Vec2 spacing) { mSpacing = spacing; }
    void SetPadding(float left, float top, float right, float bottom) { mPadding = {left, top, right, bottom}; }
    void SetConstraint(UiGridConstraint constraint, int count) { mConstraint = constraint; mConstraintCount = count; }
    void SetFitHeight(bool bFit) { mbFitHeight = bFit; }

private:
    Vec2 mCellSize{100, 100};                    // canvas units
    Vec2 mSpacing{0, 0};                         // canvas units between cells
    UiRect mPadding{0, 0, 0, 0};                 // left, top, right, bottom (in x, y, w, h)
    UiGridConstraint mConstraint = UiGridConstraint::Flexible;
    int mConstraintCount = 2;
    bool mbFitHeight = false;
};

} // namespace Engine

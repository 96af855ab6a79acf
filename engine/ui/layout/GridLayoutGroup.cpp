/*
 * Arranges children in equal cells over four layout steps: width request, widths, height request,
 * then positions. The first step rebuilds the inherited child list and the later ones read it as
 * it stands, so it has to run first. The column and row counts are not stored: the requests and
 * the placing each work them out from the same fields. Setters store a value and mark the layout
 * dirty; they move nothing themselves.
 */
#include "engine/ui/layout/GridLayoutGroup.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutComponents.h"

BD_REGISTER_TYPE(engine::GridCorner)
BD_REGISTER_TYPE(engine::GridAxis)
BD_REGISTER_TYPE(engine::GridConstraint)
BD_REGISTER_TYPE(engine::GridLayoutGroup)

namespace engine {

void Reflect(EnumBuilder<GridCorner>& e) {
    e.Value("UpperLeft", GridCorner::UpperLeft)
        .Value("UpperRight", GridCorner::UpperRight)
        .Value("LowerLeft", GridCorner::LowerLeft)
        .Value("LowerRight", GridCorner::LowerRight);
}
void Reflect(EnumBuilder<GridAxis>& e) { e.Value("Horizontal", GridAxis::Horizontal).Value("Vertical", GridAxis::Vertical); }
void Reflect(EnumBuilder<GridConstraint>& e) {
    e.Value("Flexible", GridConstraint::Flexible)
        .Value("FixedColumnCount", GridConstraint::FixedColumnCount)
        .Value("FixedRowCount", GridConstraint::FixedRowCount);
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("m_StartCorner", &GridLayoutGroup::m_StartCorner, Protected | SerializeField)
        .Field("m_StartAxis", &GridLayoutGroup::m_StartAxis, Protected | SerializeField)
        .Field("m_CellSize", &GridLayoutGroup::m_CellSize, Protected | SerializeField)
        .Field("m_Spacing", &GridLayoutGroup::m_Spacing, Protected | SerializeField)
        .Field("m_Constraint", &GridLayoutGroup::m_Constraint, Protected | SerializeField)
        .Field("m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount, Protected | SerializeField);
}

void GridLayoutGroup::SetStartCorner(GridCorner corner) {
    if (m_StartCorner == corner) return;
    m_StartCorner = corner;
    SetDirty();
}
void GridLayoutGroup::SetStartAxis(GridAxis axis) {
    if (m_StartAxis == axis) return;
    m_StartAxis = axis;
    SetDirty();
}
void GridLayoutGroup::SetCellSize(const Vector2& size) {
    if (layout_detail::Exactly(m_CellSize, size)) return;
    m_CellSize = size;
    SetDirty();
}
void GridLayoutGroup::SetSpacing(const Vector2& spacing) {
    if (layout_detail::Exactly(m_Spacing, spacing)) return;
    m_Spacing = spacing;
    SetDirty();
}
void GridLayoutGroup::SetConstraint(GridConstraint constraint) {
    if (m_Constraint == constraint) return;
    m_Constraint = constraint;
    SetDirty();
}
void GridLayoutGroup::SetConstraintCount(int count) {
    // Clamped before the comparison, so passing 0 or -3 while the count is already 1 marks
    // nothing.
    count = std::max(1, count);
    if (m_ConstraintCount == count) return;
    m_ConstraintCount = count;
    SetDirty();
}

namespace {

// Whole cells of `cell` + `spacing` that fit `room`, from 1 to `count`
// (all of them when a cell takes no room or the quotient is not finite).
int CellsThatFit(float room, float cell, float spacing, int count) {
    const int most = std::max(1, count);
    const float step = cell + spacing;
    if (!(step > 0)) return most;
    // The last cell needs no gap after it, so one spacing is added to the room: 320 wide with
    // cells of 100 and gaps of 10 gives 330.001 / 110, so 3 cells. The 0.001 keeps rounding error
    // from dropping a cell that fits exactly.
    const float fit = std::floor((room + spacing + 0.001f) / step);
    // Tested while still a float, since converting a NaN or a value beyond int's range to int is
    // undefined.
    if (!(fit < static_cast<float>(most))) return most;  // also a NaN or infinite quotient
    return std::max(1, static_cast<int>(fit));
}

// Division rounded up: 7 children in 3 columns take 3 rows, 0 children take 0. The sum is 64-bit
// because a + b - 1 can pass int's range when the divisor is very large.
int CeilDiv(int a, int b) { return b <= 0 ? a : static_cast<int>((int64_t{a} + b - 1) / b); }

// A cell side that is negative, NaN or infinite takes no room.
float Side(float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; }

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = static_cast<int>(m_RectChildren.size());
    // Keeps the divisor positive whatever number the field holds.
    const int fixed = std::max(1, static_cast<int>(m_ConstraintCount));
    int minColumns, preferredColumns;
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = fixed;
    } else if (m_Constraint == GridConstraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(count, fixed);
    } else {
        // One column is the least the grid asks for, while the preferred count is the side of the
        // smallest square that holds the children: 10 children give ceil(3.16), so 4 columns.
        minColumns = 1;
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    const float padding = static_cast<float>(m_Padding.horizontal());
    const float step = m_CellSize.x + m_Spacing.x;
    // n cells have n - 1 gaps, hence one spacing taken off: 4 columns of 100 with gaps of 10 and
    // no padding ask for 430. The flexible size of -1 means no opinion.
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_Spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int count = static_cast<int>(m_RectChildren.size());
    const int fixed = std::max(1, static_cast<int>(m_ConstraintCount));
    int minRows;
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        minRows = CeilDiv(count, fixed);
    } else if (m_Constraint == GridConstraint::FixedRowCount) {
        minRows = fixed;
    } else {
        // Reads the width set by the horizontal pass, so this has to run after it: 7 children in a
        // width that fits 3 columns ask for 3 rows.
        const float width = rectTransform()->rect().width;
        const int columns =
            CellsThatFit(width - static_cast<float>(m_Padding.horizontal()), Side(m_CellSize.x), m_Spacing.x, count);
        minRows = CeilDiv(count, columns);
    }
    const float space = static_cast<float>(m_Padding.vertical()) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) -
                        m_Spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int count = static_cast<int>(m_RectChildren.size());
    if (axis == 0) {
        // Sizes only: places need both the width and the height.
        for (RectTransform* child : m_RectChildren) {
            const Vector2 corner(0, 1);
            const Vector2 cell(Side(m_CellSize.x), Side(m_CellSize.y));
            if (layout_detail::Exactly(child->anchorMin(), corner) && layout_detail::Exactly(child->anchorMax(), corner) &&
                layout_detail::Exactly(child->sizeDelta(), cell))
                continue;
            // With both anchors on one point, sizeDelta is the size itself. Pivot and position
            // pass through unchanged, since the vertical pass sets the position.
            child->SetPlacement(corner, corner, child->pivot(), child->anchoredPosition(), cell);
        }
        return;
    }
    // Also protects the clamps below: with no children their upper bound would be 0, under the
    // lower bound of 1, which std::clamp does not allow.
    if (count == 0) return;
    const Rect r = rectTransform()->rect();
    const Vector2 cell(Side(m_CellSize.x), Side(m_CellSize.y));
    const int fixed = std::max(1, static_cast<int>(m_ConstraintCount));
    int cellsX = 1, cellsY = 1;
    if (m_Constraint == GridConstraint::FixedColumnCount) {
        cellsX = fixed;
        if (count > cellsX) cellsY = CeilDiv(count, cellsX);
    } else if (m_Constraint == GridConstraint::FixedRowCount) {
        cellsY = fixed;
        if (count > cellsY) cellsX = CeilDiv(count, cellsY);
    } else {
        cellsX = CellsThatFit(r.width - static_cast<float>(m_Padding.horizontal()), cell.x, m_Spacing.x, count);
        cellsY = CellsThatFit(r.height - static_cast<float>(m_Padding.vertical()), cell.y, m_Spacing.y, count);
    }
    // Relies on the enum's numbering: odd values are right and values from 2 up are lower, so
    // LowerRight (3) gives 1 and 1.
    const int cornerX = static_cast<int>(m_StartCorner) % 2;
    const int cornerY = static_cast<int>(m_StartCorner) / 2;
    int perMainAxis, usedX, usedY;
    // The block is cut to the cells in use, so that alignment works on the occupied part. With 4
    // fixed columns, 5 children and a vertical start axis there are 2 rows, each column takes up
    // to 2 children, and only 3 columns count.
    if (m_StartAxis == GridAxis::Horizontal) {
        perMainAxis = cellsX;
        usedX = std::clamp(cellsX, 1, count);
        usedY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        usedY = std::clamp(cellsY, 1, count);
        usedX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
    }
    // Cells of no size on either side, or a spacing that cancels them, put
    // every child at the start corner: steps of no length.
    const bool noRoom = !(cell.x > 0 && cell.y > 0);
    const float stepX = !noRoom && cell.x + m_Spacing.x > 0 ? cell.x + m_Spacing.x : 0.0f;
    const float stepY = !noRoom && cell.y + m_Spacing.y > 0 ? cell.y + m_Spacing.y : 0.0f;
    // Three cells of 100 with gaps of 10 need 320. Padding is left out because GetStartOffset adds
    // it.
    const float requiredX = stepX > 0 ? static_cast<float>(usedX) * cell.x + static_cast<float>(usedX - 1) * m_Spacing.x : cell.x;
    const float requiredY = stepY > 0 ? static_cast<float>(usedY) * cell.y + static_cast<float>(usedY - 1) * m_Spacing.y : cell.y;
    const float startX = GetStartOffset(0, requiredX, r.width);
    const float startY = GetStartOffset(1, requiredY, r.height);
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (m_StartAxis == GridAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors the index inside the used block: with 3 columns used, the first child goes to
        // column 2.
        if (cornerX == 1) x = usedX - 1 - x;
        if (cornerY == 1) y = usedY - 1 - y;
        SetChildAlongAxis(m_RectChildren[static_cast<size_t>(i)], 0, startX + stepX * static_cast<float>(x), cell.x);
        SetChildAlongAxis(m_RectChildren[static_cast<size_t>(i)], 1, startY + stepY * static_cast<float>(y), cell.y);
    }
}

}  // namespace engine

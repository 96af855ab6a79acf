#pragma once
// engine::GridLayoutGroup — its children in cells of one size, `spacing`
// apart.
//
// The constraint fixes the columns (FixedColumnCount), the rows
// (FixedRowCount) or neither (Flexible: as many columns as fit the width,
// preferring a square, and as many rows as fit the height). Children fill
// the cells from the start corner along the start axis (Horizontal: a row
// at a time), in sibling order; the block of used cells sits by the child
// alignment. Cells keep cellSize whatever the children ask for. A cell
// side that is zero, negative or not finite counts as 0, and then (or when
// the spacing cancels a cell) every child sits at the start corner.

#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

enum class GridCorner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis : int32_t { Horizontal = 0, Vertical = 1 };
enum class GridConstraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
void Reflect(EnumBuilder<GridCorner>& e);
void Reflect(EnumBuilder<GridAxis>& e);
void Reflect(EnumBuilder<GridConstraint>& e);

class GridLayoutGroup : public LayoutGroup {
    BD_REFLECT_OBJECT(GridLayoutGroup)
public:
    GridCorner startCorner() const { return m_StartCorner; }
    void SetStartCorner(GridCorner corner);
    GridAxis startAxis() const { return m_StartAxis; }
    void SetStartAxis(GridAxis axis);
    const Vector2& cellSize() const { return m_CellSize; }
    void SetCellSize(const Vector2& size);
    const Vector2& spacing() const { return m_Spacing; }
    void SetSpacing(const Vector2& spacing);
    GridConstraint constraint() const { return m_Constraint; }
    void SetConstraint(GridConstraint constraint);
    int constraintCount() const { return m_ConstraintCount; }
    void SetConstraintCount(int count);  // at least 1

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    // Axis 0 sizes the cells; axis 1 places them (the width and height are known by then).
    void SetCellsAlongAxis(int axis);

    GridCorner m_StartCorner = GridCorner::UpperLeft;    // corner of the first cell
    GridAxis m_StartAxis = GridAxis::Horizontal;         // fill rows first, or columns
    Vector2 m_CellSize{100, 100};                        // size of every cell
    Vector2 m_Spacing{0, 0};                             // gaps between cells
    GridConstraint m_Constraint = GridConstraint::Flexible;  // what is fixed
    int32_t m_ConstraintCount = 2;                       // the fixed columns or rows
};

}  // namespace engine

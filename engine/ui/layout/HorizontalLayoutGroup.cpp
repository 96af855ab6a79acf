/*
 * Lays children out as a row by running the shared row-or-column code with isVertical false, which
 * adds up widths and takes the largest height.
 */
#include "engine/ui/layout/HorizontalLayoutGroup.h"

BD_REGISTER_TYPE(engine::HorizontalLayoutGroup)

namespace engine {

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Collects the children that CalcAlongAxis measures, so it goes first.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

}  // namespace engine

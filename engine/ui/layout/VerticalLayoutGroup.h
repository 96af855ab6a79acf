#pragma once
// engine::VerticalLayoutGroup — its children one below the other, top to
// bottom in sibling order (HorizontalOrVerticalLayoutGroup).

#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    BD_REFLECT_OBJECT(VerticalLayoutGroup)
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

}  // namespace engine

#pragma once
// engine::ContentSizeFitter — sizes its own rect to what its object's
// layout elements ask for (a group's children, a text's lines), on each
// axis unconstrained, at the min size or at the preferred size.
//
// The size is set with the current anchors (SetSizeWithCurrentAnchors), so
// the pivot stays put. It runs in the layout pass before its object's
// groups; its axis steps are virtual so a derived fitter can change one.
// A change of its fit modes or of its own rect size marks the layout.

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/layout/ILayoutController.h"

namespace engine {

enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
void Reflect(EnumBuilder<FitMode>& e);

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
    BD_REFLECT_OBJECT(ContentSizeFitter)
public:
    FitMode horizontalFit() const { return m_HorizontalFit; }
    void SetHorizontalFit(FitMode mode);
    FitMode verticalFit() const { return m_VerticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnRectTransformDimensionsChange() override;

protected:
    // Sizes the rect on one axis by its fit mode (nothing when unconstrained).
    virtual void HandleSelfFittingAlongAxis(int axis);
    void SetDirty();

    FitMode m_HorizontalFit = FitMode::Unconstrained;  // width rule
    FitMode m_VerticalFit = FitMode::Unconstrained;    // height rule
};

}  // namespace engine

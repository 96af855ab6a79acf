/*
 * Resizes its own rect, one axis at a time, to the min or preferred size LayoutUtility reports,
 * and marks the layout for rebuild when a fit mode, the enabled state or the rect's dimensions
 * change.
 */
#include "engine/ui/layout/ContentSizeFitter.h"

#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"

BD_REGISTER_TYPE(engine::FitMode)
BD_REGISTER_TYPE(engine::ContentSizeFitter)

namespace engine {

void Reflect(EnumBuilder<FitMode>& e) {
    e.Value("Unconstrained", FitMode::Unconstrained)
        .Value("MinSize", FitMode::MinSize)
        .Value("PreferredSize", FitMode::PreferredSize);
}

void ContentSizeFitter::Reflect(TypeBuilder<ContentSizeFitter>& type) {
    type.Base<UIBehaviour>()
        .Field("m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit, Protected | SerializeField)
        .Field("m_VerticalFit", &ContentSizeFitter::m_VerticalFit, Protected | SerializeField);
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (m_HorizontalFit == mode) return;
    m_HorizontalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (m_VerticalFit == mode) return;
    m_VerticalFit = mode;
    SetDirty();
}

// Width has to be set before height: a wrapping UIText counts its lines at the rect's current
// width.
void ContentSizeFitter::SetLayoutHorizontal() { HandleSelfFittingAlongAxis(0); }
void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    const FitMode mode = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = rectTransform();
    // With a lone UIText "abcd" at font size 14, the preferred width is 4 × 0.5 × 14 = 28.
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::SetDirty() {
    // Does nothing without a live game object, so callbacks may call it during teardown.
    if (gameObject() && gameObject()->IsAlive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::OnEnabled() { SetDirty(); }
// Disabling marks the layout too, but does not itself restore the earlier size.
void ContentSizeFitter::OnDisabled() { SetDirty(); }
void ContentSizeFitter::OnRectTransformDimensionsChange() { SetDirty(); }

}  // namespace engine

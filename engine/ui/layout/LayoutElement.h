#pragma once
// engine::LayoutElement — sizes an author gives an object for its parent's
// layout group, over what its graphics would ask for.
//
// Each size below 0 is unset (no opinion). layoutPriority (1) beats the
// graphics' own elements (0), so a set value wins. With ignoreLayout on the
// parent group leaves the object alone. Changing a value marks the layout
// for the next canvas update.

#include "engine/ui/UIBehaviour.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/ILayoutIgnorer.h"

namespace engine {

class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
    BD_REFLECT_OBJECT(LayoutElement)
public:
    bool ignoreLayout() const override { return m_IgnoreLayout; }
    void SetIgnoreLayout(bool v);
    float minWidth() const override { return m_MinWidth; }
    float minHeight() const override { return m_MinHeight; }
    float preferredWidth() const override { return m_PreferredWidth; }
    float preferredHeight() const override { return m_PreferredHeight; }
    float flexibleWidth() const override { return m_FlexibleWidth; }
    float flexibleHeight() const override { return m_FlexibleHeight; }
    int layoutPriority() const override { return m_LayoutPriority; }
    void SetMinWidth(float v);
    void SetMinHeight(float v);
    void SetPreferredWidth(float v);
    void SetPreferredHeight(float v);
    void SetFlexibleWidth(float v);
    void SetFlexibleHeight(float v);
    void SetLayoutPriority(int v);

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    // Marks the layout this object belongs to.
    void SetDirty();

    bool m_IgnoreLayout = false;   // the parent group leaves this object alone
    float m_MinWidth = -1;         // smallest width, -1 unset
    float m_MinHeight = -1;        // smallest height, -1 unset
    float m_PreferredWidth = -1;   // wanted width, -1 unset
    float m_PreferredHeight = -1;  // wanted height, -1 unset
    float m_FlexibleWidth = -1;    // share of spare width, -1 unset
    float m_FlexibleHeight = -1;   // share of spare height, -1 unset
    int32_t m_LayoutPriority = 1;  // beats the graphics' own sizes (0)
};

}  // namespace engine

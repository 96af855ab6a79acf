/*
 * Collects the children to lay out, keeps the group's size totals and turns a position and size
 * into a child's placement for the concrete groups. The horizontal input step rebuilds the child
 * list and takes a snapshot of the children; ChildrenChanged later compares against that snapshot
 * to tell whether they still match the last layout. Enabling registers the group with the UI
 * module's layout and disabling removes it. Property and rect changes only mark a rebuild.
 */
#include "engine/ui/layout/LayoutGroup.h"

#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/layout/ILayoutIgnorer.h"
#include "engine/ui/layout/LayoutParts.h"
#include "engine/ui/layout/LayoutComponents.h"
#include "engine/ui/layout/LayoutRebuilder.h"

BD_REGISTER_TYPE(engine::LayoutGroup)

namespace engine {

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& type) {
    type.Base<UIBehaviour>()
        .Field("m_Padding", &LayoutGroup::m_Padding, Protected | SerializeField)
        .Field("m_ChildAlignment", &LayoutGroup::m_ChildAlignment, Protected | SerializeField);
}

void LayoutGroup::SetPadding(const RectOffset& padding) {
    if (m_Padding == padding) return;
    m_Padding = padding;
    SetDirty();
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (m_ChildAlignment == alignment) return;
    m_ChildAlignment = alignment;
    SetDirty();
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    m_RectChildren.clear();
    const RectTransform* self = rectTransform();
    for (size_t i = 0; i < self->childCount(); ++i) {
        RectTransform* child = RectTransform::Cast(self->GetChild(i));
        if (!child) continue;
        const GameObject* go = child->gameObject();
        if (!go->IsAlive() || !go->activeInHierarchy() || LayoutParts::Of(child).Ignored()) continue;
        m_RectChildren.push_back(child);
    }
    RecordChildren();
}

// Records every child, also those left out of m_RectChildren, so that switching an inactive one on
// later shows up as a difference. It keeps activeSelf, so toggling an ancestor is not a difference
// in itself.
void LayoutGroup::RecordChildren() {
    const Transform* self = transform();
    m_LaidOut.clear();
    m_LaidOut.reserve(self->childCount());
    for (size_t i = 0; i < self->childCount(); ++i) {
        Transform* child = self->GetChild(i);
        m_LaidOut.push_back({Ref<Transform>(child), child->gameObject()->activeSelf()});
    }
    m_CheckedStamp = self->hierarchyStamp();
}

bool LayoutGroup::ChildrenChanged() const {
    const Transform* self = transform();
    // An unchanged stamp: no child came, went, moved or toggled since the list matched.
    if (self->hierarchyStamp() == m_CheckedStamp) return false;
    if (self->childCount() != m_LaidOut.size()) return true;
    // Compared by position, so a reorder counts as a change even with the same children.
    for (size_t i = 0; i < m_LaidOut.size(); ++i) {
        const Transform* child = self->GetChild(i);
        if (m_LaidOut[i].child.Get() != child || child->gameObject()->activeSelf() != m_LaidOut[i].active) return true;
    }
    // Changed and changed back (toggled twice, moved and moved back): as laid out.
    m_CheckedStamp = self->hierarchyStamp();
    return false;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    if (axis == 0) {
        m_TotalMinSize.x = totalMin;
        m_TotalPreferredSize.x = totalPreferred;
        m_TotalFlexibleSize.x = totalFlexible;
    } else {
        m_TotalMinSize.y = totalMin;
        m_TotalPreferredSize.y = totalPreferred;
        m_TotalFlexibleSize.y = totalFlexible;
    }
}

// Reads the alignment value as a 3 by 3 table, column from the remainder and row from the
// quotient: 5 gives 1.0 across and 0.5 down.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(m_ChildAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const Rect r = rectTransform()->rect();
    return GetStartOffset(axis, requiredSpaceWithoutPadding, axis == 0 ? r.width : r.height);
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding, float available) const {
    const float required =
        requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    // With 400 available, 300 required and 10 of padding on each side, the surplus is 80 and
    // centring starts at 10 + 40 = 50. A surplus below 0 is kept, so content that is too large
    // overflows according to the alignment.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? m_Padding.m_Left : m_Padding.m_Top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    const Vector2 corner(0, 1);  // the parent's upper left
    Vector2 sizeDelta = child->sizeDelta();
    Vector2 anchored = child->anchoredPosition();
    const Vector2 pivot = child->pivot();
    // pos runs from the parent's left or top edge to the child's near edge, while anchoredPosition
    // locates the pivot with y pointing up. For pos 20, size 100 and a pivot of 0.25 that gives 45
    // in x and -95 in y. The other axis keeps its values.
    if (axis == 0) {
        sizeDelta.x = size;
        anchored.x = pos + size * pivot.x;
    } else {
        sizeDelta.y = size;
        anchored.y = -pos - size * (1.0f - pivot.y);
    }
    if (layout_detail::Exactly(child->anchorMin(), corner) && layout_detail::Exactly(child->anchorMax(), corner) && layout_detail::Exactly(child->sizeDelta(), sizeDelta) &&
        layout_detail::Exactly(child->anchoredPosition(), anchored))
        return;  // already there: no stamp, no mesh rebuild
    child->SetPlacement(corner, corner, pivot, anchored, sizeDelta);
}

void LayoutGroup::SetDirty() {
    if (!gameObject() || !gameObject()->IsAlive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::OnEnabled() {
    // Without a module only the registration is skipped; the rebuild is still requested.
    if (UIModule* ui = UIModule::Obtain()) ui->layout().RegisterGroup(this);
    SetDirty();
}

void LayoutGroup::OnDisabled() {
    if (UIModule* ui = UIModule::Current()) ui->layout().UnregisterGroup(this);
    // The parent's layout loses this group's sizes; the children keep their places.
    SetDirty();
}

// The children's places depend on this rect's size, so a resize needs a new layout even when no
// property changed.
void LayoutGroup::OnRectTransformDimensionsChange() { SetDirty(); }

}  // namespace engine

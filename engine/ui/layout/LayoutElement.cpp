/*
 * Holds author-set layout sizes and asks for a new layout when one changes. Each setter goes
 * through Change and calls SetDirty only if the stored value differed. Enabling and disabling call
 * SetDirty as well, because the values start or stop counting although none of them changed.
 * Nothing is measured here: the sizes are plain stored numbers.
 */
#include "engine/ui/layout/LayoutElement.h"

#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutRebuilder.h"

BD_REGISTER_TYPE(engine::LayoutElement)

namespace engine {

void LayoutElement::Reflect(TypeBuilder<LayoutElement>& type) {
    type.Base<UIBehaviour>()
        .Field("m_IgnoreLayout", &LayoutElement::m_IgnoreLayout, Protected | SerializeField)
        .Field("m_MinWidth", &LayoutElement::m_MinWidth, Protected | SerializeField)
        .Field("m_MinHeight", &LayoutElement::m_MinHeight, Protected | SerializeField)
        .Field("m_PreferredWidth", &LayoutElement::m_PreferredWidth, Protected | SerializeField)
        .Field("m_PreferredHeight", &LayoutElement::m_PreferredHeight, Protected | SerializeField)
        .Field("m_FlexibleWidth", &LayoutElement::m_FlexibleWidth, Protected | SerializeField)
        .Field("m_FlexibleHeight", &LayoutElement::m_FlexibleHeight, Protected | SerializeField)
        .Field("m_LayoutPriority", &LayoutElement::m_LayoutPriority, Protected | SerializeField);
}

namespace {
// Compares exactly, so even a tiny step counts as a change, and a NaN counts each time because it
// never equals itself.
template <class T>
bool Change(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}
}  // namespace

void LayoutElement::SetIgnoreLayout(bool v) {
    if (Change(m_IgnoreLayout, v)) SetDirty();
}
void LayoutElement::SetMinWidth(float v) {
    if (Change(m_MinWidth, v)) SetDirty();
}
void LayoutElement::SetMinHeight(float v) {
    if (Change(m_MinHeight, v)) SetDirty();
}
void LayoutElement::SetPreferredWidth(float v) {
    if (Change(m_PreferredWidth, v)) SetDirty();
}
void LayoutElement::SetPreferredHeight(float v) {
    if (Change(m_PreferredHeight, v)) SetDirty();
}
void LayoutElement::SetFlexibleWidth(float v) {
    if (Change(m_FlexibleWidth, v)) SetDirty();
}
void LayoutElement::SetFlexibleHeight(float v) {
    if (Change(m_FlexibleHeight, v)) SetDirty();
}
void LayoutElement::SetLayoutPriority(int v) {
    // The cast gives both arguments the same type, as T is deduced from each of them.
    if (Change(m_LayoutPriority, static_cast<int32_t>(v))) SetDirty();
}

void LayoutElement::SetDirty() {
    // With no game object, or one that is no longer alive, the value is still stored but nothing
    // is marked.
    if (gameObject() && gameObject()->IsAlive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutElement::OnEnabled() { SetDirty(); }
void LayoutElement::OnDisabled() { SetDirty(); }

}  // namespace engine

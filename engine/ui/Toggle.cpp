/*
 * Clicks, submits and the public setters all end in Set, which asks the group, stores the state,
 * redraws the graphic and then raises the event. Group membership follows enabling: the toggle is
 * listed in OnEnabled or SetGroup and taken off the list when it is disabled or destroyed. The
 * group also writes m_IsOn and calls PlayEffect directly, so Set doesn't see every change.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"

BD_REGISTER_TYPE(engine::Toggle)

namespace engine {

void Toggle::Reflect(TypeBuilder<Toggle>& type) {
    type.Base<Selectable>()
        .Field("m_IsOn", &Toggle::m_IsOn)
        .Field("m_Graphic", &Toggle::m_Graphic)
        .Field("m_Group", &Toggle::m_Group)
        .Field("m_OnValueChanged", &Toggle::m_OnValueChanged);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = m_Group.Get(); old && old != group) old->UnregisterToggle(this);
    m_Group = Ref<ToggleGroup>(group);
    // A disabled toggle only stores the group here; OnEnabled registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (m_IsOn) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (m_IsOn == value) return;
    ToggleGroup* group = m_Group.Get();
    // Without a live membership on both sides the group rules are skipped and the toggle flips
    // freely.
    const bool grouped = group && group->isActiveAndEnabled() && m_Registered && isActiveAndEnabled();
    // The group's only toggle on stays on unless the group allows none.
    if (!value && grouped && !group->allowSwitchOff() && group->GetFirstActiveToggle() == this &&
        group->ActiveToggles().size() == 1)
        return;
    // Stored before the group is told, so listeners of the toggles being turned off already see
    // this one on.
    m_IsOn = value;
    if (value && grouped) group->NotifyToggleOn(this, notify);
    PlayEffect();
    if (notify) m_OnValueChanged.Invoke(m_IsOn);
}

void Toggle::InternalToggle() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_IsOn);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData& data) {
    data.Use();
    InternalToggle();
}

void Toggle::PlayEffect() {
    if (Graphic* g = m_Graphic.Get()) {
        Color c = g->color();
        c.a = m_IsOn ? 1.0f : 0.0f;
        g->SetColor(c);
    }
}

void Toggle::OnCreated() {
    Selectable::OnCreated();
    PlayEffect();
}

void Toggle::OnEnabled() {
    Selectable::OnEnabled();
    if (ToggleGroup* g = m_Group.Get()) g->RegisterToggle(this);
    PlayEffect();
}

void Toggle::OnDisabled() {
    if (ToggleGroup* g = m_Group.Get()) g->UnregisterToggle(this);
    Selectable::OnDisabled();
}

void Toggle::OnDestroyed() {
    if (ToggleGroup* g = m_Group.Get()) g->UnregisterToggle(this);
}

}  // namespace engine

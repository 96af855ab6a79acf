/*
 * Holds the list of member toggles and enforces the one-on rule over it. Toggles add and remove
 * themselves, and a toggle turning on calls NotifyToggleOn, which switches the others off by
 * writing their state directly. EnsureValidState applies the same rule at start-up, when content
 * may have set none or several on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

BD_REGISTER_TYPE(engine::ToggleGroup)

namespace engine {

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& type) {
    type.Base<UIBehaviour>().Field("m_AllowSwitchOff", &ToggleGroup::m_AllowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (const Ref<Toggle>& t : m_Toggles)
        if (t.Get() == toggle) return;
    m_Toggles.emplace_back(toggle);
    toggle->m_Registered = true;
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also drops references whose toggle has died, so the list is tidied on each removal.
    m_Toggles.erase(std::remove_if(m_Toggles.begin(), m_Toggles.end(),
                                   [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; }),
                    m_Toggles.end());
    toggle->m_Registered = false;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // A snapshot: a listener may change the group.
    const std::vector<Ref<Toggle>> members = m_Toggles;
    for (const Ref<Toggle>& ref : members) {
        Toggle* t = ref.Get();
        // The state is read at each visit, not when the copy was made, so a toggle that an earlier
        // listener turned off is not reported twice.
        if (!t || t == toggle || !t->m_IsOn) continue;
        t->m_IsOn = false;
        t->PlayEffect();
        if (notify) t->m_OnValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return GetFirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Ref<Toggle>& ref : m_Toggles)
        if (Toggle* t = ref.Get(); t && t->m_IsOn) on.push_back(t);
    return on;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (const Ref<Toggle>& ref : m_Toggles)
        if (Toggle* t = ref.Get(); t && t->m_IsOn) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const std::vector<Ref<Toggle>> members = m_Toggles;
    for (const Ref<Toggle>& ref : members) {
        Toggle* t = ref.Get();
        if (!t || !t->m_IsOn) continue;
        // Written directly because Toggle::Set would refuse to turn off the last one when
        // switching off is not allowed.
        t->m_IsOn = false;
        t->PlayEffect();
        if (notify) t->m_OnValueChanged.Invoke(false);
    }
}

void ToggleGroup::EnsureValidState() {
    const std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        if (m_AllowSwitchOff) return;
        for (const Ref<Toggle>& ref : m_Toggles)
            if (Toggle* t = ref.Get()) {
                // This goes through Set and raises the event; returning at once matters, as a
                // listener may have changed the list being walked.
                t->SetIsOn(true);
                return;
            }
        return;
    }
    // With A off and B and C on, B is kept and C is turned off.
    NotifyToggleOn(on.front());
}

void ToggleGroup::OnStarted() { EnsureValidState(); }

}  // namespace engine

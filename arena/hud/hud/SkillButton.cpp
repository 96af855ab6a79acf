#include "arena/hud/hud/SkillButton.h"

#include <cmath>
#include <string>

#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(Zestrun::SkillButton)

namespace Zestrun {

void SkillButton::Reflect(engine::TypeBuilder<SkillButton>& type) {
    type.Base<engine::Selectable>()
        .Field("m_CoolDownText", &SkillButton::m_CoolDownText)
        .Field("m_CoolDownImage", &SkillButton::m_CoolDownImage)
        .Field("OnPressed", &SkillButton::OnPressed)
        .Field("OnReleased", &SkillButton::OnReleased);
}

void SkillButton::OnPointerDown(engine::PointerEventData& data) {
    engine::Selectable::OnPointerDown(data);
    if (!isActiveAndEnabled() || !IsInteractable() || m_Held) return;
    m_Held = true;
    OnPressed.Invoke();
}

void SkillButton::OnPointerUp(engine::PointerEventData& data) {
    engine::Selectable::OnPointerUp(data);
    if (!m_Held) return;
    m_Held = false;
    OnReleased.Invoke();
}

void SkillButton::OnDisabled() {
    engine::Selectable::OnDisabled();
    if (!m_Held) return;
    m_Held = false;
    OnReleased.Invoke();
}

void SkillButton::StartCoolDown(float remaining, float full) {
    m_Remaining = std::isfinite(remaining) && remaining > 0 ? remaining : 0;
    m_Full = std::isfinite(full) && full > m_Remaining ? full : m_Remaining;
    Show();
}

void SkillButton::StopCoolDown() {
    m_Remaining = 0;
    Show();
}

void SkillButton::OnFrame() {
    if (m_Remaining <= 0) return;
    m_Remaining = std::fmax(0.0f, m_Remaining - engine::Time::deltaTime());
    Show();
}

void SkillButton::Show() {
    if (m_CoolDownText)
        m_CoolDownText->SetText(m_Remaining > 0 ? std::to_string(static_cast<int>(std::ceil(m_Remaining))) : "");
    if (m_CoolDownImage) m_CoolDownImage->SetFillAmount(m_Full > 0 ? m_Remaining / m_Full : 0);
}

}  // namespace Zestrun

/*
 * Runs a skill's cooldown and turns pointer input into press and release events. SetCurrentCD is
 * the one place that updates label, layer and interactability, and OnFrame feeds it the time left.
 * Pointer handlers go through DoStateTransition, which passes the new press state to
 * changePressState.
 */
#include "arena/hud/hud/SkillButton.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"

BD_REGISTER_TYPE(Zestrun::SkillButton)

namespace Zestrun {

void SkillButton::Reflect(engine::TypeBuilder<SkillButton>& type) {
    type.Base<engine::Selectable>()
        .Field("m_ShowCDLabel", &SkillButton::m_ShowCDLabel)
        .Field("m_ImgCDLayer", &SkillButton::m_ImgCDLayer)
        .Field("m_LbCDText", &SkillButton::m_LbCDText)
        .Field("OnPressed", &SkillButton::OnPressed)
        .Field("OnReleased", &SkillButton::OnReleased);
}

void SkillButton::OnStarted() {
    engine::Selectable::OnStarted();
    StopCoolDown();
}

void SkillButton::SetCoolDown(float remainSecond, float maxSecond) {
    // Set before SetCurrentCD, which divides by it.
    m_TotalCD = std::isfinite(maxSecond) ? maxSecond : 0;
    SetCurrentCD(remainSecond);
}

void SkillButton::SetCurrentCD(float value) {
    // Overshoot, negative and non-finite values become exactly 0, so the comparison below is
    // reliable: 0.01 left minus a 0.016 frame ends the cooldown.
    m_currentCD = std::isfinite(value) && value > 0 ? value : 0;
    SetInteractable(m_currentCD == 0);
    const bool cooling = m_currentCD > 0;
    if (engine::UIText* label = m_LbCDText.Get()) {
        label->gameObject()->SetActive(m_ShowCDLabel && cooling);
        // Counts the started second: 2.3 shows 3 and 0.4 shows 1.
        label->SetText(std::to_string(static_cast<long long>(m_currentCD) + 1));
    }
    if (engine::Image* layer = m_ImgCDLayer.Get()) {
        layer->gameObject()->SetActive(cooling);
        // A total of 0 (or below the time left) would divide past the full
        // layer: the fill stays within [0, 1].
        const float fill = m_TotalCD > 0 ? m_currentCD / m_TotalCD : 1.0f;
        // With 3 of 12 seconds left the layer is a quarter full.
        layer->SetFillAmount(std::clamp(fill, 0.0f, 1.0f));
    }
}

// Without a cooldown the button is made interactable each frame, which overrides any other code
// that switched it off.
void SkillButton::OnFrame() {
    if (m_currentCD > 0)
        SetCurrentCD(m_currentCD - engine::Time::deltaTime());
    else
        SetInteractable(true);
}

void SkillButton::OnPointerDown(engine::PointerEventData& data) {
    (void)data;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    m_pointerPressState = true;
    DoStateTransition(engine::SelectionState::Pressed, false);
}

void SkillButton::OnPointerUp(engine::PointerEventData& data) {
    (void)data;
    if (!isActiveAndEnabled()) return;
    // Cleared even if the button stopped being interactable during the press.
    m_pointerPressState = false;
    if (IsInteractable()) DoStateTransition(engine::SelectionState::Normal, false);
}

void SkillButton::OnDeselect(engine::BaseEventData& data) {
    m_pointerPressState = false;
    engine::Selectable::OnDeselect(data);
}

// OnPointerUp ignores a disabled button, so a held press is ended here.
void SkillButton::OnDisabled() {
    m_pointerPressState = false;
    engine::Selectable::OnDisabled();
    DoStateTransition(engine::SelectionState::Normal, true);
}

void SkillButton::DoStateTransition(engine::SelectionState state, bool instant) {
    engine::Selectable::DoStateTransition(state, instant);
    changePressState(calculateNewPressState());
}

void SkillButton::changePressState(bool pressed) {
    if (pressed == m_pressState) return;
    // Stored before the event, so a listener that causes another transition meets the new state.
    m_pressState = pressed;
    if (pressed)
        OnPressed.Invoke();
    else
        OnReleased.Invoke();
}

}  // namespace Zestrun

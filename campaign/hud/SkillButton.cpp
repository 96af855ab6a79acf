/*
 * Keeps a skill button's usability, cool-down display and press notifications in step. Cool-down
 * changes go through SetCurrentCD, which refreshes the interactable flag, label and overlay
 * together, while OnFrame counts the time down and then watches the MP. Pointer handlers only
 * record whether the button is held and request a transition. DoStateTransition turns that into a
 * press state, and changePressState raises an event when it differs from the last one reported.
 */
#include "campaign/hud/SkillButton.h"

#include <algorithm>
#include <string>

#include "campaign/hud/SkillIconInfo.h"
#include "combat/data/SkillInfo.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIText.h"

BD_REGISTER_TYPE(SkillButton)

void SkillButton::Reflect(engine::TypeBuilder<SkillButton>& type) {
    type.Base<engine::Selectable>()
        .Field("m_ShowCDLabel", &SkillButton::m_ShowCDLabel)
        .Field("m_ImgCDLayer", &SkillButton::m_ImgCDLayer)
        .Field("m_LbCDText", &SkillButton::m_LbCDText)
        .Field("m_SkillIconInfo", &SkillButton::m_SkillIconInfo)
        .Field("OnPressed", &SkillButton::OnPressed)
        .Field("OnReleased", &SkillButton::OnReleased);
}

// Levels count from 1, so level 3 reads levelInfoArray[2]; a level out of range, or no skill,
// gives a cost of 0. The interactable flag is not touched here: the new cost takes effect at the
// next OnFrame or SetCurrentCD. The picture stays as it was when no icon is found for the attack
// type.
void SkillButton::SetSkillInfo(SkillInfo* targetSkillInfo, int skillLevel) {
    m_SkillInfo = targetSkillInfo;
    m_MPCost = 0;
    if (targetSkillInfo && skillLevel >= 1 && skillLevel <= targetSkillInfo->MaxSkilllevel())
        m_MPCost = targetSkillInfo->levelInfoArray[static_cast<size_t>(skillLevel - 1)].mpCost;
    const SkillIconInfo* icons = m_SkillIconInfo.Get();
    if (!icons || !targetSkillInfo || targetSkillInfo->skillAttackType == SkillAttackType::NONE) return;
    if (engine::Image* img = image())
        if (const SkillIconInfo::SkillIconDisplayInfo* info = icons->GetInfoByType(targetSkillInfo->skillAttackType))
            img->SetSprite(info->m_IconSprite.Get());
}

void SkillButton::StartCoolDown(float seconds) { SetCoolDown(seconds, seconds); }

void SkillButton::SetCoolDown(float remainSecond, float maxSecond) {
    // The total is stored first because SetCurrentCD divides by it for the overlay.
    m_TotalCD = maxSecond;
    SetCurrentCD(remainSecond);
}

void SkillButton::StopCoolDown() { SetCoolDown(0, 0); }

void SkillButton::SetCurrentCD(float value) {
    m_currentCD = std::max(value, 0.0f);
    const bool cooling = m_currentCD > 0;
    // Once the time is up, a skill's button is ready only with the MP for it:
    // it never passes through one ready frame while the unit is short.
    SetInteractable(!cooling && (!m_SkillInfo || m_NextUnitMP >= m_MPCost));
    if (engine::UIText* label = m_LbCDText.Get()) {
        const bool shown = m_ShowCDLabel && cooling;
        label->gameObject()->SetActive(shown);
        // The text is made only when the whole second shown changes.
        const int second = static_cast<int>(m_currentCD) + 1;
        // Adding 1 after truncation keeps the label from showing 0 while cooling: 2.3 seconds left
        // shows 3, and 0.4 shows 1.
        if (shown && second != m_LabelSecond) {
            m_LabelSecond = second;
            label->SetText(std::to_string(second));
        }
    }
    if (engine::Image* overlay = m_ImgCDLayer.Get()) {
        overlay->gameObject()->SetActive(cooling);
        // With 3 of 12 seconds left the overlay is a quarter full. A total of 0 or less would make
        // the division meaningless, so the overlay is shown full.
        if (cooling) overlay->SetFillAmount(m_TotalCD > 0 ? m_currentCD / m_TotalCD : 1.0f);
    }
}

// Clears the skill as well as the timer, so a skill assigned before this runs has to be assigned
// again.
void SkillButton::OnStarted() {
    m_TotalCD = 0;
    m_SkillInfo = nullptr;
    m_MPCost = 0;
    SetCurrentCD(0);
}

void SkillButton::OnFrame() {
    if (!m_SkillInfo) return;
    // A ready button whose MP verdict holds has nothing to do: no clock is
    // read for its profile section then.
    if (m_currentCD > 0) {
        engine::StepProfile::Scope scope(engine::StepProfile::Hud);
        // SetCurrentCD clamps at 0, so a long frame cannot leave a negative time, and it checks
        // the MP in the same call that ends the cool-down.
        SetCurrentCD(m_currentCD - engine::Time::deltaTime());
        return;
    }
    const bool enough = m_NextUnitMP >= m_MPCost;
    if (enough == interactable()) return;
    engine::StepProfile::Scope scope(engine::StepProfile::Hud);
    SetInteractable(enough);
}

void SkillButton::OnPointerDown(engine::PointerEventData& data) {
    (void)data;
    // A press on a disabled button is ignored altogether, so it does not turn into a held press
    // when the button becomes ready.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    m_pointerPressState = true;
    DoStateTransition(engine::SelectionState::Pressed, false);
}

void SkillButton::OnPointerUp(engine::PointerEventData& data) {
    (void)data;
    // The flag is cleared before the transition, which recomputes the press state from it and so
    // raises the release. A button that is not interactable skips the transition, having let go
    // when it went to Disabled.
    if (!isActiveAndEnabled()) return;
    m_pointerPressState = false;
    if (IsInteractable()) DoStateTransition(engine::SelectionState::Normal, false);
}

void SkillButton::OnDeselect(engine::BaseEventData& data) {
    m_pointerPressState = false;
    engine::Selectable::OnDeselect(data);
}

void SkillButton::OnDisabled() {
    engine::Selectable::OnDisabled();
    // The pointer that held it no longer reaches it.
    m_pointerPressState = false;
    // Reports the release directly instead of relying on a transition; if it was already reported,
    // nothing is raised.
    changePressState(false);
}

void SkillButton::DoStateTransition(engine::SelectionState state, bool instant) {
    // A button that can no longer be used lets go of the pointer holding it.
    if (state == engine::SelectionState::Disabled) m_pointerPressState = false;
    // The flag has to be settled before this point, since the press state is computed from it
    // right after.
    engine::Selectable::DoStateTransition(state, instant);
    changePressState(calculateNewPressState());
}

void SkillButton::changePressState(bool state) {
    if (state == m_pressState) return;
    // Stored before the events fire, so a handler that leads back here sees the new state and the
    // same change is not reported twice.
    m_pressState = state;
    if (state)
        OnPressed.Invoke();
    else
        OnReleased.Invoke();
}

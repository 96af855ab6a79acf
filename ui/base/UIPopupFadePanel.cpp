/*
 * Fades a panel by driving the animator's "isHidden" flag and switching the object's active state
 * around it. A fade-in activates the object first; a fade-out leaves it active until HidingWatch
 * sees the alpha reach zero.
 */
#include "ui/base/UIPopupFadePanel.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UIPopupFadePanel)

void UIPopupFadePanel::Reflect(engine::TypeBuilder<UIPopupFadePanel>& type) {
    type.Base<engine::Component>()
        .Method("FadeInPanel", &UIPopupFadePanel::FadeInPanel)
        .Method("FadeOutPanel", &UIPopupFadePanel::FadeOutPanel);
}

void UIPopupFadePanel::OnCreated() {
    m_PanelCanvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    m_PanelAnimator = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    if (engine::Animator* a = m_PanelAnimator.Get()) a->SetSpeed(DEFAULT_FADE_SPEED);
    if (!m_PanelCanvasGroup || !m_PanelAnimator)
        engine::Log::Warning("UIPopupFadePanel: " + DescribeForLog() + " has no " +
                             (m_PanelCanvasGroup ? "animator" : "alpha group") + "; it never becomes ready");
}

// Readiness follows the alpha group's interactable flag, which nothing here writes. Without a
// group the panel is not ready.
bool UIPopupFadePanel::m_IsReadyFade() const {
    const engine::CanvasGroup* g = m_PanelCanvasGroup.Get();
    return g && g->interactable();
}

void UIPopupFadePanel::FadeInPanel(float speed) {
    if (gameObject()->activeSelf()) return;
    StopAllRoutines();
    gameObject()->SetActive(true);
    if (engine::Animator* a = m_PanelAnimator.Get()) {
        a->SetSpeed(speed);
        a->SetBool("isHidden", false);
    }
}

void UIPopupFadePanel::FadeOutPanel(float speed) {
    if (!gameObject()->activeSelf()) return;
    // A repeated fade-out ends the earlier watch here, so one HidingWatch runs at a time.
    StopAllRoutines();
    if (engine::Animator* a = m_PanelAnimator.Get()) {
        a->SetSpeed(speed);
        a->SetBool("isHidden", true);
    }
    StartRoutine(HidingWatch());
}

// Looks at the alpha once per resume. If the group disappears, the loop ends and the object is
// deactivated at once.
engine::Routine UIPopupFadePanel::HidingWatch() {
    while (m_PanelCanvasGroup && m_PanelCanvasGroup->alpha() > 0) co_yield nullptr;
    gameObject()->SetActive(false);
}

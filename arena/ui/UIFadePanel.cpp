/*
 * Fades a panel by setting the animator's isHidden flag and then watching the alpha from a
 * routine. FadeInPanel activates the object and leaves CheckReadyToInteract to open input and call
 * FadeInFinish; FadeOutPanel closes input and leaves CheckAlphaDisable to deactivate the object. A
 * fade that goes ahead stops the routines first, so two watches never run against each other. The
 * start steps may hide or destroy the panel, hence the checks after them.
 */
#include "arena/ui/UIFadePanel.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::UIFadePanel)

namespace Zestrun {

void UIFadePanel::Reflect(engine::TypeBuilder<UIFadePanel>& type) {
    type.Base<engine::Component>()
        .Method("FadeInPanel", &UIFadePanel::FadeInPanel)
        .Method("FadeOutPanel", &UIFadePanel::FadeOutPanel);
}

void UIFadePanel::OnCreated() {
    m_PanelAnimator = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    m_PanelCanvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    if (engine::CanvasGroup* g = m_PanelCanvasGroup.Get()) {
        // Input off marks the panel as not ready, since m_IsReadyFade reads this same flag.
        g->SetInteractable(false);
        g->SetAlpha(0);
    }
    if (!m_PanelCanvasGroup || !m_PanelAnimator)
        engine::Log::Warning("Zestrun::UIFadePanel: " + DescribeForLog() + " has no " +
                             (m_PanelCanvasGroup ? "animator" : "alpha group") + "; it never becomes ready");
}

bool UIFadePanel::m_IsReadyFade() const {
    const engine::CanvasGroup* g = m_PanelCanvasGroup.Get();
    return g && g->interactable();
}

void UIFadePanel::FadeInPanel(float speed) {
    const engine::Ref<UIFadePanel> self(this);
    FadeInStart();
    if (!self || gameObject()->activeSelf()) return;
    // This also ends any routine a derived panel started on itself, including one from
    // FadeInStart.
    StopAllRoutines();
    gameObject()->SetActive(true);
    // An activation handler may have hidden or destroyed the panel again.
    if (!self || !gameObject()->activeInHierarchy()) return;
    if (engine::CanvasGroup* g = m_PanelCanvasGroup.Get()) {
        g->SetInteractable(false);
        g->SetBlocksRaycasts(false);
    }
    if (engine::Animator* a = m_PanelAnimator.Get()) {
        a->SetSpeed(speed);
        a->SetBool("isHidden", false);
    }
    // An alpha left at 1 would end the watch at its first check, before the fade has played.
    if (engine::CanvasGroup* g = m_PanelCanvasGroup.Get()) g->SetAlpha(0);
    StartRoutine(CheckReadyToInteract());
}

void UIFadePanel::FadeOutPanel(float speed) {
    if (!gameObject()->activeSelf()) return;
    const engine::Ref<UIFadePanel> self(this);
    // An interrupted fade-in never reports its finish.
    StopAllRoutines();
    if (engine::CanvasGroup* g = m_PanelCanvasGroup.Get()) {
        g->SetInteractable(false);
        g->SetBlocksRaycasts(false);
    }
    if (engine::Animator* a = m_PanelAnimator.Get()) {
        a->SetSpeed(speed);
        a->SetBool("isHidden", true);
    }
    FadeOutStart();
    if (!self || !gameObject()->activeInHierarchy()) return;
    StartRoutine(CheckAlphaDisable());
}

engine::Routine UIFadePanel::CheckReadyToInteract() {
    // Without an alpha group the fade can never be seen to end.
    if (!m_PanelCanvasGroup) co_return;
    while (m_PanelCanvasGroup && m_PanelCanvasGroup->alpha() < 1) co_yield nullptr;
    engine::CanvasGroup* g = m_PanelCanvasGroup.Get();
    // The wait also ends when the group is destroyed, and FadeInFinish is then not called.
    if (!g) co_return;
    g->SetInteractable(true);
    g->SetBlocksRaycasts(true);
    FadeInFinish();
}

// Without an alpha group the wait is skipped and the object is deactivated at once.
engine::Routine UIFadePanel::CheckAlphaDisable() {
    while (m_PanelCanvasGroup && m_PanelCanvasGroup->alpha() > 0) co_yield nullptr;
    if (engine::CanvasGroup* g = m_PanelCanvasGroup.Get()) {
        g->SetInteractable(true);
        g->SetBlocksRaycasts(true);
    }
    gameObject()->SetActive(false);
}

}  // namespace Zestrun

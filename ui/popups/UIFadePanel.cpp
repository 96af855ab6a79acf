/*
 * Switches a screen's object on and off around an animated fade. Each accepted request cancels the
 * routines already running, gives the animator its speed and isHidden flag, then starts a watch
 * that polls the alpha group. The animator does the fading itself; the watches only react to its
 * result, and because each request replaces the previous watch, the latest accepted one decides
 * how the screen ends up.
 */
#include "ui/popups/UIFadePanel.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UIFadePanel)

void UIFadePanel::Reflect(engine::TypeBuilder<UIFadePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_ForceBotBar", &UIFadePanel::m_ForceBotBar)
        .Field("m_Show3DScene", &UIFadePanel::m_Show3DScene)
        .Field("m_TitleTextGroup", &UIFadePanel::m_TitleTextGroup)
        .Field("m_TitleTextIndex", &UIFadePanel::m_TitleTextIndex)
        .Method("FadeInPanel", &UIFadePanel::FadeInPanel)
        .Method("FadeOutPanel", &UIFadePanel::FadeOutPanel);
}

void UIFadePanel::OnCreated() {
    m_PanelCanvasGroup = engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    m_PanelAnimator = engine::Ref<engine::Animator>(gameObject()->GetComponent<engine::Animator>());
    if (engine::Animator* a = m_PanelAnimator.Get())
        a->SetSpeed(DEFAULT_FADE_SPEED);
    if (!m_PanelCanvasGroup || !m_PanelAnimator)
        engine::Log::Warning("UIFadePanel: " + DescribeForLog() + " has no " +
                             (m_PanelCanvasGroup ? "animator" : "alpha group") + "; it never becomes ready");
}

// A screen that starts active hides itself.
void UIFadePanel::OnStarted() { FadeOutPanel(DEFAULT_FADE_SPEED); }

bool UIFadePanel::m_IsReadyFade() const {
    const engine::CanvasGroup* g = m_PanelCanvasGroup.Get();
    return g && g->interactable();
}

void UIFadePanel::FadeInPanel(float speed) {
    if (gameObject()->activeSelf()) return;
    StopAllRoutines();
    gameObject()->SetActive(true);
    if (engine::Animator* a = m_PanelAnimator.Get()) {
        a->SetSpeed(speed);
        a->SetBool("isHidden", false);
    }
    StartRoutine(ReadinessWatch());
}

void UIFadePanel::FadeOutPanel(float speed) {
    // The object stays active while it fades out, so a repeated call gets past this test: it
    // applies the new speed, sends FadeOutStart again and restarts the hiding watch.
    if (!gameObject()->activeSelf()) return;
    // Drops a readiness watch under way: an interrupted fade-in never
    // reports its finish.
    StopAllRoutines();
    if (engine::Animator* a = m_PanelAnimator.Get()) {
        a->SetSpeed(speed);
        a->SetBool("isHidden", true);
    }
    // Sent ahead of the watch, which deactivates the screen without waiting a frame when there is
    // no alpha group.
    gameObject()->SendMessageToChildren("FadeOutStart");
    StartRoutine(HidingWatch());
}

// Without an alpha group the condition never holds, so this keeps polling until the routine is
// stopped.
engine::Routine UIFadePanel::ReadinessWatch() {
    while (!m_IsReadyFade()) co_yield nullptr;
    gameObject()->SendMessageToChildren("FadeInFinish");
}

engine::Routine UIFadePanel::HidingWatch() {
    // Without an alpha group nothing would ever reach 0: hide at once.
    while (m_PanelCanvasGroup && m_PanelCanvasGroup->alpha() > 0) co_yield nullptr;
    // From here on activeSelf is false, which is what lets FadeInPanel accept the next request.
    gameObject()->SetActive(false);
}

/*
 * Shows a popup by activating it and clearing the animator's flag, and hides it by setting the
 * flag and leaving the deactivation to a routine, where each fade that goes ahead stops the
 * earlier routines so that the last request wins.
 */
#include "ui/popups/arena/ZestrunPopupAnimPanelBase.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(Zestrun::PopupAnimPanelBase)

namespace Zestrun {

void PopupAnimPanelBase::Reflect(engine::TypeBuilder<PopupAnimPanelBase>& type) {
    type.Base<PopupBase>()
        .Field("m_PanelCanvasGroup", &PopupAnimPanelBase::m_PanelCanvasGroup)
        .Field("m_PanelAnimator", &PopupAnimPanelBase::m_PanelAnimator)
        .Method("FadeInPanel", &PopupAnimPanelBase::FadeInPanel)
        .Method("FadeOutPanel", &PopupAnimPanelBase::FadeOutPanel);
}

void PopupAnimPanelBase::OnCreated() {
    if (engine::Animator* a = m_PanelAnimator.Get()) a->SetSpeed(DEFAULT_FADE_SPEED);
    if (!m_ActivatingForFadeIn) FadeOutPanel(DEFAULT_FADE_SPEED);
}

void PopupAnimPanelBase::Hide() {
    m_CanReplace = true;
    FadeOutPanel(DEFAULT_FADE_SPEED);
}

void PopupAnimPanelBase::FadeInPanel(float speed) {
    m_CanReplace = true;
    StopAllRoutines();
    if (!gameObject()->activeSelf()) {
        m_ActivatingForFadeIn = true;
        gameObject()->SetActive(true);
        m_ActivatingForFadeIn = false;
    }
    if (engine::Animator* a = m_PanelAnimator.Get()) {
        a->SetSpeed(speed);
        a->SetBool("isHidden", false);
    }
}

void PopupAnimPanelBase::FadeOutPanel(float speed) {
    // An inactive popup has nothing to fade, so its animator is left untouched.
    if (!gameObject()->activeSelf()) return;
    StopAllRoutines();
    if (engine::Animator* a = m_PanelAnimator.Get()) {
        a->SetSpeed(speed);
        a->SetBool("isHidden", true);
    }
    // Has to follow StopAllRoutines, which would end this watch as well.
    StartRoutine(HidingWatch());
}

engine::Routine PopupAnimPanelBase::HidingWatch() {
    // Looked at once at the start, then once per frame.
    while (m_PanelCanvasGroup && m_PanelCanvasGroup->alpha() > 0) co_yield nullptr;
    // Reached without any wait when no canvas group is set, so such a popup disappears before its
    // animation has played.
    gameObject()->SetActive(false);
}

}  // namespace Zestrun

#pragma once
// Zestrun::UIFadePanel — base of every arena menu panel: it fades the panel
// in and out through the panel's animator (one bool parameter, "isHidden":
// false drives the alpha group up to 1, true down to 0) and tells the panel
// when a fade starts and when it has ended, through five virtual steps that
// panels override.
//
// Only the alpha ends a fade: a fade-in is complete when the alpha reaches 1
// (the group then takes input and FadeInFinish runs), a fade-out when it
// reaches 0 (the group is left taking input, so a hidden panel counts as
// ready, and the object is deactivated). FadeInStart runs on every fade-in
// request, also for a panel already shown; otherwise a fade-in of an active
// panel and a fade-out of an inactive one are ignored. A new fade stops the
// watch of the one under way. A panel without an alpha group or animator
// warns at creation and never becomes ready.

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"

namespace Zestrun {

class UIFadePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFadePanel)
public:
    static constexpr float DEFAULT_FADE_SPEED = 2.0f;  // animator speed of every panel switch

    engine::Ref<engine::CanvasGroup> m_PanelCanvasGroup;  // alpha, input and raycasts of the whole panel
    engine::Ref<engine::Animator> m_PanelAnimator;        // plays the fade (taken at creation)

    // The alpha group exists and takes input: shown, or hidden after a completed fade-out.
    bool m_IsReadyFade() const;

    void FadeInPanel(float speed);
    void FadeOutPanel(float speed);

    // --- what panels override, in this order -------------------------------
    // True while the panel shows a sub page that the back key closes first.
    virtual bool NeedBackSubPage() { return false; }
    // Closes any sub page before the panel leaves the back stack.
    virtual void BackToMainPage_ClearSubPage() {}
    virtual void FadeOutStart() {}
    virtual void FadeInFinish() {}
    virtual void FadeInStart() {}

    void OnCreated() override;

private:
    engine::Routine CheckReadyToInteract();
    engine::Routine CheckAlphaDisable();
};

}  // namespace Zestrun

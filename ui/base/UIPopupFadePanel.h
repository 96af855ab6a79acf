#pragma once
// UIPopupFadePanel — the lighter twin of UIFadePanel for the content of a
// few popups: the same fades through the "isHidden" animation, without
// messages to the children, without the readiness watch, and nothing done
// before its first frame.

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"

class UIPopupFadePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIPopupFadePanel)
public:
    static constexpr float DEFAULT_FADE_SPEED = 2.0f;  // animation playback speed

    engine::Ref<engine::CanvasGroup> m_PanelCanvasGroup;  // the alpha group (taken at creation)
    engine::Ref<engine::Animator> m_PanelAnimator;        // the animator (taken at creation)

    bool m_IsReadyFade() const;
    void FadeInPanel(float speed);
    void FadeOutPanel(float speed);

    void OnCreated() override;

private:
    engine::Routine HidingWatch();
};

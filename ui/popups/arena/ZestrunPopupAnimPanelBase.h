#pragma once
// Zestrun::PopupAnimPanelBase — an arena popup that fades in and out
// through its animator's "isHidden" graph.
//
// Unlike the campaign's screen fade, FadeInPanel also runs on a popup that
// is already shown, so a new record refills a shown popup in place. A fade
// out hands the object back to inactive as soon as its alpha group reads 0
// (looked at once, then once a frame); a fade in stops that watch.
// m_CanReplace is true in every state the code reaches: it is set again by
// every fade in and every Hide.
//
// A popup copied inactive by its hub is created at its first activation,
// which is a fade in: the creation hook's fade out is skipped inside that
// activation, or it would hide (an alpha group authored at 0 reads 0 at
// once) the popup the fade in is showing.

#include "engine/anim/Animator.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/base/ZestrunPopupBase.h"

namespace Zestrun {

class PopupAnimPanelBase : public PopupBase {
    BD_REFLECT_OBJECT(PopupAnimPanelBase)
public:
    static constexpr float DEFAULT_FADE_SPEED = 2.0f;  // animator playback speed of both fades

    engine::Ref<engine::CanvasGroup> m_PanelCanvasGroup;  // the alpha group (set in the template)
    engine::Ref<engine::Animator> m_PanelAnimator;        // the "isHidden" animator (set in the template)
    bool m_CanReplace = true;                             // a new record may replace the shown one

    // Animator speed 2, then a fade out at speed 2 (a popup made shown hides).
    void OnCreated() override;
    // m_CanReplace = true, then a fade out at speed 2.
    void Hide() override;

    void FadeInPanel(float speed);
    void FadeOutPanel(float speed);

private:
    engine::Routine HidingWatch();

    bool m_ActivatingForFadeIn = false;  // inside the activation made by FadeInPanel
};

}  // namespace Zestrun

#pragma once
// UIFadePanel — a main-menu screen's side of the screen switcher: it fades
// the screen in and out through the screen's animator (one bool parameter,
// "isHidden": hidden drives the alpha group to 0, shown drives it up and
// turns the group interactable once the fade-in is complete), tells the
// screen's parts when a fade-out starts and when a fade-in has finished, and
// carries the settings the switcher reads.
//
// States: hidden (inactive), fading in (active, not interactable), shown
// (active, interactable), fading out (active, hide requested; deactivated
// once the alpha reaches 0). A fade-in asked of an active screen, or a
// fade-out of an inactive one, is ignored; a fade-out during a fade-in
// takes over at once and "FadeInFinish" is then never sent.
//
// "FadeOutStart" and "FadeInFinish" are sent by name to every component of
// every direct child of the screen's object; a child without a receiver is
// skipped. A screen without an alpha group or animator is never ready and
// warns at creation.

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/text/TextResLangGroupEnum.h"

class UIFadePanel : public engine::Component {
    BD_REFLECT_OBJECT(UIFadePanel)
public:
    static constexpr float DEFAULT_FADE_SPEED = 2.0f;  // animation playback speed of ordinary switches

    engine::Ref<engine::CanvasGroup> m_PanelCanvasGroup;  // the screen's alpha group (taken at creation)
    engine::Ref<engine::Animator> m_PanelAnimator;        // the screen's animator (taken at creation)
    bool m_ForceBotBar = false;                           // the screen wants the main menu's bottom bar
    bool m_Show3DScene = false;                           // the screen shows the 3D party platform
    TextResGroupEnum m_TitleTextGroup{};                  // group of the title text the switcher shows
    int32_t m_TitleTextIndex = 0;                         // index of the title text; 0: no title

    // The fade-in has completed: the alpha group exists and is interactable.
    bool m_IsReadyFade() const;

    void FadeInPanel(float speed);
    void FadeOutPanel(float speed);

    void OnCreated() override;
    void OnStarted() override;

private:
    engine::Routine ReadinessWatch();
    engine::Routine HidingWatch();
};

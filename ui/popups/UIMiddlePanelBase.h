#pragma once
// UIMiddlePanelBase — what the transition manager needs of the main menu's
// screen switcher: its ready event (raised once it has prepared its screens
// while a transition is pending) and showing a screen with an empty back
// stack. The switcher itself (back stack, screen preparation) derives from
// it. ShowingPanel lets a watcher (the walk reporter) see the shown screen.

#include "engine/core/app/Static.h"
#include "engine/core/events/Event.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

class UIFadePanel;

class UIMiddlePanelBase : public engine::Component {
    BD_REFLECT_OBJECT(UIMiddlePanelBase)
public:
    engine::Event<> m_ReadyEvent;  // raised when the screens are prepared and a transition waits

    // Shows the screen and forgets the back stack.
    virtual void ShowPanelWithCleanStack(UIFadePanel* panel) = 0;
    // The screen shown now (fading in or ready), or none.
    virtual UIFadePanel* ShowingPanel() const { return nullptr; }

    // The switcher of the loaded scene: the last one created, or none once
    // it is gone.
    static UIMiddlePanelBase* Current();

    void OnDestroyed() override;

protected:
    // Makes this the current switcher.
    void Register();

private:
    static engine::Static<engine::Ref<UIMiddlePanelBase>> s_Current;
};

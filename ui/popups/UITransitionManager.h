#pragma once
// UITransitionManager — hands the pending transition parameter to the main
// menu's screen switcher once the switcher is ready.
//
// m_TransitionParam is class-wide and outlives scene loads within one
// Application (a new Application starts without one). When the switcher
// raises its ready event, the parameter is shown (ShowPanel) and cleared,
// even when it names no screen. The first manager created registers itself;
// a later one, while the first lives, destroys its own object.

#include <string>
#include <vector>

#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "ui/popups/TransitionParam.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/popups/UIMiddlePanelBase.h"

class UITransitionManager : public engine::Component {
    BD_REFLECT_OBJECT(UITransitionManager)
public:
    static engine::Static<TransitionParamPtr> m_TransitionParam;  // the pending transition

    engine::Ref<UIMiddlePanelBase> m_MiddlePanel;          // the screen switcher
    std::vector<engine::Ref<UIFadePanel>> m_FadePanelList;  // the screens a transition can name

    static UITransitionManager* Instance();

    void OnSceneReady();
    void ShowPanel(const TransitionParamPtr& param);
    // The first screen of the list whose object name equals the name
    // ignoring case (ASCII, ordinal); none when there is none.
    UIFadePanel* GetUIFadePanel(const std::string& panelName) const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    static engine::Static<engine::Ref<UITransitionManager>> s_CurInstance;  // the registered manager
    bool m_Registered = false;  // this one became CurInstance
};

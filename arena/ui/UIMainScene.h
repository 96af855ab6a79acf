#pragma once
// Zestrun::UIMainScene — the arena menu scene's navigator: one full-screen
// panel shown at a time under the top bar, a back stack, and overlay panels
// that fade in over the current one.
//
// Start-up: the first navigator is the scene's Instance (a later one
// destroys its own object); the menu music plays; every UIFadePanel below
// the navigator, inactive ones included, is deactivated and registered under
// its object's name (a later panel of a name already taken is logged as an
// error and left out); a frame later the home panel shows.
//
// A switch (ShowPanel) first sets the main bar when its target is the home
// panel, then is dropped when the target is the panel showing, when the
// showing panel still fades in, or when the target is already active; else
// a stacking switch empties the stack (to the home panel) or pushes the
// showing panel, the showing panel fades out and the target fades in, both
// at DEFAULT_FADE_SPEED. Dropped requests are not queued.
//
// The back key: on the home panel it discards the menus' run-time data and
// loads the title scene; elsewhere it goes back one panel unless an arena
// popup is displayed.

#include <map>
#include <string>
#include <vector>

#include "arena/ui/UIFadePanel.h"
#include "arena/ui/UITopBarObj.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace Zestrun {

class UIMainScene : public engine::Component {
    BD_REFLECT_OBJECT(UIMainScene)
public:
    engine::Ref<engine::AudioClip> m_BgMusic;                        // menu music
    engine::Ref<UIFadePanel> m_IndexPanel;                           // the home panel
    engine::Ref<UITopBarObj> m_TopBarObj;                            // the scene's top bar
    engine::Ref<UIFadePanel> m_ShowingPanel;                         // the panel shown; none before start-up
    std::vector<engine::Ref<UIFadePanel>> m_MenuStack;               // back stack, top last
    std::map<std::string, engine::Ref<UIFadePanel>> m_FadePanelDict;  // the scene's panels by object name

    // The registered navigator, or null.
    static UIMainScene* Instance();

    // An unregistered name does nothing; the panel showing is refreshed
    // first when isSameRefresh is set; then a stacking switch.
    void ShowPanel(const std::string& panelName, bool isSameRefresh);
    void ShowPanel(UIFadePanel* targetPanel) { ShowPanel(targetPanel, true); }
    void ShowPanel(UIFadePanel* targetPanel, bool toStack);
    // Fades the panel in over the current one; the stack and the showing panel stay.
    void ShowOverlayPanel(const std::string& panelName);
    void ShowOverlayPanel(UIFadePanel* panel);
    // Clears the sub pages of the showing and every stacked panel (top
    // down), empties the stack, then switches without stacking.
    void ShowPanelWithCleanStack(UIFadePanel* targetPanel);
    // Closes the showing panel's sub page when it has one; else shows the
    // popped stack top, or the home panel with an empty stack.
    void BackToLastPanel();
    void BackToMainPanel();
    // Hides the showing panel at once and fades it in again.
    void RefreshSamePanel();
    UIFadePanel* GetFadePanel(const std::string& panelName) const;
    // No panel showing, or the home panel.
    bool isIndexPanel() const;

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::Routine InitAllDisablePanel();

    static engine::Static<engine::Ref<UIMainScene>> s_Instance;
};

}  // namespace Zestrun

#pragma once
// UIMiddlePanel — the main menu's screen switcher. Every menu screen is a
// UIFadePanel below it; it prepares them all at scene start, shows one at
// a time with a back stack, and per screen shows or hides the bottom bar
// (and its switch button) and the title bar.
//
// States: preparing (InitAllDisablePanel running, no screen shown),
// showing (one screen), switching (the old screen fading out while the new
// one fades in; a further switch is dropped, not queued, until the new
// screen is ready).
//
// Invariants: at most one screen is shown; a screen pushed on the back
// stack is never the shown one at that moment; the index screen is never
// pushed when it is the target (showing it with toStack clears the stack).
//
// After preparation a pending transition parameter is handed to the
// transition manager through m_ReadyEvent (discarded while a scripted
// tutorial runs); one naming no screen leaves the menu with no screen,
// with a warning naming it. Without a parameter the index screen opens.
//
// Content: m_BotBarPanel and m_IndexPanel are required (each missing one is
// one error naming the switcher's path; the rest runs without it); the
// title bar and its text and the 3D party platform are optional. Each
// switch to a screen shows the platform's stands when the screen shows the
// 3D scene, else hides them.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/ui/UIText.h"
#include "ui/popups/UIFadePanel.h"
#include "ui/popups/UIMiddlePanelBase.h"

class UI3DModelController;
class UIMainMenuBotBar;

class UIMiddlePanel : public UIMiddlePanelBase {
    BD_REFLECT_OBJECT(UIMiddlePanel)
public:
    static constexpr float SWITCH_FADE_SPEED = 2.0f;   // fade speed of ordinary switches
    static constexpr float PREPARE_FADE_SPEED = 200.0f; // fade speed of the preparation's hides

    engine::Ref<engine::GameObject> m_TitleBar;        // shown only for screens with a title
    engine::Ref<engine::UIText> m_TitleText;           // the title bar's text
    engine::Ref<UIMainMenuBotBar> m_BotBarPanel;       // the bottom bar
    engine::Ref<UI3DModelController> m_ModelControl;   // the 3D party platform, optional
    engine::Ref<UIFadePanel> m_IndexPanel;             // the index screen, root of the back stack
    engine::Ref<UIFadePanel> m_ShowingPanel;           // the screen shown now, or none
    std::vector<engine::Ref<UIFadePanel>> m_MenuStack; // the back stack, top last

    // ShowPanel with toStack true.
    void ShowPanel(UIFadePanel* target) { ShowPanel(target, true); }
    // The switch: refused while the target is shown, while the shown screen
    // still fades in, or while the target's object is active.
    void ShowPanel(UIFadePanel* target, bool toStack);
    void ShowPanelWithCleanStack(UIFadePanel* panel) override;
    // The screens' back buttons: the top of the stack, else the index screen.
    void BackToLastPanel();
    UIFadePanel* ShowingPanel() const override { return m_ShowingPanel.Get(); }

    void OnCreated() override;
    void OnStarted() override;

    // Screen preparation: waits for the profile, runs every screen through
    // its creation, hides them, then opens the first screen.
    engine::Routine InitAllDisablePanel();
};

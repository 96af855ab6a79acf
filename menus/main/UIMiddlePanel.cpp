/*
 * Switches between the menu screens below this object and keeps the way back. OnStarted launches
 * InitAllDisablePanel, which waits for the loaded profile, brings every screen to life and hides
 * it, then either raises m_ReadyEvent for a pending transition or opens the index screen. From
 * then on each switch passes through ShowPanel, which alone fades screens, moves m_ShowingPanel
 * and sets the bars. ShowPanelWithCleanStack and BackToLastPanel first arrange m_MenuStack
 * themselves and so call it with toStack false.
 */
#include "menus/main/UIMiddlePanel.h"

#include "engine/core/app/Log.h"
#include "foundation/text/TextResLang.h"
#include "menus/main/UIMainMenuBotBar.h"
#include "menus/party/UI3DModelController.h"
#include "profile/Inventory.h"
#include "tutorial/core/UITutorSystem.h"
#include "ui/popups/UITransitionManager.h"

BD_REGISTER_TYPE(UIMiddlePanel)

void UIMiddlePanel::Reflect(engine::TypeBuilder<UIMiddlePanel>& type) {
    type.Base<UIMiddlePanelBase>()
        .Field("m_TitleBar", &UIMiddlePanel::m_TitleBar)
        .Field("m_TitleText", &UIMiddlePanel::m_TitleText)
        .Field("m_BotBarPanel", &UIMiddlePanel::m_BotBarPanel)
        .Field("m_ModelControl", &UIMiddlePanel::m_ModelControl)
        .Field("m_IndexPanel", &UIMiddlePanel::m_IndexPanel)
        .Method("BackToLastPanel", &UIMiddlePanel::BackToLastPanel)
        .Method("ShowPanel", static_cast<void (UIMiddlePanel::*)(UIFadePanel*)>(&UIMiddlePanel::ShowPanel))
        .Method("ShowPanelWithCleanStack", &UIMiddlePanel::ShowPanelWithCleanStack);
}

void UIMiddlePanel::OnCreated() { Register(); }

void UIMiddlePanel::OnStarted() {
    if (!m_BotBarPanel) engine::Log::Error("UIMiddlePanel: " + gameObject()->GetPath() + " has no m_BotBarPanel");
    if (!m_IndexPanel) engine::Log::Error("UIMiddlePanel: " + gameObject()->GetPath() + " has no m_IndexPanel");
    m_MenuStack.clear();
    StartRoutine(InitAllDisablePanel());
}

void UIMiddlePanel::ShowPanel(UIFadePanel* target, bool toStack) {
    UIFadePanel* showing = m_ShowingPanel.Get();
    // Also covers a null target while no screen is shown.
    if (target == showing) return;
    if (showing && !showing->m_IsReadyFade()) return;  // still fading in: dropped, not queued
    // A screen that was just left keeps its object active until its fade-out ends. After A to B, a
    // request for A is therefore refused until A has gone inactive.
    if (target && target->gameObject()->activeSelf()) return;
    if (toStack) {
        // Example: index, then A, then B leaves the stack as index, A; going back from B pops A,
        // and going back once more pops index.
        if (target == m_IndexPanel.Get())
            m_MenuStack.clear();
        else if (showing)
            m_MenuStack.emplace_back(showing);
    }
    if (showing) showing->FadeOutPanel(SWITCH_FADE_SPEED);
    m_ShowingPanel = engine::Ref<UIFadePanel>(target);
    // A null target only hides the shown screen; the bars, the title and the models stay as they
    // were.
    if (!target) return;
    target->FadeInPanel(SWITCH_FADE_SPEED);
    if (UIMainMenuBotBar* bar = m_BotBarPanel.Get()) {
        if (target->m_ForceBotBar)
            bar->ShowPanel();
        else
            bar->HidePanel();
        // The switch button is the inverse of the forced bar: a screen that forces the bar offers
        // no button for it.
        if (engine::GameObject* sw = bar->m_SwitchButton.Get()) sw->SetActive(!target->m_ForceBotBar);
    }
    if (UI3DModelController* models = m_ModelControl.Get()) models->EnableModels(target->m_Show3DScene);
    engine::GameObject* titleBar = m_TitleBar.Get();
    // A title index of 0 marks a screen without a title. The bar is hidden too while the text
    // resource is not there yet.
    if (TextResLang::textResInstance->Get() && target->m_TitleTextIndex != 0) {
        if (engine::UIText* title = m_TitleText.Get())
            title->SetText(TextResLang::get(target->m_TitleTextGroup, target->m_TitleTextIndex));
        if (titleBar) titleBar->SetActive(true);
    } else if (titleBar) {
        titleBar->SetActive(false);
    }
}

void UIMiddlePanel::ShowPanelWithCleanStack(UIFadePanel* panel) {
    m_MenuStack.clear();
    ShowPanel(panel, false);
}

void UIMiddlePanel::BackToLastPanel() {
    // A screen destroyed while on the stack is passed over.
    while (!m_MenuStack.empty()) {
        // Copied out before pop_back, which destroys the stack's own element.
        engine::Ref<UIFadePanel> top = m_MenuStack.back();
        m_MenuStack.pop_back();
        if (UIFadePanel* panel = top.Get()) {
            // With toStack true the screen being left would be pushed, and pressing back again
            // would bounce between the same two screens.
            ShowPanel(panel, false);
            return;
        }
    }
    ShowPanel(m_IndexPanel.Get(), false);
}

engine::Routine UIMiddlePanel::InitAllDisablePanel() {
    for (;;) {
        // Asked for again every frame, as the profile instance itself may appear only later.
        Inventory* inv = Inventory::mainInstance();
        if (inv && inv->loadGameFinished) break;
        co_yield nullptr;
    }
    m_ShowingPanel = engine::Ref<UIFadePanel>();
    // References rather than raw pointers, because frames pass at the yields below and a screen
    // may be destroyed meanwhile.
    std::vector<engine::Ref<UIFadePanel>> screens;
    for (UIFadePanel* panel : gameObject()->GetComponentsInChildren<UIFadePanel>(true)) {
        screens.emplace_back(panel);
        panel->gameObject()->SetActive(true);
    }
    co_yield nullptr;  // each screen runs its creation code now
    for (const engine::Ref<UIFadePanel>& ref : screens) {
        UIFadePanel* panel = ref.Get();
        if (!panel) continue;
        panel->FadeOutPanel(PREPARE_FADE_SPEED);
        // Waits one frame for a screen that the very fast fade has not already switched off within
        // the call.
        if (panel->gameObject()->activeSelf()) co_yield nullptr;
    }
    // Must come before the pending transition is read, so that a running tutorial falls through to
    // the index screen.
    if (*UITutorSystem::InTutorMode) UITransitionManager::m_TransitionParam = TransitionParamPtr();
    if (const TransitionParamPtr pending = *UITransitionManager::m_TransitionParam) {
        const UITransitionManager* manager = UITransitionManager::Instance();
        if (!manager || !manager->GetUIFadePanel(pending->m_FadePanelName))
            engine::Log::Warning("UIMiddlePanel: the transition names no screen \"" + pending->m_FadePanelName +
                                 "\"; no screen is shown");
        m_ReadyEvent.Invoke();
        co_return;
    }
    if (UIFadePanel* index = m_IndexPanel.Get()) {
        // ShowPanel refuses a target whose object is active, so the index screen is forced off in
        // case its preparing fade has not finished.
        index->gameObject()->SetActive(false);
        ShowPanelWithCleanStack(index);
    }
}

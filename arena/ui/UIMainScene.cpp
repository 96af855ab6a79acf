/*
 * Moves the menu between full-screen panels on requests by name, by pointer or from the back key.
 * OnStarted runs InitAllDisablePanel, which fills m_FadePanelDict, and names resolve through
 * GetFadePanel only after that. Full-screen switches end in the ShowPanel overload taking toStack,
 * the one place that puts a panel in m_ShowingPanel. Stacking switches push onto m_MenuStack and
 * BackToLastPanel pops from it, while overlays touch neither.
 */
#include "arena/ui/UIMainScene.h"

#include "arena/ui/ArenaMenuSeam.h"
#include "arena/ui/UILoadingScene.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/Input.h"
#include "fx/audio/AudioMixerGroupManager.h"

BD_REGISTER_TYPE(Zestrun::UIMainScene)

namespace Zestrun {

engine::Static<engine::Ref<UIMainScene>> UIMainScene::s_Instance;

void UIMainScene::Reflect(engine::TypeBuilder<UIMainScene>& type) {
    type.Base<engine::Component>()
        .Field("m_BgMusic", &UIMainScene::m_BgMusic)
        .Field("m_IndexPanel", &UIMainScene::m_IndexPanel)
        .Field("m_TopBarObj", &UIMainScene::m_TopBarObj)
        .Method("ShowOverlayPanel", static_cast<void (UIMainScene::*)(const std::string&)>(&UIMainScene::ShowOverlayPanel))
        .Method("BackToLastPanel", &UIMainScene::BackToLastPanel)
        .Method("BackToMainPanel", &UIMainScene::BackToMainPanel);
}

UIMainScene* UIMainScene::Instance() { return s_Instance->Get(); }

void UIMainScene::OnCreated() {
    if (!s_Instance->Get()) s_Instance = engine::Ref<UIMainScene>(this);
}

void UIMainScene::OnStarted() {
    // Tries again for the slot, which is free by now if its holder was destroyed after OnCreated
    // ran.
    if (!s_Instance->Get()) s_Instance = engine::Ref<UIMainScene>(this);
    if (s_Instance->Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    m_MenuStack.clear();
    m_FadePanelDict.clear();
    if (AudioMixerGroupManager* audio = AudioMixerGroupManager::I()) audio->PlayBGM(m_BgMusic.Get(), true);
    StartRoutine(InitAllDisablePanel());
}

void UIMainScene::OnDestroyed() {
    // A duplicate fails this test when it is destroyed, so the registered navigator stays
    // reachable.
    if (s_Instance->Get() == this) s_Instance = engine::Ref<UIMainScene>();
}

engine::Routine UIMainScene::InitAllDisablePanel() {
    m_ShowingPanel = engine::Ref<UIFadePanel>();
    for (UIFadePanel* panel : gameObject()->GetComponentsInChildren<UIFadePanel>(true)) {
        // Comes before the name check, so a panel left out of the dictionary is hidden too. The
        // home panel must also be inactive, since ShowPanel drops a target that is already active.
        panel->gameObject()->SetActive(false);
        const std::string& name = panel->gameObject()->GetName();
        auto [at, added] = m_FadePanelDict.emplace(name, engine::Ref<UIFadePanel>(panel));
        if (!added)
            engine::Log::Error("Zestrun::UIMainScene: the panel name \"" + name + "\" is taken by " +
                               (at->second ? at->second->gameObject()->GetPath() : std::string("a destroyed panel")) +
                               "; " + panel->gameObject()->GetPath() + " is left out");
    }
    co_yield nullptr;
    ShowPanelWithCleanStack(m_IndexPanel.Get());
}

void UIMainScene::ShowPanel(const std::string& panelName, bool isSameRefresh) {
    UIFadePanel* panel = GetFadePanel(panelName);
    if (!panel) return;
    if (isSameRefresh && panel == m_ShowingPanel.Get()) RefreshSamePanel();
    ShowPanel(panel, true);
}

void UIMainScene::ShowPanel(UIFadePanel* targetPanel, bool toStack) {
    UIFadePanel* index = m_IndexPanel.Get();
    // Runs ahead of the tests below, so asking for the home panel restores the main bar even when
    // that panel is already showing.
    if (targetPanel && targetPanel == index)
        if (UITopBarObj* bar = m_TopBarObj.Get()) bar->SetupTopBar(false, "", true);
    UIFadePanel* showing = m_ShowingPanel.Get();
    if (targetPanel == showing) return;
    if (showing && !showing->m_IsReadyFade()) return;  // still fading in: dropped, not queued
    // An overlay is not recorded in m_ShowingPanel, so this is the test that catches one whose
    // object is active.
    if (targetPanel && targetPanel->gameObject()->activeSelf()) return;
    // From home, opening A and then B leaves the stack as [home], then [home, A]. Going back pops
    // A and shows it with toStack false, so B is not pushed and [home] remains.
    if (toStack) {
        if (targetPanel && targetPanel == index)
            m_MenuStack.clear();
        else if (showing)
            m_MenuStack.emplace_back(showing);
    }
    if (showing) showing->FadeOutPanel(UIFadePanel::DEFAULT_FADE_SPEED);
    m_ShowingPanel = engine::Ref<UIFadePanel>(targetPanel);
    if (targetPanel) targetPanel->FadeInPanel(UIFadePanel::DEFAULT_FADE_SPEED);
}

void UIMainScene::ShowOverlayPanel(const std::string& panelName) { ShowOverlayPanel(GetFadePanel(panelName)); }

void UIMainScene::ShowOverlayPanel(UIFadePanel* panel) {
    if (panel) panel->FadeInPanel(UIFadePanel::DEFAULT_FADE_SPEED);
}

void UIMainScene::ShowPanelWithCleanStack(UIFadePanel* targetPanel) {
    if (UIFadePanel* showing = m_ShowingPanel.Get()) showing->BackToMainPage_ClearSubPage();
    // A sub page's closing may change the stack: walk a copy.
    const std::vector<engine::Ref<UIFadePanel>> stacked = m_MenuStack;
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
        if (UIFadePanel* panel = it->Get()) panel->BackToMainPage_ClearSubPage();
    // Emptied after the walk, so entries added while sub pages were closing go too.
    m_MenuStack.clear();
    ShowPanel(targetPanel, false);
}

void UIMainScene::BackToLastPanel() {
    UIFadePanel* showing = m_ShowingPanel.Get();
    if (showing && showing->NeedBackSubPage()) {
        RefreshSamePanel();
        return;
    }
    UIFadePanel* target = m_IndexPanel.Get();
    if (!m_MenuStack.empty()) {
        target = m_MenuStack.back().Get();
        m_MenuStack.pop_back();
    }
    // Passing false keeps the panel being left off the stack; pushing it would make repeated back
    // steps bounce between two panels.
    ShowPanel(target, false);
}

void UIMainScene::BackToMainPanel() { ShowPanelWithCleanStack(m_IndexPanel.Get()); }

void UIMainScene::RefreshSamePanel() {
    UIFadePanel* showing = m_ShowingPanel.Get();
    if (!showing) return;
    // Deactivating may run code that destroys the panel; the Ref then reads null and the fade-in
    // is skipped.
    const engine::Ref<UIFadePanel> keep(showing);
    showing->gameObject()->SetActive(false);
    if (keep) keep->FadeInPanel(UIFadePanel::DEFAULT_FADE_SPEED);
}

UIFadePanel* UIMainScene::GetFadePanel(const std::string& panelName) const {
    auto it = m_FadePanelDict.find(panelName);
    return it == m_FadePanelDict.end() ? nullptr : it->second.Get();
}

bool UIMainScene::isIndexPanel() const {
    // With no panel showing, as before start-up ends, the back key also leaves for the title
    // scene.
    const UIFadePanel* showing = m_ShowingPanel.Get();
    return !showing || showing == m_IndexPanel.Get();
}

void UIMainScene::OnFrame() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) && !engine::Application::backKeyDown()) return;
    if (isIndexPanel()) {
        ArenaMenuSeam::DiscardRuntimeData();
        UILoadingScene::LoadGameStart();
        return;
    }
    if (!ArenaMenuSeam::IsArenaPopupDisplayed()) BackToLastPanel();
}

}  // namespace Zestrun

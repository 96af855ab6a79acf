/*
 * Switches the shop between its tabbed pages by name. The tabs, the first start and the transition
 * parameter all lead to ShowPanel, which sets the state of every page on each call and so does not
 * depend on which page was shown before.
 */
#include "shop/mall/UIShopPanel.h"

#include <memory>

#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(UIShopPanel::UIShopSubPanel)
BD_REGISTER_TYPE(UIShopPanel)

void UIShopPanel::UIShopSubPanel::Reflect(engine::TypeBuilder<UIShopSubPanel>& type) {
    type.Field("m_PanelName", &UIShopSubPanel::m_PanelName)
        .Field("m_SubBtn", &UIShopSubPanel::m_SubBtn)
        .Field("m_SubPanel", &UIShopSubPanel::m_SubPanel);
}

void UIShopPanel::Reflect(engine::TypeBuilder<UIShopPanel>& type) {
    type.Base<TransitionController>()
        .Field("m_SubPanelArray", &UIShopPanel::m_SubPanelArray)
        .Method("ShowPanel", &UIShopPanel::ShowPanel);
}

void UIShopPanel::ShowPanel(const std::string& panelName) {
    bool found = false;
    // The loop runs on after a match because the remaining pages still have to be switched off.
    // Pages sharing a name would all be shown.
    for (const UIShopSubPanel& page : m_SubPanelArray) {
        const bool shown = page.m_PanelName == panelName;
        found = found || shown;
        if (engine::Button* tab = page.m_SubBtn.Get()) tab->SetInteractable(!shown);
        if (engine::GameObject* root = page.m_SubPanel.Get()) root->SetActive(shown);
    }
    // insert reports true just for a name not yet in the set, so a repeated unknown name stays
    // silent.
    if (!found && m_WarnedNames.insert(panelName).second)
        engine::Log::Warning(gameObject()->GetName() + ": the shop has no page \"" + panelName + "\"");
}

void UIShopPanel::OnStarted() {
    m_Inited = true;
    if (!m_SubPanelArray.empty()) ShowPanel(m_SubPanelArray.front().m_PanelName);
}

void UIShopPanel::OnEnabled() {
    if (!m_TransitionParam) return;
    // The cast gives null for a parameter of another kind, which then falls through to the reset
    // below.
    if (const auto page = std::dynamic_pointer_cast<TransitionParamString>(m_TransitionParam)) {
        ShowPanel(page->m_Param);
        return;
    }
    m_TransitionParam.reset();
}

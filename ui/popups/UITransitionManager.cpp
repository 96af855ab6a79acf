/*
 * Carries a parameter across a scene change to the screen it names. The switcher's ready event,
 * subscribed to while this component is enabled, runs OnSceneReady, which passes the class-wide
 * parameter to ShowPanel and then clears it. ShowPanel looks the screen up by name, leaves the
 * parameter on its controller and has the switcher show it. The parameter must therefore be set
 * before the event is raised.
 */
#include "ui/popups/UITransitionManager.h"

#include <cctype>

#include "engine/core/object/GameObject.h"
#include "ui/popups/TransitionController.h"

BD_REGISTER_TYPE(UITransitionManager)

engine::Static<TransitionParamPtr> UITransitionManager::m_TransitionParam;
engine::Static<engine::Ref<UITransitionManager>> UITransitionManager::s_CurInstance;

void UITransitionManager::Reflect(engine::TypeBuilder<UITransitionManager>& type) {
    type.Base<engine::Component>()
        .Field("m_MiddlePanel", &UITransitionManager::m_MiddlePanel)
        .Field("m_FadePanelList", &UITransitionManager::m_FadePanelList)
        .Method("OnSceneReady", &UITransitionManager::OnSceneReady);
}

UITransitionManager* UITransitionManager::Instance() { return s_CurInstance->Get(); }

void UITransitionManager::OnCreated() {
    if (*s_CurInstance && s_CurInstance->Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    s_CurInstance = engine::Ref<UITransitionManager>(this);
    m_Registered = true;
}

void UITransitionManager::OnEnabled() {
    if (UIMiddlePanelBase* middle = m_MiddlePanel.Get())
        middle->m_ReadyEvent.Add(engine::Delegate<void()>(this, &UITransitionManager::OnSceneReady));
}

void UITransitionManager::OnDisabled() {
    // Removal builds the same object and method pair that OnEnabled added.
    if (UIMiddlePanelBase* middle = m_MiddlePanel.Get())
        middle->m_ReadyEvent.Remove(engine::Delegate<void()>(this, &UITransitionManager::OnSceneReady));
}

void UITransitionManager::OnDestroyed() {
    // A duplicate that destroyed its own object never became the instance, so its end leaves the
    // registered manager in place.
    if (s_CurInstance->Get() == this) s_CurInstance = engine::Ref<UITransitionManager>();
}

void UITransitionManager::OnSceneReady() {
    const TransitionParamPtr pending = *m_TransitionParam;
    if (!pending) return;
    ShowPanel(pending);
    m_TransitionParam = TransitionParamPtr();
}

void UITransitionManager::ShowPanel(const TransitionParamPtr& param) {
    UIMiddlePanelBase* middle = m_MiddlePanel.Get();
    if (!middle || !param) return;
    UIFadePanel* target = GetUIFadePanel(param->m_FadePanelName);
    if (!target) return;
    const std::vector<TransitionController*> controllers =
        target->gameObject()->GetComponentsInChildren<TransitionController>(true);
    // Only the first controller found receives the parameter, and before the screen is shown, so
    // it is already there when the screen starts up. A screen without a controller is still shown.
    if (!controllers.empty()) controllers.front()->m_TransitionParam = param;
    middle->ShowPanelWithCleanStack(target);
}

namespace {

// "Shop" equals "SHOP", while "Shop" and "Shop2" already differ in length. The unsigned char casts
// matter because tolower is undefined for negative values other than EOF.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

UIFadePanel* UITransitionManager::GetUIFadePanel(const std::string& panelName) const {
    for (const engine::Ref<UIFadePanel>& ref : m_FadePanelList)
        if (UIFadePanel* panel = ref.Get(); panel && EqualsIgnoringCase(panel->gameObject()->GetName(), panelName))
            return panel;
    return nullptr;
}

/*
 * Keeps one live top bar registered in s_Instance, so that other code can reach it through
 * Instance. OnCreated registers the component or destroys its object as a duplicate, and
 * OnDestroyed clears the registration.
 */
#include "ui/base/UIMainMenuTopBarBase.h"

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UIMainMenuTopBarBase::RewardTargetType)
BD_REGISTER_TYPE(UIMainMenuTopBarBase)

engine::Static<engine::Ref<UIMainMenuTopBarBase>> UIMainMenuTopBarBase::s_Instance;

void Reflect(engine::EnumBuilder<UIMainMenuTopBarBase::RewardTargetType>& e) {
    using T = UIMainMenuTopBarBase::RewardTargetType;
    e.Value("NONE", T::NONE).Value("FACE", T::FACE).Value("CRYSTAL", T::CRYSTAL).Value("CASH", T::CASH);
}

void UIMainMenuTopBarBase::Reflect(engine::TypeBuilder<UIMainMenuTopBarBase>& type) {
    type.Base<engine::Component>()
        .Field("m_CashBtn", &UIMainMenuTopBarBase::m_CashBtn)
        .Field("m_CashText", &UIMainMenuTopBarBase::m_CashText)
        .Field("m_GoldCoinText", &UIMainMenuTopBarBase::m_GoldCoinText)
        .Field("m_UnitFace", &UIMainMenuTopBarBase::m_UnitFace);
}

UIMainMenuTopBarBase* UIMainMenuTopBarBase::Instance() { return s_Instance->Get(); }

void UIMainMenuTopBarBase::OnCreated() {
    // The Ref tests false once its target is gone, so a new bar can take over after the old one.
    // The early return leaves the first bar registered.
    if (*s_Instance && s_Instance->Get() != this) {
        engine::Log::Warning("Multiple Top Bar Detected");
        engine::Object::Destroy(gameObject());
        return;
    }
    s_Instance = engine::Ref<UIMainMenuTopBarBase>(this);
}

// A rejected duplicate is destroyed too, so the registration is cleared only by the bar that holds
// it.
void UIMainMenuTopBarBase::OnDestroyed() {
    if (s_Instance->Get() == this) s_Instance = engine::Ref<UIMainMenuTopBarBase>();
}

#include "shop/popups/DrawEggEffectPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(DrawEggEffectPanel)

void DrawEggEffectPanel::Reflect(engine::TypeBuilder<DrawEggEffectPanel>& type) { type.Base<PopupBase>(); }

bool DrawEggEffectPanel::CanDisplay(const PopupInfoPtr& info) { return !IsDisplay() && PopupInfoAs<DrawEggEffectPopupInfo>(info) != nullptr; }

void DrawEggEffectPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<DrawEggEffectPopupInfo>(info);
    gameObject()->SetActive(true);
}

void DrawEggEffectPanel::Hide() {
    gameObject()->SetActive(false);
    if (m_Info && m_Info->m_CloseHandler) m_Info->m_CloseHandler();
}

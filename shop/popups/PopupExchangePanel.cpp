#include "shop/popups/PopupExchangePanel.h"

#include "engine/core/object/GameObject.h"
#include "tutorial/core/UITutorSystem.h"

BD_REGISTER_TYPE(PopupExchangePanel)

void PopupExchangePanel::Reflect(engine::TypeBuilder<PopupExchangePanel>& type) { type.Base<PopupBase>(); }

bool PopupExchangePanel::CanDisplay(const PopupInfoPtr& info) { return !IsDisplay() && PopupInfoAs<ExchangePopupInfo>(info) != nullptr && !*UITutorSystem::InTutorMode; }

void PopupExchangePanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<ExchangePopupInfo>(info);
    gameObject()->SetActive(true);
}

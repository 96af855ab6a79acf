#include "shop/popups/PopupBuyPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(PopupBuyPanel)

void PopupBuyPanel::Reflect(engine::TypeBuilder<PopupBuyPanel>& type) { type.Base<PopupBase>(); }

bool PopupBuyPanel::CanDisplay(const PopupInfoPtr& info) { return PopupInfoAs<BuyPopupInfo>(info) != nullptr; }

void PopupBuyPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<BuyPopupInfo>(info);
    gameObject()->SetActive(true);
}

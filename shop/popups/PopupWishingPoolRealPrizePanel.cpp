#include "shop/popups/PopupWishingPoolRealPrizePanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(PopupWishingPoolRealPrizePanel)

void PopupWishingPoolRealPrizePanel::Reflect(engine::TypeBuilder<PopupWishingPoolRealPrizePanel>& type) { type.Base<PopupBase>(); }

bool PopupWishingPoolRealPrizePanel::CanDisplay(const PopupInfoPtr& info) { return PopupInfoAs<PrizePopupInfo>(info) != nullptr; }

void PopupWishingPoolRealPrizePanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<PrizePopupInfo>(info);
    gameObject()->SetActive(true);
}

#include "shop/popups/PopupFreeLoginGiftPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(PopupFreeLoginGiftPanel)

void PopupFreeLoginGiftPanel::Reflect(engine::TypeBuilder<PopupFreeLoginGiftPanel>& type) { type.Base<PopupBase>(); }

bool PopupFreeLoginGiftPanel::IsGiftAvailable() { return false; }

bool PopupFreeLoginGiftPanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return !IsDisplay() && IsGiftAvailable();
}

void PopupFreeLoginGiftPanel::Display(const PopupInfoPtr& info) {
    if (CanDisplay(info)) gameObject()->SetActive(true);
}

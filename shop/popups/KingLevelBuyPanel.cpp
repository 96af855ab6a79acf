#include "shop/popups/KingLevelBuyPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(KingLevelBuyPanel)

void KingLevelBuyPanel::Reflect(engine::TypeBuilder<KingLevelBuyPanel>& type) { type.Base<PopupBase>(); }

bool KingLevelBuyPanel::CanDisplay(const PopupInfoPtr& info) { return !IsDisplay() && PopupInfoAs<KingLevelBuyPopupInfo>(info) != nullptr; }

void KingLevelBuyPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<KingLevelBuyPopupInfo>(info);
    gameObject()->SetActive(true);
}

#include "shop/popups/PopupGoodiesGoldcoinPanel.h"

#include "engine/core/object/GameObject.h"
#include "tutorial/core/UITutorSystem.h"
#include "profile/services/ConnectionManager.h"

BD_REGISTER_TYPE(PopupGoodiesGoldcoinPanel)

void PopupGoodiesGoldcoinPanel::Reflect(engine::TypeBuilder<PopupGoodiesGoldcoinPanel>& type) { type.Base<PopupBase>(); }

bool PopupGoodiesGoldcoinPanel::CanDisplay(const PopupInfoPtr& info) { return !IsDisplay() && PopupInfoAs<GoodiesGoldcoinInfo>(info) != nullptr && !*UITutorSystem::InTutorMode && !ConnectionManager::isDead() && ConnectionManager::Instance()->loadServerDataOk; }

void PopupGoodiesGoldcoinPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<GoodiesGoldcoinInfo>(info);
    gameObject()->SetActive(true);
}

#include "menus/popups/AgreementPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(AgreementPanel)

void AgreementPanel::Reflect(engine::TypeBuilder<AgreementPanel>& type) { type.Base<PopupBase>(); }

bool AgreementPanel::CanDisplay(const PopupInfoPtr& info) {
    return !IsDisplay() && PopupInfoAs<AgreementPopupInfo>(info) != nullptr;
}

void AgreementPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<AgreementPopupInfo>(info);
    gameObject()->SetActive(true);
}

/*
 * Shows a notice whose single button runs an action copied from the record at display time.
 */
#include "shop/popups/KingLevelBuyPanel.h"

#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(KingLevelBuyPanel)

void KingLevelBuyPanel::Reflect(engine::TypeBuilder<KingLevelBuyPanel>& type) {
    type.Base<PopupBase>().Field("m_Text", &KingLevelBuyPanel::m_Text).Method("OnButtonClicked", &KingLevelBuyPanel::OnButtonClicked);
}

bool KingLevelBuyPanel::CanDisplay(const PopupInfoPtr& info) { return !IsDisplay() && PopupInfoAs<KingLevelBuyPopupInfo>(info) != nullptr; }

void KingLevelBuyPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<KingLevelBuyPopupInfo>(info);
    gameObject()->SetActive(true);
    if (engine::UIText* text = m_Text.Get()) text->SetText(m_Info->m_Tips);
    m_Handler = m_Info->m_Handler;
}

void KingLevelBuyPanel::OnButtonClicked() {
    // Runs before Hide, so the popup still counts as shown: a handler that asks for this same
    // popup is turned down by CanDisplay.
    if (m_Handler) m_Handler.Invoke();
    Hide();
}

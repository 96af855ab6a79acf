/*
 * Sets both contact groups afresh on each enabling, so the messenger group follows the server type
 * read at that moment and is hidden when no connection manager is registered.
 */
#include "menus/main/UICustomerServicePanel.h"

#include "profile/services/ConnectionManager.h"

BD_REGISTER_TYPE(UICustomerServicePanel)

void UICustomerServicePanel::Reflect(engine::TypeBuilder<UICustomerServicePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_PhoneNumberGroup", &UICustomerServicePanel::m_PhoneNumberGroup)
        .Field("m_QQNumberGroup", &UICustomerServicePanel::m_QQNumberGroup);
}

void UICustomerServicePanel::OnEnabled() {
    if (engine::GameObject* phone = m_PhoneNumberGroup.Get()) phone->SetActive(true);
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (engine::GameObject* qq = m_QQNumberGroup.Get()) qq->SetActive(connection && connection->m_EnableCsBtnType == 2);
}

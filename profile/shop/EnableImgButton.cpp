/*
 * Switches a shop button according to the server's region data and exposes the button reference to
 * reflection.
 */
#include "profile/shop/EnableImgButton.h"

#include "profile/services/BuyButtonRegionData.h"
#include "profile/services/ConnectionManager.h"

BD_REGISTER_TYPE(EnableImgButton)

void EnableImgButton::Reflect(engine::TypeBuilder<EnableImgButton>& type) {
    type.Base<engine::Component>().Field("m_Button", &EnableImgButton::m_Button);
}

void EnableImgButton::OnCreated() {
    if (m_Button) m_Button->SetEnabled(false);
}

void EnableImgButton::OnEnabled() {
    ConnectionManager* connection = ConnectionManager::Registered();
    // Data that arrives after an activation takes effect only at the next one, since the switch is
    // read just here.
    if (m_Button && connection && connection->BuyButtonRegionData && connection->BuyButtonRegionData->EnableImgButton > 0)
        m_Button->SetEnabled(true);
}

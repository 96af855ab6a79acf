/*
 * Fills in the draw button on enabling, from the server's settings row and the profile's draw
 * count; nothing here refreshes it while it stays enabled.
 */
#include "shop/draws/UICashLuckyDrawFoolPanel.h"

#include <string>

#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/LuckyDrawDetailData.h"

BD_REGISTER_TYPE(UICashLuckyDrawFoolPanel)

void UICashLuckyDrawFoolPanel::Reflect(engine::TypeBuilder<UICashLuckyDrawFoolPanel>& type) {
    using P = UICashLuckyDrawFoolPanel;
    type.Base<engine::Component>()
        .Field("m_DrawButtonText", &P::m_DrawButtonText)
        .Field("m_DrawButtonCashIcon", &P::m_DrawButtonCashIcon)
        .Field("m_DrawButtonFreeIcon", &P::m_DrawButtonFreeIcon)
        .Field("m_DrawBtn", &P::m_DrawBtn)
        .Field("m_CurIndex", &P::m_CurIndex);
}

void UICashLuckyDrawFoolPanel::OnEnabled() {
    // Without a server, a profile or a filled row at m_CurIndex, the button keeps what it showed
    // before. A row inside the list can itself be null, hence the last test.
    const ConnectionManager* server = ConnectionManager::Registered();
    const Inventory* inv = Inventory::mainInstance();
    if (!server || !inv || !server->LuckyDrawDetail || m_CurIndex < 0 || size_t(m_CurIndex) >= server->LuckyDrawDetail->size() ||
        !(*server->LuckyDrawDetail)[size_t(m_CurIndex)])
        return;
    const bool free = inv->luckyDrawCount == 0;
    if (engine::UIText* price = m_DrawButtonText.Get()) {
        // The price is written even when the draw is free; only its object is hidden then.
        price->SetText(std::to_string((*server->LuckyDrawDetail)[size_t(m_CurIndex)]->CostPerDraw));
        price->gameObject()->SetActive(!free);
    }
    if (engine::GameObject* cash = m_DrawButtonCashIcon.Get()) cash->SetActive(!free);
    if (engine::GameObject* icon = m_DrawButtonFreeIcon.Get()) icon->SetActive(free);
}

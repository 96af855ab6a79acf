/*
 * Shows the prizes of the egg pool as a scroll list that is built once and then kept. Display does
 * all the work, and m_Filled separates the first showing from the rest.
 */
#include "shop/popups/DrawEggListPanel.h"

#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "profile/offline/EggPoolData.h"
#include "profile/offline/OfflineResourceLoader.h"

BD_REGISTER_TYPE(DrawEggListPanel)

void DrawEggListPanel::Reflect(engine::TypeBuilder<DrawEggListPanel>& type) {
    using P = DrawEggListPanel;
    type.Base<PopupBase>()
        .Field("m_ScrollRect", &P::m_ScrollRect)
        .Field("m_IconTemplate", &P::m_IconTemplate)
        .Field("m_FadePanel", &P::m_FadePanel);
}

void DrawEggListPanel::Display(const PopupInfoPtr&) {
    gameObject()->SetActive(true);
    if (m_Filled) return;
    // Set before the parts are checked, so the filling is tried once per panel, whatever it finds.
    m_Filled = true;
    UIInvItemSlot* iconTemplate = m_IconTemplate.Get();
    engine::ScrollRect* list = m_ScrollRect.Get();
    if (iconTemplate && list && list->content())
        if (const OfflineList<EggPoolData> prizes = OfflineResourceLoader::GetEggPoolDataList())
            for (const auto& prize : *prizes) {
                UIInvItemSlot* icon = engine::Instantiate(iconTemplate, list->content());
                icon->transform()->SetLocalScale(iconTemplate->transform()->localScale());
                icon->gameObject()->SetActive(true);
                icon->SetItemInfo(prize, true);
            }
    if (UIPopupFadePanel* fade = m_FadePanel.Get()) fade->FadeInPanel(FADE_SPEED);
}

/*
 * Offers the server's free login gift and grants it once per profile. Availability is not cached:
 * showing the panel and pressing OK both go through IsGiftAvailable, which looks for the stored
 * gift's UniqueId in the profile's freeLoginGiftGainArray. OnOK appends to that same array, so a
 * completed grant closes the gate for both paths.
 */
#include "shop/popups/PopupFreeLoginGiftPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/object/GameObject.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/shop/FreeLoginGiftData.h"

BD_REGISTER_TYPE(PopupFreeLoginGiftPanel)

void PopupFreeLoginGiftPanel::Reflect(engine::TypeBuilder<PopupFreeLoginGiftPanel>& type) {
    type.Base<PopupBase>()
        .Field("m_Picture", &PopupFreeLoginGiftPanel::m_Picture)
        .Field("m_OkText", &PopupFreeLoginGiftPanel::m_OkText)
        .Method("OnOK", &PopupFreeLoginGiftPanel::OnOK);
}

namespace {

// The stored gift with a UniqueId other than 0, or null.
const FreeLoginGiftDataFormatted* StoredGift() {
    const ConnectionManager* server = ConnectionManager::Registered();
    const FreeLoginGiftDataFormatted* gift = server ? server->FreeLoginGiftDataFormatted.get() : nullptr;
    // The formatted record and the raw data inside it can each be null. A non-null result
    // therefore lets callers read UniqueId without another check.
    if (!gift || !gift->m_FreeLoginGiftData || gift->m_FreeLoginGiftData->UniqueId == 0) return nullptr;
    return gift;
}

}  // namespace

bool PopupFreeLoginGiftPanel::IsGiftAvailable() {
    const FreeLoginGiftDataFormatted* gift = StoredGift();
    const Inventory* inv = Inventory::mainInstance();
    // Without a profile there is no list of taken gifts, so the gift counts as unavailable.
    if (!gift || !inv) return false;
    const auto& taken = inv->freeLoginGiftGainArray;
    return std::find(taken.begin(), taken.end(), gift->m_FreeLoginGiftData->UniqueId) == taken.end();
}

void PopupFreeLoginGiftPanel::OnStarted() {
    if (engine::UIText* caption = m_OkText.Get()) caption->SetText(TextResLang::get(TextResGroupEnum::Extra, 18));
}

bool PopupFreeLoginGiftPanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return IsGiftAvailable();
}

void PopupFreeLoginGiftPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    // CanDisplay has just passed, so StoredGift is not null here.
    if (engine::RawImage* picture = m_Picture.Get()) picture->SetTexture(StoredGift()->m_Texture.Get());
    gameObject()->SetActive(true);
}

void PopupFreeLoginGiftPanel::Hide() { gameObject()->SetActive(false); }

void PopupFreeLoginGiftPanel::OnOK() {
    // A gift already taken (a second press) or gone grants nothing.
    if (!IsGiftAvailable()) {
        Hide();
        return;
    }
    // IsGiftAvailable above already required a registered server and a profile, so neither pointer
    // is tested again.
    const FreeLoginGiftDataFormatted* gift = StoredGift();
    Inventory* inv = Inventory::mainInstance();
    const ConnectionManager* server = ConnectionManager::Registered();
    PopupHostSeam::ResourceList got;
    if (server->FreeLoginGiftResourceDataList)
        for (const auto& reward : *server->FreeLoginGiftResourceDataList)
            if (reward) got.push_back(reward);
    OfflineManager::Instance()->AddResourceData(&got, engine::Text(std::string("FreeLoginGift")));
    // The id is recorded even when the reward list is missing or empty; only the listing at the
    // end depends on got.
    inv->freeLoginGiftGainArray.push_back(gift->m_FreeLoginGiftData->UniqueId);
    inv->IsDirty(true);
    Hide();
    if (!got.empty())
        if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->ConfirmGotResources(std::move(got));
}

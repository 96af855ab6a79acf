/*
 * Draws a row of cards onto the promoted list and acts on the record at its first slot. Both
 * lookups go through List, which folds a missing connection, a missing list and an empty list into
 * one null, so their modulo runs only with a count above 0. NextCharInfo and PrevCharInfo just
 * shift m_CharArrayIndex; ReloadDisplay brings it back into range and redraws cards, model, price
 * and hint from it. The buttons for detail, try-out and unlock look slot 0 up again when pressed,
 * so no record is held between calls.
 */
#include "progression/promote/UIPromoteCharPanel.h"

#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/ResourceData.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/sections/PromoteCharData.h"
#include "progression/cards/UICardPanel.h"
#include "progression/preview/UICharModelRTLoader.h"
#include "progression/unlock/UICharacterUnlockGroup.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UIPromoteCharPanel)

void UIPromoteCharPanel::Reflect(engine::TypeBuilder<UIPromoteCharPanel>& type) {
    type.Base<engine::Component>()
        .Field("m_CardArray", &UIPromoteCharPanel::m_CardArray)
        .Field("m_ModelLoader", &UIPromoteCharPanel::m_ModelLoader)
        .Field("m_HintsIcon", &UIPromoteCharPanel::m_HintsIcon)
        .Field("m_CrystalCost", &UIPromoteCharPanel::m_CrystalCost)
        .Field("m_CrystalBuyButton", &UIPromoteCharPanel::m_CrystalBuyButton)
        .Field("showDetailEvent", &UIPromoteCharPanel::showDetailEvent)
        .Method("NextCharInfo", &UIPromoteCharPanel::NextCharInfo)
        .Method("PrevCharInfo", &UIPromoteCharPanel::PrevCharInfo)
        .Method("ShowCharDetail", &UIPromoteCharPanel::ShowCharDetail)
        .Method("GoTryUse", &UIPromoteCharPanel::GoTryUse)
        .Method("CrystalUnlock", &UIPromoteCharPanel::CrystalUnlock);
}

// The result points into the list the connection holds, so use it within the call and don't store
// it.
const std::vector<std::shared_ptr<PromoteCharData>>* UIPromoteCharPanel::List() const {
    const ConnectionManager* connection = ConnectionManager::Registered();
    if (!connection || !connection->NetPromoteCharDataList || connection->NetPromoteCharDataList->empty()) return nullptr;
    return &*connection->NetPromoteCharDataList;
}

int32_t UIPromoteCharPanel::m_MaxIndex() const {
    const auto* list = List();
    return list ? static_cast<int32_t>(list->size()) : 0;
}

std::shared_ptr<PromoteCharData> UIPromoteCharPanel::m_TargetPromoteData() const {
    const auto* list = List();
    if (!list) return nullptr;
    const int64_t count = static_cast<int64_t>(list->size());
    // A C++ remainder keeps the sign of the dividend, hence the added count and the second
    // remainder: index -1 of 5 gives -1, then 4, then 4.
    const int64_t at = ((static_cast<int64_t>(m_CharArrayIndex) % count) + count) % count;
    return (*list)[static_cast<size_t>(at)];
}

CharInfo* UIPromoteCharPanel::GetTargetCharInfo(int32_t slot) {
    const auto* list = List();
    if (!list) return nullptr;
    const int64_t count = static_cast<int64_t>(list->size());
    // The sum is taken in 64 bits, so slot plus index can't overflow. Slot 3 at index 4 of 5
    // records gives 7 mod 5 = 2. With more cards than records the same record fills several cards:
    // of 2 records, slots 0 and 2 get the same one.
    const int64_t at = (((static_cast<int64_t>(slot) + m_CharArrayIndex) % count) + count) % count;
    const std::shared_ptr<PromoteCharData>& record = (*list)[static_cast<size_t>(at)];
    // An empty entry has no id to report, so it yields none without a warning.
    if (!record) return nullptr;
    const Inventory* inv = Inventory::mainInstance();
    CharInfo* d = inv && inv->charInfoRes ? inv->charInfoRes->getCharInfo(record->CharInfoId) : nullptr;
    // insert reports true only for an id that was not yet in the set, which keeps the lookups of
    // every redraw from logging it again. A missing inventory or definition table counts as no
    // definition here too.
    if (!d && m_WarnedIds.insert(record->CharInfoId).second)
        engine::Log::Warning("UIPromoteCharPanel: the promoted character " + std::to_string(record->CharInfoId) +
                             " names no character definition");
    return d;
}

// The first showing enables the screen before it is started: the start
// draws it, later showings redraw on enabling.
void UIPromoteCharPanel::OnStarted() {
    m_Inited = true;
    ReloadDisplay();
}

void UIPromoteCharPanel::OnEnabled() {
    if (m_Inited) ReloadDisplay();
}

void UIPromoteCharPanel::ReloadDisplay() {
    const int32_t count = m_MaxIndex();
    // Without records the index keeps whatever the arrows made of it; the next display that has a
    // list brings it into range.
    if (count == 0) return;
    // Stepping back from 0 lands on the last record: -1 of 5 becomes 4. The remainder below then
    // turns 5 into 0 and also catches an index left from a longer list, so from here on it lies in
    // 0 to count - 1.
    if (m_CharArrayIndex < 0) m_CharArrayIndex = count - 1;
    m_CharArrayIndex %= count;
    for (size_t i = 0; i < m_CardArray.size(); ++i) {
        UICardPanel* card = m_CardArray[i].Get();
        if (!card) continue;
        CharInfo* d = GetTargetCharInfo(static_cast<int32_t>(i));
        card->gameObject()->SetActive(d != nullptr);
        card->SetCardDetail(d, false);
    }
    const std::shared_ptr<PromoteCharData> record = m_TargetPromoteData();
    CharInfo* first = GetTargetCharInfo(0);
    // ScaleOffset is a percentage: 80 gives a scale of 0.8. Without a record the scale is 1.
    if (UICharModelRTLoader* loader = m_ModelLoader.Get())
        loader->SetCharInfo(first, record ? static_cast<float>(record->ScaleOffset) / 100.0f : 1.0f);
    // A missing definition is priced 0, so the test that hides the buy button for an unpriced
    // character covers it as well.
    const int32_t cost = first ? first->crystalUnlockCost : 0;
    if (engine::UIText* t = m_CrystalCost.Get()) t->SetText(std::to_string(cost));
    if (engine::GameObject* b = m_CrystalBuyButton.Get()) b->SetActive(cost > 0);
    engine::Texture2D* hint = record ? record->iconImage.Get() : nullptr;
    if (engine::RawImage* icon = m_HintsIcon.Get()) {
        // The texture is set even when it is null, so the previous record's picture is dropped.
        // The native size comes from the texture and is therefore taken after it, and only when
        // there is one.
        icon->SetTexture(hint);
        if (hint) icon->SetNativeSize();
        icon->gameObject()->SetActive(hint != nullptr);
    }
    if (MenuWalkReport::Listening())
        MenuWalkReport::Say("promote: " + std::to_string(count) + " first=" +
                            std::to_string(record ? record->CharInfoId : 0) + " cost=" + std::to_string(cost) +
                            " hint=" + (hint ? "on" : "off"));
}

void UIPromoteCharPanel::NextCharInfo() {
    ++m_CharArrayIndex;
    ReloadDisplay();
}

void UIPromoteCharPanel::PrevCharInfo() {
    --m_CharArrayIndex;
    ReloadDisplay();
}

void UIPromoteCharPanel::ShowCharDetail() {
    if (CharInfo* d = GetTargetCharInfo(0)) showDetailEvent.Invoke(d->charInfoId);
}

// StartDemonstration refuses a null definition itself, so the lookup needs no check here.
void UIPromoteCharPanel::GoTryUse() { UICharacterUnlockGroup::StartDemonstration(GetTargetCharInfo(0)); }

void UIPromoteCharPanel::CrystalUnlock() {
    CharInfo* d = GetTargetCharInfo(0);
    Inventory* inv = Inventory::mainInstance();
    // A price of 0 or less means not for sale here, not free.
    if (!d || !inv || d->crystalUnlockCost <= 0) return;
    // A balance equal to the price is enough: 100 goldcoin buys a character that costs 100.
    if (inv->getQuantityResource(QuantityResourceEnum::GOLDCOIN) < d->crystalUnlockCost) return;
    inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, d->crystalUnlockCost, UNLOCK_REASON);
    // Ownership has to be asked before addCharAttrib below, or a character just bought would look
    // like one owned before.
    if (inv->getCharAttrib(d->charInfoId)) {
        const int32_t shards = d->GetReturnShardCountForRare(d->initRare);
        PopupPanel* popups = PopupPanel::Instance();
        // Without a shard item, a shard count above 0 or a popup panel only the popup is skipped;
        // addCharAttrib runs either way.
        if (d->shardItem && shards > 0 && popups) {
            auto reward = std::make_shared<ResourceData>();
            reward->ResourceType = engine::Text(std::string("item"));
            reward->ItemOrCharInfoId = d->shardItem->itemId;
            reward->Qty = shards;
            popups->ConfirmGotResources({reward});
        }
    }
    // For an owned character the profile grants the shards instead.
    inv->addCharAttrib(d, -1, -1, 1, true);
}

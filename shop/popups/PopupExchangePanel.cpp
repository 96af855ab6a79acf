/*
 * Trades super shards for a character's own shards, in an amount set by a slider. UpdateItem is
 * the centre: it derives itemId and exchangeRate from the character in the record, sets the
 * slider's range from the stock held and rewrites the texts and icons. Display calls it once and
 * each slider change calls it again through OnValueChange. OnExchangeBtnPress relies on the itemId
 * and exchangeRate left by the last UpdateItem, but reads the stock afresh before it changes
 * anything.
 */
#include "shop/popups/PopupExchangePanel.h"

#include <memory>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"
#include "profile/records/ResourceData.h"
#include "profile/services/PopupHostSeam.h"
#include "tutorial/core/UITutorSystem.h"

BD_REGISTER_TYPE(PopupExchangePanel)

void PopupExchangePanel::Reflect(engine::TypeBuilder<PopupExchangePanel>& type) {
    type.Base<PopupBase>()
        .Field("m_ExchangeTitle", &PopupExchangePanel::m_ExchangeTitle)
        .Field("m_ExchangeRateTitle", &PopupExchangePanel::m_ExchangeRateTitle)
        .Field("m_ExchangeRateText", &PopupExchangePanel::m_ExchangeRateText)
        .Field("m_ExchangeRateText_Shard", &PopupExchangePanel::m_ExchangeRateText_Shard)
        .Field("m_ExchangeText", &PopupExchangePanel::m_ExchangeText)
        .Field("m_ExchangeText_Shard", &PopupExchangePanel::m_ExchangeText_Shard)
        .Field("m_MinText", &PopupExchangePanel::m_MinText)
        .Field("m_MaxText", &PopupExchangePanel::m_MaxText)
        .Field("m_SuperShardCount", &PopupExchangePanel::m_SuperShardCount)
        .Field("m_ExchangeBtnText", &PopupExchangePanel::m_ExchangeBtnText)
        .Field("m_ExchangeRateIcon", &PopupExchangePanel::m_ExchangeRateIcon)
        .Field("m_SuperShardIcon", &PopupExchangePanel::m_SuperShardIcon)
        .Field("m_ExchangeRateCharShardIcon", &PopupExchangePanel::m_ExchangeRateCharShardIcon)
        .Field("m_CharShardIcon", &PopupExchangePanel::m_CharShardIcon)
        .Field("m_Slider", &PopupExchangePanel::m_Slider)
        .Method("OnValueChange", &PopupExchangePanel::OnValueChange)
        .Method("OnPlusBtnPress", &PopupExchangePanel::OnPlusBtnPress)
        .Method("OnReduceBtnPress", &PopupExchangePanel::OnReduceBtnPress)
        .Method("OnExchangeBtnPress", &PopupExchangePanel::OnExchangeBtnPress);
}

namespace {

std::string Text(TextResGroupEnum group, int32_t index) { return TextResLang::get(group, index); }

void Put(const engine::Ref<engine::UIText>& ref, const std::string& text) {
    if (engine::UIText* t = ref.Get()) t->SetText(text);
}

}  // namespace

bool PopupExchangePanel::CanDisplay(const PopupInfoPtr& info) {
    return !IsDisplay() && PopupInfoAs<ExchangePopupInfo>(info) != nullptr && !*UITutorSystem::InTutorMode;
}

void PopupExchangePanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    m_Info = PopupInfoAs<ExchangePopupInfo>(info);
    gameObject()->SetActive(true);
    Put(m_ExchangeRateTitle, Text(TextResGroupEnum::UIText, 211));
    Put(m_ExchangeTitle, Text(TextResGroupEnum::UIText, 212));
    Put(m_ExchangeBtnText, Text(TextResGroupEnum::UIText, 213));
    // Reset without a change event, so the refresh comes from the UpdateItem call below and not
    // from OnValueChange.
    if (engine::Slider* slider = m_Slider.Get()) slider->SetValueWithoutNotify(0.0f);
    UpdateItem();
}

// Looked up on each call from the id in the record, so no pointer to the definition is kept. The
// result is null before the first record or without an inventory, and callers must check it.
CharInfo* PopupExchangePanel::Character() const {
    const Inventory* inv = Inventory::mainInstance();
    return inv && inv->charInfoRes && m_Info ? inv->charInfoRes->getCharInfo(m_Info->m_CharId) : nullptr;
}

// An itemId of 0 means no super shard has been selected yet and gives null.
InvItemInfo* PopupExchangePanel::SuperShard() const {
    const Inventory* inv = Inventory::mainInstance();
    return inv && inv->invItemInfoRes && itemId > 0 ? inv->invItemInfoRes->getItemInfo(itemId) : nullptr;
}

void PopupExchangePanel::UpdateItem() {
    Inventory* inv = Inventory::mainInstance();
    CharInfo* character = Character();
    if (character) {
        const int32_t element = int32_t(character->defaultDamageElementType);
        // Element 1 gives 4249 - 1 + 1 = 4249 and element 5 gives 4253, which relies on the five
        // item ids being consecutive and in element order.
        if (element >= 1 && element <= 5) itemId = SUPER_SHARD_IMPACT - 1 + element;
        exchangeRate = character->superShardExchangeRate;
        // The insert reports true only for an id not yet in the set, so the warning appears once
        // per character although this method runs at every slider change. The rate is tested
        // first, so the set holds only characters with a bad rate.
        if (exchangeRate < 1 && m_WarnedRates.insert(character->charInfoId).second)
            engine::Log::Warning("PopupExchangePanel: character " + std::to_string(character->charInfoId) +
                                 " has super-shard exchange rate " + std::to_string(exchangeRate) +
                                 "; it cannot be exchanged");
    }
    const int32_t held = inv && itemId > 0 ? inv->getItemQtyX(itemId) : 0;
    // A rate below 1 makes nothing: the slider stays at 0.
    const int32_t most = exchangeRate >= 1 ? held / exchangeRate : 0;
    Put(m_MinText, most < 1 ? "0" : "1");
    Put(m_MaxText, most < 1 ? "0" : std::to_string(most));
    if (engine::Slider* slider = m_Slider.Get()) {
        // The range is set before the slider's value is read further down, so the amount shown is
        // read under the new limits.
        slider->SetMinValue(most < 1 ? 0.0f : 1.0f);
        slider->SetMaxValue(most < 1 ? 0.0f : float(most));
    }
    InvItemInfo* superShard = SuperShard();
    // Everything below needs the super shard's name or icon. The slider range and its end labels
    // are already up to date at this point.
    if (!superShard) return;
    const std::string charName = character ? character->DisplayName() : std::string();
    // Cut to a whole number in the same way as in OnExchangeBtnPress, so the amount shown is the
    // amount exchanged.
    const int32_t value = m_Slider ? int32_t(m_Slider->value()) : 0;
    Put(m_ExchangeRateText, CompositeFormat::Format(Text(TextResGroupEnum::UIText, 210), exchangeRate, superShard->DisplayName()));
    Put(m_ExchangeRateText_Shard, CompositeFormat::Format(Text(TextResGroupEnum::UIText, 214), 1, charName));
    if (engine::RawImage* icon = m_ExchangeRateIcon.Get()) icon->SetTexture(superShard->iconTexture());
    if (engine::RawImage* icon = m_SuperShardIcon.Get()) icon->SetTexture(superShard->iconTexture());
    Put(m_SuperShardCount, CompositeFormat::Format(Text(TextResGroupEnum::UIText, 209), held));
    Put(m_ExchangeText, Text(TextResGroupEnum::UIText, 208));
    Put(m_ExchangeText_Shard, CompositeFormat::Format(Text(TextResGroupEnum::UIText, 214), value, charName));
    InvItemInfo* shard = character ? character->shardItem.Get() : nullptr;
    engine::Texture2D* shardIcon = shard ? shard->iconTexture() : nullptr;
    // Both face icons get the same texture, or null when the character or its shard item is
    // missing, so the previous character's icon is not kept.
    for (const engine::Ref<UIFaceIcon>& face : {m_ExchangeRateCharShardIcon, m_CharShardIcon})
        if (face && face->m_FaceIcon) face->m_FaceIcon->SetTexture(shardIcon);
}

// The passed value is not used, as UpdateItem reads the slider itself.
void PopupExchangePanel::OnValueChange(float) { UpdateItem(); }

// One press is one character shard. SetValue is used here, not the silent variant from Display, so
// that the change can reach OnValueChange and refresh the texts.
void PopupExchangePanel::OnPlusBtnPress() {
    if (engine::Slider* slider = m_Slider.Get()) slider->SetValue(slider->value() + 1.0f);
}

void PopupExchangePanel::OnReduceBtnPress() {
    if (engine::Slider* slider = m_Slider.Get()) slider->SetValue(slider->value() - 1.0f);
}

void PopupExchangePanel::OnExchangeBtnPress() {
    CharInfo* character = Character();
    if (!character) return;
    Inventory* inv = Inventory::mainInstance();
    PopupHostSeam* hub = PopupHostSeam::Host();
    // Without a slider the count is 0, which leads to the message at the end.
    const int32_t count = m_Slider ? int32_t(m_Slider->value()) : 0;
    if (inv && count > 0 && itemId > 0 && exchangeRate >= 1) {
        const std::shared_ptr<InvItemData> held = inv->getItemData(itemId);
        InvItemInfo* shard = character->shardItem.Get();
        // The stock is compared again at the moment of the press, since it may have changed since
        // the slider's range was set. A rate of 10 and a count of 3 need 30.
        if (held && held->qty >= exchangeRate * count && shard) {
            const std::shared_ptr<InvItemData> stack = inv->getItemData(shard->itemId);
            // Tested before either stack is touched, so a refusal needs no undoing. With a maximum
            // of 99, a stack of 94 takes 5 more, while 95 would reach 100 and is refused.
            if (stack && stack->qty + count > shard->maxQty) {
                if (hub) hub->Confirm(Text(TextResGroupEnum::Popup, 93));
                return;
            }
            inv->addInvItemQty(shard, count);
            // Removes the same product that was compared with the stock above, so the stack cannot
            // drop below zero.
            inv->removeInvItemQty(SuperShard(), exchangeRate * count);
            if (hub) {
                // The record only tells the hub what to show; the shards were already added above.
                auto got = std::make_shared<ResourceData>();
                got->ResourceType = std::string("item");
                got->ItemOrCharInfoId = shard->itemId;
                got->Qty = count;
                hub->ConfirmGotResources(PopupHostSeam::ResourceList{got});
            }
        }
        // The caller's action runs while the popup is still active, and after the inventory has
        // changed, so it reads the new quantities.
        if (m_Info && m_Info->m_ExchangeOkHandler) m_Info->m_ExchangeOkHandler.Invoke();
        Hide();
        return;
    }
    // Reached when the count is 0, no super shard is selected, the rate is below 1 or there is no
    // inventory. The popup stays open.
    if (!hub) return;
    if (InvItemInfo* superShard = SuperShard())
        hub->Confirm(CompositeFormat::Format(Text(TextResGroupEnum::Popup, 94), superShard->DisplayName()));
    else
        hub->Confirm(Text(TextResGroupEnum::Popup, 42));
}

/*
 * Draws one day of a gift track from the agent its owner has set. OnCreated makes the reward icon
 * once; DataChanged can then be called repeatedly and sets the slot's parts from the current
 * status and gift. The base holds the drawing, while the two slot types supply Status and Gift
 * from their own kind of agent, and the login slot adds its effect through ShowEffect.
 */
#include "shop/gifts/UIDayLoginSlot.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/services/DownloadDayGiftData.h"

BD_REGISTER_TYPE(UIDayLoginSlotBase)
BD_REGISTER_TYPE(UIDayLoginSlot)
BD_REGISTER_TYPE(UIDayLoginVipSlot)

void UIDayLoginSlotBase::Reflect(engine::TypeBuilder<UIDayLoginSlotBase>& type) {
    using S = UIDayLoginSlotBase;
    // m_Item is not registered because it is made at run time by OnCreated.
    type.Base<engine::Component>()
        .Field("m_ItemTemplate", &S::m_ItemTemplate)
        .Field("m_ItemPos", &S::m_ItemPos)
        .Field("m_Highlight", &S::m_Highlight)
        .Field("m_GotMask", &S::m_GotMask)
        .Field("m_GotIcon", &S::m_GotIcon)
        .Field("m_GotSprites", &S::m_GotSprites)
        .Field("m_DayText", &S::m_DayText)
        .Field("m_QtyText", &S::m_QtyText)
        .Field("m_NameText", &S::m_NameText);
}

void UIDayLoginSlot::Reflect(engine::TypeBuilder<UIDayLoginSlot>& type) {
    type.Base<UIDayLoginSlotBase>().Field("m_FXEffect", &UIDayLoginSlot::m_FXEffect);
}

void UIDayLoginVipSlot::Reflect(engine::TypeBuilder<UIDayLoginVipSlot>& type) { type.Base<UIDayLoginSlotBase>(); }

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
void ShowText(engine::UIText* text, bool shown) {
    if (text) text->gameObject()->SetActive(shown);
}
void Put(engine::UIText* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void UIDayLoginSlotBase::OnCreated() {
    UIInvItemSlot* templ = m_ItemTemplate.Get();
    engine::Transform* at = m_ItemPos.Get();
    // Without a template or a place m_Item stays empty, and DataChanged then leaves the icon out
    // but still draws the rest.
    if (!templ || !at) return;
    UIInvItemSlot* icon = engine::Instantiate(templ, at);
    icon->transform()->SetLocalScale(templ->transform()->localScale());
    icon->gameObject()->SetActive(true);
    m_Item = engine::Ref<UIInvItemSlot>(icon);
}

void UIDayLoginSlotBase::DataChanged() {
    const std::shared_ptr<DownloadDayGiftData> gift = Gift();
    const DayGiftVipStatus status = Status();
    if (UIInvItemSlot* icon = m_Item.Get(); icon && gift) {
        icon->SetItemInfo(gift, false);
        // Hidden after SetItemInfo, so whatever that call does to the name cannot leave it
        // visible.
        if (engine::UIText* name = icon->m_ItemName.Get()) name->gameObject()->SetActive(false);
    }
    Show(m_Highlight.Get(), status == DayGiftVipStatus::Ok);
    // Without a gift the day text is still written, with day 0.
    const int32_t day = gift ? gift->Day : 0;
    Put(m_DayText.Get(), CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 7), std::to_string(day)));
    const bool taken = status == DayGiftVipStatus::AlreadyPick;
    Show(m_GotMask.Get(), taken);
    if (engine::Image* got = m_GotIcon.Get()) {
        got->gameObject()->SetActive(taken);
        // The sprite goes in first because the native size is taken from it. With no sprites
        // listed, the icon keeps the one it has.
        if (taken && !m_GotSprites.empty()) {
            got->SetSprite(m_GotSprites.front().Get());
            got->SetNativeSize();
        }
    }
    ShowText(m_QtyText.Get(), !taken);
    ShowText(m_NameText.Get(), !taken);
    ShowEffect(!taken);
    // The name and quantity are hidden by now, so their old texts can stay.
    if (taken) return;
    if (!gift) return;
    const std::string name = gift->GetDisplayName();
    const std::string qty = std::to_string(gift->Qty);
    // A gift named "Gold" with quantity 500 reads "Gold500" for these two types and "Gold" with
    // "x500" for others. The empty text clears a quantity left from an earlier draw.
    if (gift->IsType("cash") || gift->IsType("goldcoin")) {
        Put(m_NameText.Get(), CompositeFormat::Format("{0}{1}", name, qty));
        Put(m_QtyText.Get(), "");
    } else {
        Put(m_NameText.Get(), name);
        Put(m_QtyText.Get(), CompositeFormat::Format("x{0}", qty));
    }
}

DayGiftVipStatus UIDayLoginSlot::Status() {
    // Converts by number, not by name, so the login status values must keep matching those of
    // DayGiftVipStatus.
    return m_DayGiftLoginAgent ? DayGiftVipStatus(int32_t(m_DayGiftLoginAgent->CheckPickStatus())) : DayGiftVipStatus::NotFound;
}

std::shared_ptr<DownloadDayGiftData> UIDayLoginSlot::Gift() {
    return m_DayGiftLoginAgent ? m_DayGiftLoginAgent->DayGiftData() : nullptr;
}

void UIDayLoginSlot::ShowEffect(bool notTaken) {
    const std::shared_ptr<DownloadDayGiftData> gift = Gift();
    const int32_t day = gift ? gift->Day : 0;
    // A slot without a gift counts as day 0 and so shows no effect.
    Show(m_FXEffect.Get(), notTaken && (day == 2 || day == 3 || day == 7));
}

DayGiftVipStatus UIDayLoginVipSlot::Status() {
    // Passed on unchanged, so this slot can also answer the missing VIP level statuses that the
    // screen checks for.
    return m_DayGiftVipLoginAgent ? m_DayGiftVipLoginAgent->CheckPickStatus() : DayGiftVipStatus::NotFound;
}

std::shared_ptr<DownloadDayGiftData> UIDayLoginVipSlot::Gift() {
    return m_DayGiftVipLoginAgent ? m_DayGiftVipLoginAgent->DayGiftData() : nullptr;
}

/*
 * Shows the month card and the member card and hands out each card's gift for the current server
 * date. UpdateDisplay derives both views from ConnectionManager and Inventory, with ShowCard
 * applying the layout they share. Both gain buttons run through GainCardGift, which checks the
 * card, stamps the date and then calls a card-specific callback that grants, reports to the hub
 * and refreshes the view. The rules for valid and takeable cards are Inventory's; this code passes
 * them the server's date, not the device's.
 */
#include "shop/popups/PopupGoodiesGoldcoinPanel.h"

#include "engine/core/object/Transform.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/TextResLang.h"
#include "foundation/text/CompositeFormat.h"
#include "profile/Inventory.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/PopupHostSeam.h"
#include "tutorial/core/UITutorSystem.h"

BD_REGISTER_TYPE(PopupGoodiesGoldcoinPanel)

void PopupGoodiesGoldcoinPanel::Reflect(engine::TypeBuilder<PopupGoodiesGoldcoinPanel>& type) {
    using P = PopupGoodiesGoldcoinPanel;
    type.Base<PopupBase>()
        .Field("m_PopupFadePanel", &P::m_PopupFadePanel)
        .Field("m_MonthCardRoot", &P::m_MonthCardRoot)
        .Field("m_MonthCardRemainDays", &P::m_MonthCardRemainDays)
        .Field("m_MonthCardCanGainHint", &P::m_MonthCardCanGainHint)
        .Field("m_MonthCardGain", &P::m_MonthCardGain)
        .Field("m_MonthCardBtnBg", &P::m_MonthCardBtnBg)
        .Field("m_MonthCard_CmBg", &P::m_MonthCard_CmBg)
        .Field("m_MonthCard_Normal", &P::m_MonthCard_Normal)
        .Field("m_MemberCardRoot", &P::m_MemberCardRoot)
        .Field("m_MemberCardRemainDays", &P::m_MemberCardRemainDays)
        .Field("m_MemberCardCanGainHint", &P::m_MemberCardCanGainHint)
        .Field("m_MemeberCardGain", &P::m_MemeberCardGain)
        .Method("GainMonthCardGift", &P::GainMonthCardGift)
        .Method("GainMemberCardGift", &P::GainMemberCardGift);
}

namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// Treats a registered server whose data has not loaded like no server, so CanDisplay and
// GainCardGift share one test.
ConnectionManager* LoadedServer() {
    ConnectionManager* server = ConnectionManager::Registered();
    return server && server->loadServerDataOk ? server : nullptr;
}

// One card's lines: its valid days, the can-take hint, and the gain button
// with the remaining-days line while the card is active.
void ShowCard(engine::UIText* days, engine::GameObject* hint, engine::GameObject* gain, int32_t validDays, bool canPick,
              bool available) {
    if (days) {
        // For 12 valid days the text is Extra 83 formatted with "12". The text's parent is
        // switched rather than the text itself, so whatever else sits on that line disappears with
        // it.
        days->SetText(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 83), std::to_string(validDays)));
        if (engine::Transform* line = days->transform()->parent()) line->gameObject()->SetActive(available);
    }
    Show(hint, canPick);
    Show(gain, available);
}

std::shared_ptr<ResourceData> Entry(const char* type, int32_t id, int32_t qty) {
    auto entry = std::make_shared<ResourceData>();
    entry->ResourceType = std::string(type);
    entry->ItemOrCharInfoId = id;
    entry->Qty = qty;
    return entry;
}

}  // namespace

bool PopupGoodiesGoldcoinPanel::CanDisplay(const PopupInfoPtr& info) {
    // Refusing a second Display while the panel is up keeps the open popup's m_Info from being
    // replaced, which would lose its close handler.
    return !IsDisplay() && PopupInfoAs<GoodiesGoldcoinInfo>(info) != nullptr && !*UITutorSystem::InTutorMode &&
           LoadedServer() != nullptr;
}

void PopupGoodiesGoldcoinPanel::Display(const PopupInfoPtr& info) {
    if (!CanDisplay(info)) return;
    if (UIPopupFadePanel* fade = m_PopupFadePanel.Get()) fade->FadeInPanel(UIPopupFadePanel::DEFAULT_FADE_SPEED);
    m_Info = PopupInfoAs<GoodiesGoldcoinInfo>(info);
    UpdateDisplay();
    gameObject()->SetActive(true);
}

void PopupGoodiesGoldcoinPanel::Hide() {
    gameObject()->SetActive(false);
    // The panel is already inactive when the handler runs. Both the record and its handler are
    // optional.
    if (m_Info && m_Info->m_CloseHandler) m_Info->m_CloseHandler();
}

void PopupGoodiesGoldcoinPanel::UpdateDisplay() {
    ConnectionManager* server = ConnectionManager::Registered();
    const Inventory* inv = Inventory::mainInstance();
    if (!server || !inv) return;
    // One date serves every query of this refresh, so days, hint and button describe the same day.
    const engine::DateTime today = server->ServerDate;
    Show(m_MemberCardRoot.Get(), server->enableMemberCard);
    Show(m_MonthCardRoot.Get(), server->enableMonthCard);
    // A switched-off card has its root hidden above, so its lines are left as they were.
    if (server->enableMemberCard)
        ShowCard(m_MemberCardRemainDays.Get(), m_MemberCardCanGainHint.Get(), m_MemeberCardGain.Get(),
                 inv->GetMemberCardValidDay(today), inv->IsMemberCardCanPick(today), inv->IsMemberCardAvailable(today));
    if (server->enableMonthCard)
        ShowCard(m_MonthCardRemainDays.Get(), m_MonthCardCanGainHint.Get(), m_MonthCardGain.Get(),
                 inv->GetMonthCardValidDay(today), inv->IsMonthCardCanPick(today), inv->IsMonthCardAvailable(today));
    const bool channel4 = GameConfig::GameBuildTarget == GameConfig::BuildTarget::PAVIK_CHANNEL_4;
    if (engine::Image* cm = m_MonthCard_CmBg.Get()) cm->gameObject()->SetActive(channel4);
    // The target graphic follows the same build choice as the background. The casts give both
    // branches of the conditional one common type.
    if (engine::Button* bg = m_MonthCardBtnBg.Get())
        bg->SetTargetGraphic(channel4 ? static_cast<engine::Graphic*>(m_MonthCard_CmBg.Get())
                                      : static_cast<engine::Graphic*>(m_MonthCard_Normal.Get()));
}

namespace {

// The checks both cards share: the gift is taken when it can be on the
// server date (`take` grants and reports it); a second press that date
// shows Popup 76; without server data or an active card nothing happens.
template <class Take>
void GainCardGift(bool (Inventory::*available)(engine::DateTime) const,
                  bool (Inventory::*canPick)(engine::DateTime) const, engine::DateTime Inventory::*lastGain, Take take) {
    ConnectionManager* server = LoadedServer();
    Inventory* inv = Inventory::mainInstance();
    if (!server || !inv) return;
    const engine::DateTime today = server->ServerDate;
    // The card is checked afresh at each press rather than taken from what UpdateDisplay last
    // drew.
    if (!(inv->*available)(today)) return;
    if ((inv->*canPick)(today)) {
        // The date is stamped before take runs, so the UpdateDisplay call at the end of each
        // callback already reads the new date. Moving it after take would redraw the card from the
        // old one.
        inv->*lastGain = today;
        take(*inv);
    } else if (inv->*lastGain == today) {
        // Reached when canPick refuses and the stored date equals today: a gift gained on the 5th
        // and pressed again on the 5th ends here, while a refusal with any other stored date stays
        // silent.
        if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->Confirm(TextResLang::get(TextResGroupEnum::Popup, 76));
    }
}

}  // namespace

void PopupGoodiesGoldcoinPanel::GainMonthCardGift() {
    // The member pointers select the month card's checks and its own date field, so taking this
    // gift leaves the member card's date alone.
    GainCardGift(&Inventory::IsMonthCardAvailable, &Inventory::IsMonthCardCanPick, &Inventory::monthCardLastGainGiftDate,
                 [this](Inventory& inv) {
                     // The coins are added to the profile directly. The entry reported to the hub
                     // below uses the same constant, so the granted and the reported amount agree.
                     inv.addQuantityResource(QuantityResourceEnum::GOLDCOIN, MONTH_CARD_GOLDCOIN,
                                             engine::Text(std::string("monthCardGift")));
                     inv.IsDirty(true);
                     inv.MonthCardStatusChanged();
                     if (PopupHostSeam* hub = PopupHostSeam::Host())
                         hub->ConfirmItemmallStatus(ItemmallStatus::Ok, {Entry("goldcoin", 0, MONTH_CARD_GOLDCOIN)});
                     UpdateDisplay();
                 });
}

void PopupGoodiesGoldcoinPanel::GainMemberCardGift() {
    GainCardGift(&Inventory::IsMemberCardAvailable, &Inventory::IsMemberCardCanPick, &Inventory::memberCardLastGainGiftDate,
                 [this](Inventory& inv) {
                     inv.IsDirty(true);
                     inv.MemberCardStatusChanged();
                     std::vector<std::shared_ptr<ResourceData>> gift;
                     // Builds four entries of 10, 40 items in all; the same list is granted first
                     // and then reported.
                     for (const int32_t id : MEMBER_CARD_ITEMS) gift.push_back(Entry("item", id, MEMBER_CARD_ITEM_QTY));
                     OfflineManager::Instance()->AddResourceData(&gift, engine::Text(std::string("memberCardGift")));
                     if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->ConfirmItemmallStatus(ItemmallStatus::Ok, gift);
                     UpdateDisplay();
                 });
}

/*
 * Groups the server's top-up rewards into tiers and builds the rows anew when the popup opens.
 * Tiers and CanGetReward read the same ConnectionManager list, and both start with
 * IsRunningActivity, which is what lets them dereference the server pointers afterwards. The panel
 * itself grants nothing: Display hands each tier's rewards to its UIRmbRewardSlot, and claims are
 * looked up in the profile by requirement.
 */
#include "shop/popups/PopupRmbRewardEventPanel.h"

#include <algorithm>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/DateTime.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/services/ConnectionManager.h"
#include "profile/shop/RmbRewardData.h"
#include "profile/shop/RmbRewardEventDetailData.h"
#include "shop/popups/UIRmbRewardSlot.h"

BD_REGISTER_TYPE(PopupRmbRewardEventPanel)

void PopupRmbRewardEventPanel::Reflect(engine::TypeBuilder<PopupRmbRewardEventPanel>& type) {
    type.Base<PopupBase>()
        .Field("m_EventTime", &PopupRmbRewardEventPanel::m_EventTime)
        .Field("m_RewardParent", &PopupRmbRewardEventPanel::m_RewardParent)
        .Field("m_RewardSlotTemplate", &PopupRmbRewardEventPanel::m_RewardSlotTemplate);
}

engine::Static<bool> PopupRmbRewardEventPanel::alreadyPoped{false};

bool PopupRmbRewardEventPanel::IsRunningActivity() {
    const ConnectionManager* server = ConnectionManager::Registered();
    // Only the list's size is tested; single entries may still be null, so the loops below check
    // each one.
    return server && server->RmbRewardEventDetail && server->RmbRewardDataList && !server->RmbRewardDataList->empty();
}

int32_t PopupRmbRewardEventPanel::TotalUnits() {
    const Inventory* inv = Inventory::mainInstance();
    // Integer division drops the remainder: 599 gives 5, so a tier of 6 is not reached until 600.
    return inv ? inv->rmbAccCount / 100 : 0;
}

bool PopupRmbRewardEventPanel::IsClaimed(int32_t req) {
    const Inventory* inv = Inventory::mainInstance();
    if (!inv) return false;
    // Claims are stored by requirement, not by reward, so rewards that share a requirement count
    // as one claim.
    return std::find(inv->rmbRewardGainArray.begin(), inv->rmbRewardGainArray.end(), req) != inv->rmbRewardGainArray.end();
}

bool PopupRmbRewardEventPanel::CanGetReward() {
    if (!IsRunningActivity()) return false;
    const int32_t total = TotalUnits();
    // With a total of 120, a claimed tier of 60 and an open tier of 100, the first is passed over
    // and the second returns true.
    for (const auto& reward : *ConnectionManager::Registered()->RmbRewardDataList)
        if (reward && reward->ReqAccRMB <= total && !IsClaimed(reward->ReqAccRMB)) return true;
    return false;
}

std::vector<PopupRmbRewardEventPanel::EventGiftSlotData> PopupRmbRewardEventPanel::Tiers() {
    std::vector<EventGiftSlotData> tiers;
    if (!IsRunningActivity()) return tiers;
    for (const auto& reward : *ConnectionManager::Registered()->RmbRewardDataList) {
        if (!reward) continue;
        // The linear search keeps tiers in order of first appearance: requirements 30, 6, 30 give
        // a tier of 30 with two rewards, then a tier of 6 with one.
        auto tier = std::find_if(tiers.begin(), tiers.end(), [&](const EventGiftSlotData& t) { return t.ReqAccRMB == reward->ReqAccRMB; });
        // Inserting may reallocate the vector, so tier takes the iterator that insert returns.
        if (tier == tiers.end()) tier = tiers.insert(tiers.end(), EventGiftSlotData{reward->ReqAccRMB, {}});
        tier->GiftList.push_back(reward);
    }
    return tiers;
}

bool PopupRmbRewardEventPanel::CanDisplay(const PopupInfoPtr& info) {
    (void)info;
    return !IsDisplay() && IsRunningActivity();
}

namespace {

// A server date written "yyyy.MM.dd"; a text that is no date shows empty,
// with one warning naming its field, and the popup works on.
std::string EventDate(const engine::Text& text, const char* field) {
    engine::DateTime date;
    if (text && engine::DateTime::TryParse(*text, date)) return date.ToString("yyyy.MM.dd");
    engine::Log::Warning(std::string("RmbRewardEventPanel: the event's ") + field + " is not a date");
    return std::string();
}

}  // namespace

void PopupRmbRewardEventPanel::Display(const PopupInfoPtr& info) {
    // A refused call returns before alreadyPoped is set, so it does not count as this run's
    // showing.
    if (!CanDisplay(info)) return;
    *alreadyPoped = true;
    const RmbRewardEventDetailData& event = *ConnectionManager::Registered()->RmbRewardEventDetail;
    if (engine::UIText* time = m_EventTime.Get())
        time->SetText(CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 81),
                                              EventDate(event.StartTime, "StartTime"), EventDate(event.EndTime, "EndTime")));
    std::vector<EventGiftSlotData> tiers = Tiers();
    const std::vector<UIRmbRewardSlot*> rows =
        rmb_reward::ReplaceChildren(m_RewardParent.Get(), m_RewardSlotTemplate.Get(), tiers.size());
    // The gift lists are moved into the rows, so tiers must not be read for them after this loop.
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->SetupSlot(tiers[i].ReqAccRMB, std::move(tiers[i].GiftList));
    gameObject()->SetActive(true);
}

void PopupRmbRewardEventPanel::Hide() { gameObject()->SetActive(false); }

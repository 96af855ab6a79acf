/*
 * Fills the token event screen from the reward list and event record held by ConnectionManager,
 * and spends the player's tokens on its two exchanges. ReloadDisplay writes the names, costs and
 * icons and starts the countdown, while a subscription to the inventory, held from OnEnabled to
 * OnDisabled, keeps the token count current. Both exchanges follow one order: work out the cost,
 * compare it with the balance, take the tokens, then hand the reward to OfflineManager. Popups go
 * through PopupHostSeam and are skipped when there is no host.
 */
#include "shop/rewards/UITokenEventPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/DateTime.h"
#include "engine/core/time/Time.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/PopupHostSeam.h"
#include "profile/shop/TokenEventDetailData.h"
#include "profile/shop/TokenEventItemData.h"
#include "progression/preview/UICharModelRTLoader.h"

BD_REGISTER_TYPE(UITokenEventPanel)

void UITokenEventPanel::Reflect(engine::TypeBuilder<UITokenEventPanel>& type) {
    using P = UITokenEventPanel;
    type.Base<engine::Component>()
        .Field("m_ModelName", &P::m_ModelName)
        .Field("m_EventTimeLeft", &P::m_EventTimeLeft)
        .Field("m_TokenCount", &P::m_TokenCount)
        .Field("m_ModelTokenCost", &P::m_ModelTokenCost)
        .Field("m_BoxTokenCost", &P::m_BoxTokenCost)
        .Field("m_ModelLoader", &P::m_ModelLoader)
        .Field("m_TokenIcon", &P::m_TokenIcon)
        .Field("m_NotEnoughtTokenPopup", &P::m_NotEnoughtTokenPopup)
        .Method("OnExchangeCharPressed", &P::OnExchangeCharPressed)
        .Method("OnExchangeBoxPressed", &P::OnExchangeBoxPressed)
        .Method("ShowTokenHints", &P::ShowTokenHints);
}

namespace {

// Returns the live list by reference, or a shared empty one when there is no server or list, so
// callers can loop without a null check.
const UITokenEventPanel::Rewards& HeldRewards() {
    static const UITokenEventPanel::Rewards kNone;
    const ConnectionManager* server = ConnectionManager::Registered();
    return server && server->TokenEventDataList ? *server->TokenEventDataList : kNone;
}

// The event character's reward: the first that is no box prize and grants a character.
const TokenEventItemData* CharReward() {
    // An IsBoxItem other than 1 counts as no box prize. The raw pointer returned is still owned by
    // the held list, so use it at once and do not store it.
    for (const auto& reward : HeldRewards())
        if (reward && reward->IsBoxItem != 1 && reward->GetCharInfo()) return reward.get();
    return nullptr;
}

int32_t Tokens() {
    const Inventory* inv = Inventory::mainInstance();
    return inv ? inv->getQuantityResource(QuantityResourceEnum::TOKEN) : 0;
}

void SetText(const engine::Ref<engine::UIText>& text, const std::string& value) {
    if (engine::UIText* t = text.Get()) t->SetText(value);
}

}  // namespace

// List order matters, because each passed prize lowers r for the next. With weights 30 and 70 and
// r = 45, the first fails (30 < 45) and leaves 15, which the second covers.
const TokenEventItemData* UITokenEventPanel::PickBoxPrize(const Rewards& rewards, int32_t r) {
    for (const auto& reward : rewards) {
        if (!reward || reward->IsBoxItem != 1) continue;
        if (reward->BoxChance >= r) return reward.get();
        r -= reward->BoxChance;
    }
    return nullptr;
}

// The fraction is dropped and hours are not folded into days: 3725.9 becomes 3725, giving 1 hour,
// 2 minutes and 5 seconds, and 90000 gives 25 hours.
std::string UITokenEventPanel::TimeLeftText(float seconds) {
    const int32_t whole = static_cast<int32_t>(seconds);
    const int32_t hours = whole / 3600;
    const int32_t minutes = (whole - hours * 3600) / 60;
    return CompositeFormat::Format(TextResLang::get(TextResGroupEnum::Extra, 52), hours, minutes, whole % 60);
}

void UITokenEventPanel::OnStarted() {
    m_Inited = true;
    // The first showing ran OnEnabled before m_Inited: it is shown here.
    ReloadDisplay();
}

void UITokenEventPanel::OnEnabled() {
    if (m_Inited) ReloadDisplay();
    // Subscribed on every showing, whatever m_Inited says. OnDisabled builds its delegate from the
    // same object and method, so the two must be changed together.
    if (Inventory* inv = Inventory::mainInstance())
        inv->quantityResourceChanged.Add(engine::Delegate<void(QuantityResourceEnum)>(this, &UITokenEventPanel::QuantityResourceChanged));
}

void UITokenEventPanel::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance())
        inv->quantityResourceChanged.Remove(engine::Delegate<void(QuantityResourceEnum)>(this, &UITokenEventPanel::QuantityResourceChanged));
    // m_ClockRunning, not the handle, tells whether there is a clock to stop: m_Clock keeps its
    // old value after the countdown ends.
    if (m_ClockRunning) StopRoutine(m_Clock);
    m_ClockRunning = false;
}

void UITokenEventPanel::QuantityResourceChanged(QuantityResourceEnum kind) {
    if (kind == QuantityResourceEnum::TOKEN) ReloadQtyDisplay();
}

void UITokenEventPanel::ReloadQtyDisplay() { SetText(m_TokenCount, CompositeFormat::Format("{0}", Tokens())); }

void UITokenEventPanel::ReloadDisplay() {
    // The code below dereferences Registered() and TokenEventDetail with no check of its own, so
    // this test must stay first.
    if (!IsRunningActivity()) return;
    for (const auto& reward : HeldRewards()) {
        if (!reward) continue;
        if (reward->IsBoxItem == 1) {
            SetText(m_BoxTokenCost, CompositeFormat::Format("{0}", reward->CostToken));
        } else if (CharInfo* info = reward->GetCharInfo()) {
            SetText(m_ModelName, reward->GetDisplayName());
            // A character is not part of the box draw. Its BoxChance goes to the loader divided by
            // 100 instead, so 150 arrives as 1.5.
            if (UICharModelRTLoader* loader = m_ModelLoader.Get()) loader->SetCharInfo(info, reward->BoxChance / 100.0f);
            SetText(m_ModelTokenCost, CompositeFormat::Format("{0}", reward->CostToken));
        }
    }
    const TokenEventDetailData& event = *ConnectionManager::Registered()->TokenEventDetail;
    for (const auto& ref : m_TokenIcon) {
        if (engine::RawImage* icon = ref.Get()) {
            icon->SetTexture(event.TokenImage.Get());
            // The native size is that of the current texture, so this must follow SetTexture.
            icon->SetNativeSize();
        }
    }
    ReloadQtyDisplay();
    // A reload can come while a clock is running; without this stop two routines would write the
    // same text.
    if (m_ClockRunning) StopRoutine(m_Clock);
    // The wall clock is read only here. From then on the routine subtracts frame times from this
    // one difference.
    const double left = (event.EndTime - engine::DateTime::Now()).TotalSeconds();
    m_Clock = StartRoutine(EnuClockCount(static_cast<float>(left)));
    m_ClockRunning = true;
}

// Each pass takes off one frame's time, writes the text and waits for the next frame. At the end
// it clears the flag, so that OnDisabled does not stop a finished routine.
engine::Routine UITokenEventPanel::EnuClockCount(float seconds) {
    while (seconds > 0) {
        seconds -= engine::Time::unscaledDeltaTime();
        SetText(m_EventTimeLeft, TimeLeftText(seconds));
        co_yield nullptr;
    }
    m_ClockRunning = false;
}

void UITokenEventPanel::OnExchangeCharPressed() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const TokenEventItemData* reward = CharReward();
    // Without a character the cost is 0, which no balance of 0 or more falls short of. The
    // not-enough popup stays hidden and the cost check below ends the press.
    const int32_t cost = reward ? reward->CostToken : 0;
    if (Tokens() < cost) {
        if (engine::GameObject* popup = m_NotEnoughtTokenPopup.Get()) popup->SetActive(true);
        return;
    }
    if (cost < 1 || !reward) return;
    const engine::Text reason(std::string("TOKEN_EXCHANGE_CHAR"));
    inv->removeQuantityResource(QuantityResourceEnum::TOKEN, cost, reason);
    // Not null here: CharReward only returns rewards whose GetCharInfo gave a character.
    CharInfo* info = reward->GetCharInfo();
    // A character not yet owned is granted whole and the method ends. Only an owned one goes on to
    // the shard steps below.
    if (!inv->getCharAttrib(info->InfoId())) {
        OfflineManager::Instance()->AddResourceData(reward, reason, true);
        return;
    }
    // A Rare below 1 means the character's own starting rarity: Rare 0 with initRare 3 gives 3,
    // while Rare 5 stays 5.
    const int32_t rare = reward->Rare < 1 ? info->initRare : reward->Rare;
    // This only logs; rare goes on unchanged to GetReturnShardCountForRare. With 5 listed steps, 5
    // passes quietly and 6 warns.
    if (info->rareReqShardCount && rare > static_cast<int32_t>(info->rareReqShardCount->size()))
        engine::Log::Warning("TokenEventPanel: the reward's Rare " + std::to_string(rare) +
                             " lies beyond the character's rarity steps; the highest step is taken");
    const int32_t shards = info->GetReturnShardCountForRare(rare);
    // This entry is built for the popup alone. The grant below hands over the reward itself, and
    // runs even when there are no shards to show.
    if (shards > 0 && info->shardItem) {
        auto got = std::make_shared<ResourceData>();
        got->ResourceType = std::string("item");
        got->ItemOrCharInfoId = info->shardItem->InfoId();
        got->Qty = shards;
        if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->ConfirmGotResources({got});
    }
    OfflineManager::Instance()->AddResourceData(reward, reason, false);
}

void UITokenEventPanel::OnExchangeBoxPressed() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    int32_t cost = 0;
    int32_t weights = 0;
    // One pass finds both the price and the draw range. Prizes with cost 10, weight 30 and cost
    // 12, weight 70 give a charge of 12 and a sum of 100.
    for (const auto& reward : HeldRewards()) {
        if (!reward || reward->IsBoxItem != 1) continue;
        cost = std::max(cost, reward->CostToken);
        weights += std::max(reward->BoxChance, 0);
    }
    if (Tokens() < cost) {
        if (engine::GameObject* popup = m_NotEnoughtTokenPopup.Get()) popup->SetActive(true);
        return;
    }
    // With no box prizes the cost is still 0, so the press ends here before any tokens are taken.
    if (cost < 1) return;
    const engine::Text reason(std::string("TOKEN_EXCHANGE_BOX"));
    inv->removeQuantityResource(QuantityResourceEnum::TOKEN, cost, reason);
    // The upper bound is exclusive, so a sum of 100 draws 0 to 99. A sum of 0 leaves no range to
    // draw from, and r stays 0.
    const int32_t r = weights > 0 ? engine::Random::Range(0, weights) : 0;
    const TokenEventItemData* prize = PickBoxPrize(HeldRewards(), r);
    if (!prize) return;
    OfflineManager::Instance()->AddResourceData(prize, reason, true);
    // Copies just the ResourceData part of the prize, so the popup holds its own object and not
    // one from the held list.
    auto shown = std::make_shared<ResourceData>(static_cast<const ResourceData&>(*prize));
    if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->ConfirmGotResources({shown});
}

void UITokenEventPanel::ShowTokenHints() {
    if (!IsRunningActivity()) return;
    // Rules may be unset, in which case the popup opens with an empty text.
    const engine::Text& rules = ConnectionManager::Registered()->TokenEventDetail->Rules;
    if (PopupHostSeam* hub = PopupHostSeam::Host()) hub->Confirm(rules.value_or(""));
}

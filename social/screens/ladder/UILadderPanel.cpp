/*
 * Runs the ladder screen by asking the server for the current event, applying the reply to the
 * profile and preparing a rival for the battle-ready panel. ReloadDisplay sends the event request
 * and OnLadderReply handles it: reward groups first, then ApplyEvent, then the texts and badge
 * drawn from the changed profile. OnGoFightBtnPressed follows a second path, reopening the held
 * rival or requesting a list that OnEnemyReply picks from. Both paths share the Inventory, whose
 * ladderLastEnemyId ties the profile to the offered rival and is zeroed whenever the rank or event
 * changes. Each request raises the input block, and its reply handler lowers it.
 */
#include "social/screens/ladder/UILadderPanel.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"
#include "engine/core/random/Random.h"
#include "engine/core/time/DateTime.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/NetAgentUtil.h"
#include "progression/widgets/UICharLadderRankImage.h"
#include "social/friends/FriendAgents.h"
#include "social/screens/ladder/LadderWidgets.h"
#include "social/screens/ladder/UILadderBattlePanel.h"
#include "social/screens/ladder/UILadderRewardItemSlot.h"
#include "ui/base/UIMainMenuTopBarBase.h"
#include "ui/popups/PopupPanel.h"
#include "ui/widgets/UIFaceIcon.h"

BD_REGISTER_TYPE(UILadderPanel)

void UILadderPanel::Reflect(engine::TypeBuilder<UILadderPanel>& type) {
    // RetryConnection schedules ReloadDisplay by this very string, so the registered name and the
    // one given to Invoke and CancelInvoke must change together.
    type.Base<engine::Component>()
        .Field("m_RetryConnectionPanel", &UILadderPanel::m_RetryConnectionPanel)
        .Field("m_NotOpenedPanel", &UILadderPanel::m_NotOpenedPanel)
        .Field("m_FightBtn", &UILadderPanel::m_FightBtn)
        .Field("m_DetailText", &UILadderPanel::m_DetailText)
        .Field("m_RankText", &UILadderPanel::m_RankText)
        .Field("m_RankUpRewardText", &UILadderPanel::m_RankUpRewardText)
        .Field("m_RankUpRewardGroup", &UILadderPanel::m_RankUpRewardGroup)
        .Field("m_UnitFace", &UILadderPanel::m_UnitFace)
        .Field("m_LadderRankImg", &UILadderPanel::m_LadderRankImg)
        .Field("m_StarArray", &UILadderPanel::m_StarArray)
        .Field("m_RewardItemSlotParent", &UILadderPanel::m_RewardItemSlotParent)
        .Field("m_RewardItemSlotTemplate", &UILadderPanel::m_RewardItemSlotTemplate)
        .Field("m_BattleReadyPanel", &UILadderPanel::m_BattleReadyPanel)
        .Method("ReloadDisplay", &UILadderPanel::ReloadDisplay)
        .Method("RetryConnection", &UILadderPanel::RetryConnection)
        .Method("OnGoFightBtnPressed", &UILadderPanel::OnGoFightBtnPressed);
}

namespace {

constexpr int kPauseTopBar = 7;  // the top bar's counters held until the confirmation

std::string Text(TextResGroupEnum group, int index) { return TextResLang::get(group, index); }

std::string LadderQuery(NetAgentUtil::Query query) {
    return NetAgentUtil::BuildUrlWithParam(GameConfig::FriendSysUrl, query, false);
}

// Called before the grants, so the counters do not move ahead of the confirmation that announces
// them.
void HoldTopBar() {
    if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) bar->PauseUIUpdate(kPauseTopBar);
}

// A null item is skipped and never reaches the confirmation. The list is filled with or without an
// offline manager, while the booking needs one.
void Grant(UILadderPanel::LoadGrant& out, const std::shared_ptr<ResourceData>& item, const char* reason) {
    if (!item) return;
    out.granted.push_back(item);
    if (OfflineManager* offline = OfflineManager::Instance()) offline->AddResourceData(item.get(), reason, true);
}

// Each branch of ApplyEvent that touches the profile ends its field changes with this call; a new
// branch has to do the same.
void MarkChanged(Inventory& inv) {
    inv.MarkOnlineInfoDirty();
    inv.IsDirty(true);
}

// The friend code as a 32-bit decimal number, or none.
std::optional<int32_t> CodeNumber(const std::string& code) {
    // from_chars stops at the first character that does not fit, so the end pointer must be
    // checked too: "12a" parses 12 but leaves "a" and gives none. "2147483648" fails as out of
    // range.
    int32_t v = 0;
    const char* end = code.data() + code.size();
    const auto [p, ec] = std::from_chars(code.data(), end, v);
    if (ec != std::errc() || p != end || code.empty()) return std::nullopt;
    return v;
}

}  // namespace

// --- activation -------------------------------------------------------------------

void UILadderPanel::OnStarted() {
    m_RewardItemGroup = std::make_shared<std::vector<LadderRankRewardGroup>>();
    m_Inited = true;
}

void UILadderPanel::OnEnabled() {
    // OnStarted sets the flag, so an activation that comes before it passes through here without a
    // request.
    if (m_Inited) ReloadDisplay();
}

void UILadderPanel::BlockInput() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->PopupBlockInput(false, true);
}

void UILadderPanel::ReleaseInput() {
    if (PopupPanel* hub = PopupPanel::Instance()) hub->HideBlockInput();
}

// --- the event load -----------------------------------------------------------------

void UILadderPanel::ReloadDisplay() {
    // Clears the outcome of the previous load first, so no old overlay or fight button stays
    // visible while the new reply is pending.
    ladder_ui::SetShown(m_RetryConnectionPanel, false);
    ladder_ui::SetShown(m_NotOpenedPanel, false);
    ladder_ui::SetShown(m_FightBtn, false);
    // Shows the stored rank and stars at once; OnLadderReply repeats the call because ApplyEvent
    // may have changed them.
    ReloadClientDisplay();
    BlockInput();
    auto agent = std::make_shared<LadderAgent>();
    const std::string url = LadderQuery({{"type", "getLadderDetail"},
                                         {"channelId", GameConfig::GetChannelId()},
                                         {"versionCode", std::to_string(GameConfig::VersionCode)}});
    // The screen may be destroyed before the reply arrives, so the callback looks it up through
    // the Ref. It holds the agent by shared pointer, which keeps the parsed data alive until then.
    engine::Ref<UILadderPanel> self(this);
    StartRoutine(agent->DoWork(url, [self, agent](bool ok) {
        if (UILadderPanel* panel = self.Get()) panel->OnLadderReply(ok, *agent);
    }));
}

void UILadderPanel::RetryConnection() {
    BlockInput();
    // Drops a reload still waiting, so several presses lead to one request, timed from the last
    // press.
    CancelInvoke("ReloadDisplay");
    Invoke("ReloadDisplay", RETRY_SECONDS);
}

std::vector<UILadderPanel::LadderRankRewardGroup> UILadderPanel::GroupItems(const LadderAgent& agent) {
    std::vector<LadderRankRewardGroup> groups;
    for (const LadderItemData& item : agent.itemInfoArray) {
        // Only neighbours are merged: ranks 5, 5, 10, 5 give the groups 5, 10, 5.
        if (groups.empty() || groups.back().m_Rank != item.Rank) groups.push_back({item.Rank, {}});
        // Each item is copied, so the groups stay valid after the agent is gone.
        groups.back().m_RewardItemList.push_back(std::make_shared<LadderItemData>(item));
    }
    // The stable sort keeps groups of equal rank in the server's order: 5, 10, 5 becomes 5, 5, 10,
    // with the two fives still separate.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.CompareTo(b) < 0; });
    return groups;
}

void UILadderPanel::BuildRewardRows(const LadderAgent& agent) {
    // OnLadderReply dereferences this list right after the call, so it must exist even when
    // OnStarted has not made it. A reply without items leaves it empty, and the next load builds
    // again.
    if (!m_RewardItemGroup) m_RewardItemGroup = std::make_shared<std::vector<LadderRankRewardGroup>>();
    if (!m_RewardItemGroup->empty()) return;  // built once per screen object
    engine::GameObject* parent = m_RewardItemSlotParent.Get();
    // Removes rows left under the container but spares the template, which is copied below.
    if (parent)
        for (UILadderRewardItemSlot* old : parent->GetComponentsInChildren<UILadderRewardItemSlot>(true))
            if (old != m_RewardItemSlotTemplate.Get()) engine::Object::Destroy(old->gameObject());
    *m_RewardItemGroup = GroupItems(agent);
    // The groups are stored before this check, so rank rewards can still be granted when there is
    // no template to draw them with.
    UILadderRewardItemSlot* row = m_RewardItemSlotTemplate.Get();
    if (!row) return;
    for (const LadderRankRewardGroup& group : *m_RewardItemGroup) {
        auto* copy = static_cast<UILadderRewardItemSlot*>(
            engine::InstantiateComponent(row, parent ? parent->transform() : nullptr));
        if (!copy) continue;
        copy->transform()->SetLocalScale(row->transform()->localScale());
        copy->gameObject()->SetActive(true);
        copy->SetInfo(group.m_Rank, group.m_RewardItemList);
    }
}

// The order of the three steps matters. The rank-up runs before the event change, so a player at
// rank 5 with three stars is rewarded as rank 4.
UILadderPanel::LoadGrant UILadderPanel::ApplyEvent(Inventory& inv, const LadderDetailData& detail,
                                                   const std::vector<LadderRankRewardGroup>& groups) {
    LoadGrant out;
    // Id 0 stands for no event taken so far. Storing the new id here also makes the event-change
    // step below find equal ids and do nothing.
    if (inv.ladderEventId == 0) {
        inv.ladderEventId = detail.EventId;
        inv.ladderRank = GameConfig::LADDER_START_RANK;
        inv.ladderLastEnemyId = 0;
        MarkChanged(inv);
    }
    // The stars are set to 0 rather than reduced, so four stars still give one rank and none is
    // carried over. At rank 1 the stars are left alone.
    if (inv.ladderStar >= RANK_UP_STAR_REQ && inv.ladderRank >= 2) {
        inv.ladderRank -= 1;
        inv.ladderStar = 0;
        // The held rival was fetched for the old rank, so it is dropped and the next fight press
        // asks for a new one.
        inv.ladderLastEnemyId = 0;
        MarkChanged(inv);
        HoldTopBar();
        Grant(out, ResourceData::GetGoldCoinInst(detail.RankCrystalReward), "LADDER_RANKUP");
    }
    if (inv.ladderEventId != detail.EventId) {
        // 64 bits: the ids, the elapsed count and the decay may be any 32-bit values.
        if (int64_t(inv.ladderEventId) + 1 == int64_t(detail.EventId)) {
            HoldTopBar();
            // Rewards are measured against the rank before decay, which is why they come first. A
            // group pays when its threshold is at or above the rank: rank 8 receives the groups 10
            // and 20 but not 5.
            out.titleIndex = 72;
            for (const LadderRankRewardGroup& group : groups)
                if (group.m_Rank >= inv.ladderRank)
                    for (const std::shared_ptr<ResourceData>& item : group.m_RewardItemList)
                        Grant(out, item, "LADDER_RANK_REWARD");
        }
        // With stored event 5, new event 8 and a decay of 4, three events went by, so rank 12
        // becomes 12 + 3 * 4 = 24, while rank 35 would reach 47 and stops at the start rank.
        // Negative differences and negative decays count as 0.
        const int64_t elapsed = std::max<int64_t>(0, int64_t(detail.EventId) - inv.ladderEventId);
        const int64_t decay = std::max<int64_t>(0, detail.RankDecay);
        inv.ladderEventId = detail.EventId;
        inv.ladderRank = static_cast<int32_t>(
            std::min<int64_t>(GameConfig::LADDER_START_RANK, int64_t(inv.ladderRank) + elapsed * decay));
        inv.ladderLastEnemyId = 0;
        MarkChanged(inv);
    }
    return out;
}

void UILadderPanel::ShowFightsLeft(const LadderDetailData& detail, const Inventory& inv) {
    // Floored at 0 for a profile with more fights than the server now allows: 7 fights against a
    // limit of 5 show 0 left.
    const int64_t left = std::max<int64_t>(0, int64_t(detail.DayTryCount) - inv.ladderFightCount);
    ladder_ui::SetText(m_DetailText, CompositeFormat::Format(Text(TextResGroupEnum::Extra, 70), left, detail.DayTryCount));
    ladder_ui::SetShown(m_FightBtn, inv.ladderFightCount < detail.DayTryCount);
    ladder_ui::SetText(m_RankUpRewardText, std::to_string(detail.RankCrystalReward));
}

void UILadderPanel::OnLadderReply(bool success, const LadderAgent& agent) {
    Inventory* inv = Inventory::mainInstance();
    if (success && agent.m_EventDetail && inv) {
        const LadderDetailData& detail = *agent.m_EventDetail;
        // Must precede ApplyEvent, which pays the rank rewards from the groups built here.
        BuildRewardRows(agent);
        LoadGrant grant = ApplyEvent(*inv, detail, *m_RewardItemGroup);
        // With something granted the confirmation presents it; otherwise nothing holds the top bar
        // and it is refreshed directly.
        if (!grant.granted.empty()) {
            if (PopupPanel* hub = PopupPanel::Instance())
                hub->ConfirmCustomGetResources(Text(TextResGroupEnum::Popup, grant.titleIndex), grant.granted);
        } else if (UIMainMenuTopBarBase* bar = UIMainMenuTopBarBase::Instance()) {
            bar->ForceUIUpdate();
        }
        engine::Log::Info("Ladder End Time :" + engine::DateTime::Now().AddSeconds(detail.EndTimeLeft).ToString());
        ShowFightsLeft(detail, *inv);
    } else {
        ladder_ui::SetText(m_DetailText, "");
        // A successful reply also lands here when there is no profile. The fight button needs no
        // hiding, as ReloadDisplay already did that.
        ladder_ui::SetShown(success ? m_NotOpenedPanel : m_RetryConnectionPanel, true);
    }
    ReloadClientDisplay();
    ReleaseInput();
    // Raised last, so listeners find the profile, the display and the input block in their final
    // state.
    replyHandled.Invoke();
}

// --- the profile's part ---------------------------------------------------------------

void UILadderPanel::ReloadClientDisplay() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    // Rank 1 is the top, so there are no stars to go and no rank-up reward to show.
    const bool climbing = inv->ladderRank > 1;
    if (climbing)
        ladder_ui::SetText(m_RankText, CompositeFormat::Format(Text(TextResGroupEnum::Extra, 45),
                                                               RANK_UP_STAR_REQ - inv->ladderStar));
    ladder_ui::SetShown(m_RankText, climbing);
    ladder_ui::SetShown(m_RankUpRewardGroup, climbing);
    if (UIFaceIcon* face = m_UnitFace.Get()) {
        // Reset first, so a missing party, leader id or character leaves an empty face instead of
        // the previous one.
        face->Reset();
        const std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup();
        if (party && party->m_LeaderCharUniqueId && !party->m_LeaderCharUniqueId->empty())
            if (const std::shared_ptr<CharAttrib> leader = inv->getCharAttrib(party->m_LeaderCharUniqueId))
                face->SetCharAttrib(leader.get());
    }
    if (UICharLadderRankImage* badge = m_LadderRankImg.Get()) badge->SetByLadderRank(inv->ladderRank);
    // Two stars at rank 9 light the images 0 and 1; at the top rank all are lit whatever the
    // count. The 64-bit cast keeps the comparison signed.
    for (size_t i = 0; i < m_StarArray.size(); ++i)
        ladder_ui::SetShown(m_StarArray[i].Get(), int64_t(i) < inv->ladderStar || inv->ladderRank < 2);
}

// --- the fight button -------------------------------------------------------------------

void UILadderPanel::OnGoFightBtnPressed() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    PopupPanel* hub = PopupPanel::Instance();
    // The level limit is checked before a held rival is considered, so neither path to the battle
    // panel opens below it.
    if (inv->kingLevel < GameConfig::LADDER_LV_LIMIT) {
        if (hub)
            hub->PopupKingLevelBuy(CompositeFormat::Format(Text(TextResGroupEnum::Popup, 73), GameConfig::LADDER_LV_LIMIT),
                                   [] {});
        return;
    }
    UILadderBattlePanel* ready = m_BattleReadyPanel.Get();
    // Both conditions are needed: the panel may still hold a rival after a rank-up or event change
    // has zeroed the id, and that rival must not be reused.
    if (ready && ready->HasEnemyData() && inv->ladderLastEnemyId > 0) {
        // The panel follows profile changes only while active, so the player's side is rebuilt
        // before it is shown again.
        ready->RefreshPlayerSlot();
        ready->gameObject()->SetActive(true);
        return;
    }
    BlockInput();
    auto agent = std::make_shared<FriendListAgent>("enemyList");
    const std::string url = LadderQuery({{"type", "getLadderEnemy"},
                                         {"lastEnemy", std::to_string(inv->ladderLastEnemyId)},
                                         {"ladderRank", std::to_string(inv->ladderRank)}});
    engine::Ref<UILadderPanel> self(this);
    // The list is optional in the agent; a null pointer tells OnEnemyReply that none was read.
    StartRoutine(agent->DoWork(url, [self, agent](bool ok) {
        if (UILadderPanel* panel = self.Get())
            panel->OnEnemyReply(ok, agent->FriendDataFormatedList ? &*agent->FriendDataFormatedList : nullptr);
    }));
}

void UILadderPanel::OnEnemyReply(bool success, const std::vector<std::shared_ptr<FriendAttrib>>* enemies) {
    Inventory* inv = Inventory::mainInstance();
    if (!success || !enemies || enemies->empty() || !inv) {
        if (PopupPanel* hub = PopupPanel::Instance()) hub->Confirm(Text(TextResGroupEnum::Popup, 69));
        ReleaseInput();
        return;
    }
    // The rival already named by the profile is preferred when the list contains it, so asking
    // again does not swap the opponent.
    const std::string last = std::to_string(inv->ladderLastEnemyId);
    std::shared_ptr<FriendAttrib> rival;
    for (const std::shared_ptr<FriendAttrib>& e : *enemies)
        if (e && e->m_PlayerFriendCode == last) {
            rival = e;
            break;
        }
    if (!rival) {
        const int count = static_cast<int>(enemies->size());
        // The clamp keeps the index inside the list whatever number the draw returns; count is at
        // least 1 here because empty lists left above.
        rival = (*enemies)[static_cast<size_t>(std::clamp(engine::Random::Range(0, count), 0, count - 1))];
    }
    // The drawn entry can be null; then the profile stays unchanged, no panel opens and only the
    // input block is released.
    if (rival) {
        const std::optional<int32_t> code = CodeNumber(rival->m_PlayerFriendCode);
        // A code that is no 32-bit number still fights; the next press asks again.
        if (!code) engine::Log::Warning("ladder: the rival's friend code is no 32-bit decimal number; it is not kept");
        // Storing 0 for an unusable code makes the reopen check in OnGoFightBtnPressed fail, which
        // forces a new request.
        inv->ladderLastEnemyId = code.value_or(0);
        inv->IsDirty(true);
        if (UILadderBattlePanel* ready = m_BattleReadyPanel.Get()) {
            // The rival is set before activation, so the panel does not appear with the previous
            // one.
            ready->SetInfo(rival);
            ready->gameObject()->SetActive(true);
        }
    }
    ReleaseInput();
}

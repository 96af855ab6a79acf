/*
 * Turns one selected character id into what the unlock detail shows: its shard count, the stages
 * that drop its shard and the groups for other ways to get it. Selecting a character, an item
 * change, enabling, resuming the app and a watched video all lead to RefreshPanel, which rebuilds
 * the view from the profile and ends in Report. UnlockCharacter and OnAdFreePressed read the
 * profile again when pressed, so they do not rely on amounts computed by the last refresh.
 * m_TargetStage is the refresh result kept for a later press, by OnGoStagePressed.
 */
#include "progression/unlock/UICharacterUnlockPanel.h"

#include <algorithm>
#include <memory>

#include "engine/content/Instantiate.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/object/Object.h"
#include "foundation/text/CompositeFormat.h"
#include "foundation/text/TextResLang.h"
#include "menus/stage/UIStageBtn.h"
#include "menus/stage/UIStagePanel.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/offline/WorldBossRewardData.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/ResourceData.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/ConnectionManager.h"
#include "profile/services/advert/MobBase.h"
#include "profile/services/advert/MobManager.h"
#include "profile/services/advert/NewTarvoAgent.h"
#include "profile/shop/LuckyDrawDetailData.h"
#include "profile/shop/LuckyDrawItemData.h"
#include "progression/unlock/UICharacterUnlockGroup.h"
#include "progression/widgets/DetachChildren.h"
#include "ui/popups/MenuWalkReport.h"
#include "ui/popups/PopupPanel.h"

BD_REGISTER_TYPE(UICharacterUnlockPanel)

void UICharacterUnlockPanel::Reflect(engine::TypeBuilder<UICharacterUnlockPanel>& type) {
    // The names are strings, so a renamed member needs its entry here changed too. The working
    // state (m_TargetStage, m_SelectedCharInfoId, m_Subscribed) is not registered.
    type.Base<engine::Component>()
        .Field("m_ShardCount", &UICharacterUnlockPanel::m_ShardCount)
        .Field("m_ShardName", &UICharacterUnlockPanel::m_ShardName)
        .Field("m_CrystalCost", &UICharacterUnlockPanel::m_CrystalCost)
        .Field("m_StageBtnTemplate", &UICharacterUnlockPanel::m_StageBtnTemplate)
        .Field("m_DropStageParent", &UICharacterUnlockPanel::m_DropStageParent)
        .Field("m_ShardUnlockGroup", &UICharacterUnlockPanel::m_ShardUnlockGroup)
        .Field("m_NotImplementedGroup", &UICharacterUnlockPanel::m_NotImplementedGroup)
        .Field("m_CrystalUnlockGroup", &UICharacterUnlockPanel::m_CrystalUnlockGroup)
        .Field("m_LuckyDrawGroup", &UICharacterUnlockPanel::m_LuckyDrawGroup)
        .Field("m_LadderGroup", &UICharacterUnlockPanel::m_LadderGroup)
        .Field("m_FriendChallengeGroup", &UICharacterUnlockPanel::m_FriendChallengeGroup)
        .Field("m_ConstellationGroup", &UICharacterUnlockPanel::m_ConstellationGroup)
        .Field("m_StageGroup", &UICharacterUnlockPanel::m_StageGroup)
        .Field("m_GachaUnlockGroup", &UICharacterUnlockPanel::m_GachaUnlockGroup)
        .Field("m_ShopUnlockGroup", &UICharacterUnlockPanel::m_ShopUnlockGroup)
        .Field("m_LimitExchangeGroup", &UICharacterUnlockPanel::m_LimitExchangeGroup)
        .Field("m_AdFreeUnlockGroup", &UICharacterUnlockPanel::m_AdFreeUnlockGroup)
        .Field("m_AdFreeSeenCountTxt", &UICharacterUnlockPanel::m_AdFreeSeenCountTxt)
        .Field("m_WorldBossUnlockGroup", &UICharacterUnlockPanel::m_WorldBossUnlockGroup)
        .Field("m_CharacterUnlockGroup", &UICharacterUnlockPanel::m_CharacterUnlockGroup)
        .Field("m_StagePanel", &UICharacterUnlockPanel::m_StagePanel)
        .Field("m_BossChallengeBtn", &UICharacterUnlockPanel::m_BossChallengeBtn)
        .Field("m_StageInfoBtn", &UICharacterUnlockPanel::m_StageInfoBtn)
        .Method("UnlockCharacter", &UICharacterUnlockPanel::UnlockCharacter)
        .Method("OnGoStagePressed", &UICharacterUnlockPanel::OnGoStagePressed)
        .Method("OnAdFreePressed", &UICharacterUnlockPanel::OnAdFreePressed)
        .Method("OnChangeMenu", &UICharacterUnlockPanel::OnChangeMenu);
}

namespace {

// An unset reference is skipped, so a group that is not assigned simply never appears.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

void SetText(const engine::Ref<engine::UIText>& label, const std::string& text) {
    if (engine::UIText* t = label.Get()) t->SetText(text);
}

// Null when the profile has no character table, so callers test the result before using it.
CharInfo* Definition(const Inventory& inv, int32_t id) {
    return inv.charInfoRes ? inv.charInfoRes->getCharInfo(id) : nullptr;
}

bool IsOneOf(int32_t id, std::initializer_list<int32_t> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A reward row that is d's character or d's shard item.
bool PaysFor(const ResourceData& row, const CharInfo& d, int32_t shardId) {
    return (row.IsType("char") && row.ItemOrCharInfoId == d.charInfoId) ||
           (row.IsType("item") && row.ItemOrCharInfoId == shardId);
}

}  // namespace

// ResetPanel hides exactly the groups listed here and Report names them in this order, so a new
// source group must be added here as well as to the rows in RefreshPanel. Entries may be null.
std::vector<std::pair<const char*, engine::GameObject*>> UICharacterUnlockPanel::SourceGroups() const {
    return {{"m_AdFreeUnlockGroup", m_AdFreeUnlockGroup.Get()},
            {"m_LuckyDrawGroup", m_LuckyDrawGroup.Get()},
            {"m_FriendChallengeGroup", m_FriendChallengeGroup.Get()},
            {"m_LadderGroup", m_LadderGroup.Get()},
            {"m_StageGroup", m_StageGroup.Get()},
            {"m_GachaUnlockGroup", m_GachaUnlockGroup.Get()},
            {"m_ConstellationGroup", m_ConstellationGroup.Get()},
            {"m_LimitExchangeGroup", m_LimitExchangeGroup.Get()},
            {"m_WorldBossUnlockGroup", m_WorldBossUnlockGroup.Get()},
            {"m_CrystalUnlockGroup", m_CrystalUnlockGroup.Get()},
            {"m_ShopUnlockGroup", m_ShopUnlockGroup.Get()}};
}

std::vector<UIStageBtn*> UICharacterUnlockPanel::StageButtons() const {
    std::vector<UIStageBtn*> out;
    if (engine::Transform* parent = m_DropStageParent.Get())
        for (size_t i = 0; i < parent->childCount(); ++i)
            if (auto* btn = parent->GetChild(i)->gameObject()->GetComponent<UIStageBtn>()) out.push_back(btn);
    return out;
}

// Clears the selected id too, so a caller that wants to keep the selection has to save it first,
// as RefreshPanel does.
void UICharacterUnlockPanel::ResetPanel() {
    m_TargetStage = nullptr;
    m_SelectedCharInfoId = 0;
    Show(m_ShardUnlockGroup, false);
    Show(m_NotImplementedGroup, false);
    for (const auto& [name, group] : SourceGroups())
        if (group) group->SetActive(false);
    // The buttons leave the container now, so a refresh in this frame sees only its own.
    DetachChildren(m_DropStageParent.Get());
}

void UICharacterUnlockPanel::SetSelectedCharInfo(int32_t charInfoId) {
    ResetPanel();
    m_SelectedCharInfoId = charInfoId;
    RefreshPanel();
}

// RefreshPanel and UnlockCharacter both take their numbers from here, so the amount shown and the
// amount charged follow one rule. For a character not yet owned, the need is the cost of the step
// up from one below its initial rarity: with initRare 3 it is GetRareUpShardCost(2). Without a
// shard item, have is 0.
void UICharacterUnlockPanel::Shards(const CharInfo& d, const Inventory& inv, int32_t& have, int32_t& need) {
    const std::shared_ptr<CharAttrib> owned = inv.getCharAttrib(d.charInfoId);
    have = d.shardItem ? inv.getItemQtyX(d.shardItem->itemId) : 0;
    need = owned ? owned->nextRareShardCost() : d.GetRareUpShardCost(d.initRare - 1);
}

void UICharacterUnlockPanel::ShowShardCount(int32_t have, int32_t need) {
    SetText(m_ShardCount, std::to_string(have) + "/" + std::to_string(need));
}

void UICharacterUnlockPanel::RefreshPanel() {
    const int32_t id = m_SelectedCharInfoId;
    ResetPanel();
    m_SelectedCharInfoId = id;
    Inventory* inv = Inventory::mainInstance();
    CharInfo* d = inv ? Definition(*inv, id) : nullptr;
    // Without a definition or a shard item there is nothing to count, so the panel stays in its
    // reset state, but the report is still sent.
    if (!d || !d->shardItem) {
        Report(nullptr, 0, 0);
        return;
    }
    if (!d->gameObject()->activeSelf()) {  // not released yet
        Show(m_NotImplementedGroup, true);
        Report(d, 0, 0);
        return;
    }
    const bool owned = inv->getCharAttrib(d->charInfoId) != nullptr;
    SetText(m_ShardName, d->shardItem->DisplayName());
    int32_t have = 0, need = 0;
    Shards(*d, *inv, have, need);
    ShowShardCount(have, need);
    SetText(m_CrystalCost, std::to_string(d->crystalUnlockCost));

    // The stages that drop the shard, in table order.
    StageInfo* firstDrop = nullptr;
    StageInfo* lastNormal = nullptr;
    StageInfo* lastChallenge = nullptr;
    // Without a table, a template or a container no stage is looked at, so m_TargetStage stays
    // empty and the stage group cannot show.
    if (inv->stageInfoRes && m_StageBtnTemplate && m_DropStageParent) {
        for (const engine::Ref<StageInfo>& ref : inv->stageInfoRes->stageInfoArray) {
            StageInfo* stage = ref.Get();
            // This compares the enum's numeric order: types placed after TimedBossChallenge are
            // left out, so reordering StageType changes which stages are listed.
            if (!stage || static_cast<int32_t>(stage->stageType) > static_cast<int32_t>(StageType::TimedBossChallenge))
                continue;
            // The drop is matched by the identity of the item definition, not by its id.
            const bool drops = std::any_of(stage->rewardRandomItems.begin(), stage->rewardRandomItems.end(),
                                           [&](const std::shared_ptr<RewardItemRec>& r) {
                                               return r && r->itemInfo.Get() == d->shardItem.Get();
                                           });
            if (!drops) continue;
            UIStageBtn* btn = engine::Instantiate(m_StageBtnTemplate.Get(), m_DropStageParent.Get());
            if (!btn) continue;
            btn->transform()->SetLocalScale(m_StageBtnTemplate->transform()->localScale());
            btn->miniMode(true);
            btn->stageInfo(stage);
            // The copy is activated explicitly, so it shows even when the template itself is kept
            // inactive.
            btn->gameObject()->SetActive(true);
            if (!firstDrop) firstDrop = stage;
            // Later stages overwrite earlier ones, so the last one that passes wins. If normal
            // stages A and B pass and C does not, lastNormal ends as B. Every type other than
            // Normal goes to lastChallenge.
            if (inv->isStageRequirementPass(stage) >= 1) {
                if (stage->stageType == StageType::Normal) lastNormal = stage;
                else lastChallenge = stage;
            }
        }
    }
    // A passable normal stage is preferred to a passable challenge stage. When no listed stage
    // passes, the first one that drops the shard is used, so the target can be a stage the player
    // cannot enter yet.
    m_TargetStage = lastNormal ? lastNormal : lastChallenge ? lastChallenge : firstDrop;

    // With enough shards no source is needed, so the source groups stay hidden. An owned character
    // gets no unlock group either, because have and need then concern its next rarity.
    if (have >= need) {
        Show(m_ShardUnlockGroup, !owned);
        Report(d, have, need);
        return;
    }
    StageInfo* target = m_TargetStage.Get();
    const bool normalTarget = target && target->stageType == StageType::Normal;
    const int32_t cid = d->charInfoId;
    struct Row {
        engine::GameObject* group;
        bool holds;
        int32_t cost;
    };
    // The array order is the priority. All the conditions are evaluated before any slot is given
    // out, and AdFreeShown also writes its label during that step. The gacha row gives way to a
    // normal target stage, even when the stage group itself then finds no room.
    const Row rows[] = {
        {m_AdFreeUnlockGroup.Get(), AdFreeShown(*d, *inv), 1},
        {m_LuckyDrawGroup.Get(), LuckyDrawHolds(*d), 1},
        {m_FriendChallengeGroup.Get(), IsOneOf(cid, {1054, 1086, 1110}), 1},
        {m_LadderGroup.Get(), IsOneOf(cid, {1048, 1066, 1084}), 1},
        {m_StageGroup.Get(), target != nullptr, STAGE_GROUP_COST},
        {m_GachaUnlockGroup.Get(), !d->hideDrawEggBtn && !normalTarget, 1},
        {m_ConstellationGroup.Get(), cid >= 1089 && cid <= 1100, 1},
        {m_LimitExchangeGroup.Get(), IsOneOf(cid, {1068, 1102, 1108, 1117}), 1},
        {m_WorldBossUnlockGroup.Get(), WorldBossHolds(*d), 1},
        {m_CrystalUnlockGroup.Get(), !owned && d->crystalUnlockCost >= 1, 1},
    };
    int32_t used = 0;
    for (const Row& r : rows) {
        // A row that does not fit is passed over and the loop goes on. If the first two rows hold,
        // used is 2 and the stage group would make 4, so it is skipped and a later one-slot row
        // can take the third place. If only one row came before it, 1 + 2 = 3 fills the panel.
        if (!r.holds || used + r.cost > SLOTS) continue;
        if (r.group) r.group->SetActive(true);
        // The slot is counted even when the group is not assigned, so a missing group still keeps
        // the shop group hidden.
        used += r.cost;
    }
    Show(m_ShopUnlockGroup, used == 0);
    Report(d, have, need);
}

// Besides answering the condition this fills the counter label, but only once every check has
// passed.
bool UICharacterUnlockPanel::AdFreeShown(const CharInfo& d, Inventory& inv) {
    const auto it = std::find(adFreeRobotList.begin(), adFreeRobotList.end(), d.charInfoId);
    if (it == adFreeRobotList.end()) return false;
    if (inv.adMobGiftGetCount >= static_cast<int32_t>(adFreeShardList.size())) return false;
    if (!MobManager::Instance()->Mob()->canShowVideoAd(MobBase::ShowPlace::NewRobotVideo)) return false;
    if (!NewTarvoAgent(AD_PLACE_NAME).CanDisplay(false)) return false;
    // The goal shown depends on the character's place in the list, not on the gifts already taken.
    // For the third character c is 2, so after 7 videos the label's values are 7 and 30.
    const int32_t c = static_cast<int32_t>(it - adFreeRobotList.begin());
    SetText(m_AdFreeSeenCountTxt, CompositeFormat::Format(TextResLang::get(TextResGroupEnum::UIText, AD_FREE_SEEN_TEXT),
                                                          std::to_string(inv.adMobGiftCounter),
                                                          std::to_string(VIDEOS_PER_GIFT * (c + 1))));
    return true;
}

bool UICharacterUnlockPanel::LuckyDrawHolds(const CharInfo& d) const {
    // The connection manager is asked for its instance only after this check, and missing draw
    // data counts as no offer.
    if (ConnectionManager::isDead()) return false;
    const ConnectionManager* server = ConnectionManager::Instance();
    if (!server->LuckyDrawDataList || !server->LuckyDrawDetail) return false;
    // The 0 is only a fallback: RefreshPanel, the caller, has already returned for a character
    // without a shard item.
    const int32_t shardId = d.shardItem ? d.shardItem->itemId : 0;
    for (const std::shared_ptr<LuckyDrawDetailData>& entry : *server->LuckyDrawDetail) {
        if (!entry) continue;
        const auto group = server->LuckyDrawDataList->find(entry->ItemGroupId);
        if (group == server->LuckyDrawDataList->end()) continue;  // no such prize group: skipped
        // The first entry with a prize group decides.
        return std::any_of(group->second.begin(), group->second.end(), [&](const std::shared_ptr<LuckyDrawItemData>& row) {
            return row && PaysFor(*row, d, shardId);
        });
    }
    return false;
}

// Searches both reward tables at every threshold and stops at the first row that pays the
// character or its shard, however high that threshold is.
bool UICharacterUnlockPanel::WorldBossHolds(const CharInfo& d) {
    const int32_t shardId = d.shardItem ? d.shardItem->itemId : 0;
    for (const WorldBossRewardMap& table :
         {OfflineResourceLoader::GetTopWorldBossRewardDataList(), OfflineResourceLoader::GetAccWorldBossRewardDataList()}) {
        if (!table) continue;  // absent: skipped
        for (const auto& [threshold, rows] : *table)
            for (const std::shared_ptr<WorldBossRewardData>& row : rows)
                if (row && PaysFor(*row, d, shardId)) return true;
    }
    return false;
}

// Shards come first and goldcoin is the fallback: with 50 of 50 shards no goldcoin is taken, while
// with 49 of 50 the full goldcoin price is charged and the shards are kept. The panel closes only
// when the profile accepts the character.
void UICharacterUnlockPanel::UnlockCharacter() {
    Inventory* inv = Inventory::mainInstance();
    CharInfo* d = inv ? Definition(*inv, m_SelectedCharInfoId) : nullptr;
    // d is null whenever inv is, so testing d first also protects the use of inv. An owned
    // character stops here, before anything is paid.
    if (!d || inv->getCharAttrib(d->charInfoId)) return;
    int32_t have = 0, need = 0;
    Shards(*d, *inv, have, need);
    ShowShardCount(have, need);
    if (have < need) {
        if (d->crystalUnlockCost < 1 || inv->getQuantityResource(QuantityResourceEnum::GOLDCOIN) < d->crystalUnlockCost)
            return;
        inv->removeQuantityResource(QuantityResourceEnum::GOLDCOIN, d->crystalUnlockCost, UNLOCK_REASON);
    } else {
        inv->removeInvItemQty(d->shardItem.Get(), need);
        // Only the shard path counts towards this achievement; a goldcoin unlock does not.
        OfflineManager::Instance()->UpdateAchievement(AchievementTypeEnum::UnitShardUnlock, 1);
    }
    // The payment stays spent when the profile refuses the character.
    if (inv->addCharAttrib(d, -1, -1, 1, true)) OnChangeMenu();
}

void UICharacterUnlockPanel::OnGoStagePressed() {
    StageInfo* stage = m_TargetStage.Get();
    if (!stage) return;
    // Both boss challenge kinds only press the button of their own screen; the particular stage is
    // not passed on.
    if (StageInfo::IsBossChallengeStage(stage) || StageInfo::IsTimedBossChallengeStage(stage)) {
        if (engine::Button* b = m_BossChallengeBtn.Get()) b->onClick().Invoke();
        return;
    }
    // The button's handlers run first, then the panel is told which stage to show.
    if (engine::Button* b = m_StageInfoBtn.Get()) b->onClick().Invoke();
    if (UIStagePanel* panel = m_StagePanel.Get()) panel->ShowStage(stage);
}

// One press does one of two things: it plays a video while the goal is not met, or pays out the
// gift once it is. The display rule has to allow either.
void UICharacterUnlockPanel::OnAdFreePressed() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv || !NewTarvoAgent(AD_PLACE_NAME).CanDisplay(false)) return;
    const int32_t g = inv->adMobGiftGetCount;
    if (g < 0 || g >= static_cast<int32_t>(adFreeShardList.size())) return;
    // The counter is a running total that is not reset by a gift. With two gifts taken g is 2 and
    // the goal is 30: at 29 videos another one plays, at 30 the third gift is paid.
    if (inv->adMobGiftCounter < VIDEOS_PER_GIFT * (g + 1)) {
        // The callback may run later, so it holds a reference it can test instead of a bare this.
        // The video is counted in the profile even if the panel is gone by then.
        const engine::Ref<UICharacterUnlockPanel> self(this);
        MobManager::Instance()->Mob()->showVideoAd(MobBase::ShowPlace::NewRobotVideo, [self] {
            // The watched video counts once, then the panel shows it.
            if (Inventory* profile = Inventory::mainInstance()) profile->addAdMobGiftCounter();
            if (UICharacterUnlockPanel* live = self.Get()) live->RefreshPanel();
        });
        return;
    }
    CharInfo* ch = Definition(*inv, adFreeRobotList[size_t(g)]);
    if (!ch) return;
    const std::shared_ptr<CharAttrib> owned = inv->getCharAttrib(ch->charInfoId);
    auto entry = std::make_shared<ResourceData>();
    entry->ResourceType = engine::Text("item");
    entry->ItemOrCharInfoId = adFreeShardList[size_t(g)];
    // The gift is exactly one step's cost: the next rarity for an owned character, otherwise the
    // full unlock need, by the same rule as Shards.
    entry->Qty = owned ? owned->nextRareShardCost() : ch->GetRareUpShardCost(ch->initRare - 1);
    const std::vector<std::shared_ptr<ResourceData>> grant = {entry};
    OfflineManager::Instance()->AddResourceData(&grant, AD_FREE_REASON);
    if (PopupPanel* hub = PopupPanel::Instance()) hub->ConfirmRewardGetResources(grant);
    // The count moves on only after the grant, and the refresh comes last so that it reads the new
    // count.
    inv->addAdMobGiftGetCount();
    RefreshPanel();
}

void UICharacterUnlockPanel::OnChangeMenu() {
    if (UICharacterUnlockGroup* group = m_CharacterUnlockGroup.Get()) group->OnCloseBtnPress();
}

// The item id is ignored: a change to any item rebuilds the panel while a character is selected.
void UICharacterUnlockPanel::OnItemChanged(int32_t) {
    if (m_SelectedCharInfoId > 0) RefreshPanel();
}

void UICharacterUnlockPanel::OnEnabled() {
    if (Inventory* inv = Inventory::mainInstance()) {
        inv->invItemDataChanged.Add(engine::Delegate<void(int32_t)>(this, &UICharacterUnlockPanel::OnItemChanged));
        // Records that the delegate was really added, so OnDisabled removes it only in that case;
        // without a profile nothing is subscribed.
        m_Subscribed = true;
    }
    // Changes made while the panel was disabled sent it no event, so it catches up here.
    if (m_SelectedCharInfoId >= 1) RefreshPanel();
}

void UICharacterUnlockPanel::OnDisabled() {
    if (!m_Subscribed) return;
    m_Subscribed = false;
    if (Inventory* inv = Inventory::mainInstance())
        inv->invItemDataChanged.Remove(engine::Delegate<void(int32_t)>(this, &UICharacterUnlockPanel::OnItemChanged));
}

void UICharacterUnlockPanel::OnAppPause(bool paused) {
    // Refreshes on resume only, and not while the panel or one of its parents is inactive.
    if (!paused && gameObject()->activeInHierarchy()) RefreshPanel();
}

// Also called on the early exits of RefreshPanel, where d may be null; the price is then reported
// as 0. Groups and stages are read back from the live objects, so the line tells what is actually
// switched on.
void UICharacterUnlockPanel::Report(const CharInfo* d, int32_t have, int32_t need) const {
    std::string groups;
    for (const auto& [name, group] : SourceGroups())
        if (group && group->activeSelf()) groups += (groups.empty() ? "" : ",") + std::string(name);
    std::string stages;
    for (UIStageBtn* btn : StageButtons())
        if (StageInfo* s = btn->stageInfo()) stages += (stages.empty() ? "" : ",") + std::to_string(s->stageId);
    const StageInfo* target = m_TargetStage.Get();
    MenuWalkReport::Say("unlock: " + std::to_string(m_SelectedCharInfoId) + " shards=" + std::to_string(have) + "/" +
                        std::to_string(need) + " crystal=" + std::to_string(d ? d->crystalUnlockCost : 0) +
                        " groups=" + (groups.empty() ? "-" : groups) + " stages=" + (stages.empty() ? "-" : stages) +
                        " target=" + (target ? std::to_string(target->stageId) : "none"));
}

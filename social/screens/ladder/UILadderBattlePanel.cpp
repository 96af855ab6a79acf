/*
 * Sets up a ladder fight and decides its result before the battle scene loads. SetInfo stores the
 * opponent, and RefreshPlayerSlot builds the player's side as the same kind of record, so both
 * slots are filled alike. The fight button compares the two stored sides, books the result in the
 * inventory and leaves the stage and a fight setting there before changing scene. Changes of party
 * or helper return through inventory events, which rebuild the player's side.
 */
#include "social/screens/ladder/UILadderBattlePanel.h"

#include <algorithm>
#include <limits>
#include <string>

#include "combat/data/DamageType.h"
#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "engine/core/random/Random.h"
#include "engine/core/reflect/Type.h"
#include "engine/core/scene/SceneManager.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/StageInfo.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/friends/LadderFightSetting.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/PartyGroup.h"
#include "profile/rewards/AchievementTypeEnum.h"
#include "profile/rewards/OfflineManager.h"
#include "profile/services/FlurryPluginHelper.h"
#include "social/screens/ladder/LadderWidgets.h"
#include "social/screens/ladder/UILadderPartySlot.h"

BD_REGISTER_TYPE(UILadderBattlePanel)

void UILadderBattlePanel::Reflect(engine::TypeBuilder<UILadderBattlePanel>& type) {
    type.Base<engine::Component>()
        .Field("m_EnemySlot", &UILadderBattlePanel::m_EnemySlot)
        .Field("m_PlayerSlot", &UILadderBattlePanel::m_PlayerSlot)
        .Field("m_GuestVIPFlash", &UILadderBattlePanel::m_GuestVIPFlash)
        .Method("PrevParty", &UILadderBattlePanel::PrevParty)
        .Method("NextParty", &UILadderBattlePanel::NextParty)
        .Method("SwitchHelper", &UILadderBattlePanel::SwitchHelper)
        .Method("OnBtnFightPressed", &UILadderBattlePanel::OnBtnFightPressed)
        .Method("RefreshPlayerSlot", &UILadderBattlePanel::RefreshPlayerSlot);
}

namespace {

const char* kLoadingScene = "Brawlden_LoadingNextBattle";  // loads the stage's scene

}  // namespace

void UILadderBattlePanel::OnEnabled() {
    if (Inventory* inv = Inventory::mainInstance()) {
        // PrevParty, NextParty and SwitchHelper contain no redraw of their own; the player's slot
        // relies on these two events to follow them.
        inv->selectedPartyChanged.Add(engine::Delegate<void()>(this, &UILadderBattlePanel::RefreshPlayerSlot));
        inv->selectedHelperChanged.Add(engine::Delegate<void()>(this, &UILadderBattlePanel::RefreshPlayerSlot));
    }
}

void UILadderBattlePanel::OnDisabled() {
    if (Inventory* inv = Inventory::mainInstance()) {
        // Each removal needs the same object and method as the matching Add in OnEnabled.
        inv->selectedPartyChanged.Remove(engine::Delegate<void()>(this, &UILadderBattlePanel::RefreshPlayerSlot));
        inv->selectedHelperChanged.Remove(engine::Delegate<void()>(this, &UILadderBattlePanel::RefreshPlayerSlot));
    }
}

void UILadderBattlePanel::SetInfo(const std::shared_ptr<FriendAttrib>& enemyAttrib) {
    m_EnemyAttrib = enemyAttrib;
    if (UILadderPartySlot* slot = m_EnemySlot.Get()) slot->SetInfo(m_EnemyAttrib);
    RefreshPlayerSlot();
}

void UILadderBattlePanel::RefreshPlayerSlot() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    // Each refresh builds a new record instead of editing the last one, which the slot was also
    // given.
    auto me = std::make_shared<FriendAttrib>();
    me->m_PlayerName = inv->playerName.value_or("");
    me->m_PlayerLadderRank = inv->ladderRank;
    // The order is leader, member one, member two, and SideTotals pairs characters by this
    // position. Ids that are empty or not found are skipped and later ones move up: with no member
    // one, member two lands at index 1.
    if (const std::shared_ptr<PartyGroup> party = inv->getCurrentPartyGroup())
        for (const engine::Text& id : {party->m_LeaderCharUniqueId, party->m_MemberOneCharUniqueId,
                                       party->m_MemberTwoCharUniqueId})
            if (id && !id->empty())
                if (std::shared_ptr<CharAttrib> c = inv->getCharAttrib(id)) me->m_PartyList.push_back(std::move(c));
    const bool vip = inv->vipLevel() > 0;
    // Without a VIP level the record keeps no helper, so none counts in the fight, and the flash
    // is shown instead.
    if (vip) me->m_HelperAttrib = inv->GetCurHelperAttrib(false);
    // It takes no arguments, so the party and helper have to be in the record first.
    me->RecalBattlePoint();
    m_PlayerAttrib = me;
    if (UILadderPartySlot* slot = m_PlayerSlot.Get()) slot->SetInfo(m_PlayerAttrib);
    ladder_ui::SetShown(m_GuestVIPFlash, !vip);
}

// An opponent whose battle point is zero counts as no data, just like a missing one.
bool UILadderBattlePanel::HasEnemyData() const { return m_EnemyAttrib && m_EnemyAttrib->m_RefBattlePoint > 0; }

void UILadderBattlePanel::PrevParty() {
    if (Inventory* inv = Inventory::mainInstance()) inv->PartyGroupPrev();
}

void UILadderBattlePanel::NextParty() {
    if (Inventory* inv = Inventory::mainInstance()) inv->PartyGroupNext();
}

void UILadderBattlePanel::SwitchHelper() {
    Inventory* inv = Inventory::mainInstance();
    // The same VIP condition as in RefreshPlayerSlot, so the helper is not advanced for a player
    // whose side would leave it out.
    if (inv && inv->vipLevel() > 0) inv->HelperUnitNextAdvance();
}

std::pair<int32_t, int32_t> UILadderBattlePanel::SideTotals(const std::vector<std::shared_ptr<CharAttrib>>& mine,
                                                            const std::vector<std::shared_ptr<CharAttrib>>& theirs) const {
    // The sums are 64-bit because they can outgrow the result type: two values of 2,000,000,000
    // make 4,000,000,000, above the int32_t limit of 2,147,483,647. Saturate is applied only to
    // the finished totals.
    int64_t my = 0, their = 0;
    for (size_t i = 0; i < FIGHT_POSITIONS; ++i) {
        // Each character is valued against the one at the same index on the other side. With three
        // against four, the fourth is valued against null and still adds to its side; entries from
        // FIGHT_POSITIONS on are ignored.
        const CharAttrib* a = i < mine.size() ? mine[i].get() : nullptr;
        const CharAttrib* d = i < theirs.size() ? theirs[i].get() : nullptr;
        if (a) my += GetCalBattlePoint(a->GetBattlePoint(), a, d);
        if (d) their += GetCalBattlePoint(d->GetBattlePoint(), d, a);
    }
    return {Saturate(my), Saturate(their)};
}

// Puts the party first and the helper last, without null entries. The helper's index therefore
// depends on the party's size: behind two characters it is 2 and meets the third of the other
// side. A null side gives an empty list.
std::vector<std::shared_ptr<CharAttrib>> UILadderBattlePanel::FightSide(const FriendAttrib* side) {
    std::vector<std::shared_ptr<CharAttrib>> list;
    if (!side) return list;
    for (const std::shared_ptr<CharAttrib>& c : side->m_PartyList)
        if (c) list.push_back(c);
    if (side->m_HelperAttrib) list.push_back(side->m_HelperAttrib);
    return list;
}

void UILadderBattlePanel::OnBtnFightPressed() {
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return;
    const std::vector<std::shared_ptr<CharAttrib>> mine = FightSide(m_PlayerAttrib.get());
    const std::vector<std::shared_ptr<CharAttrib>> theirs = FightSide(m_EnemyAttrib.get());
    const auto [my, their] = SideTotals(mine, theirs);
    engine::Log::Info("My BP: " + std::to_string(my) + " Enemy BP: " + std::to_string(their));
    // A tie goes to the player: 500 against 500 is a win.
    const bool won = my >= their;
    // A win at rank 1 adds no star, while the fight count below goes up whether the fight is won
    // or lost.
    if (won && inv->ladderRank > 1) inv->ladderStar += 1;
    inv->ladderFightCount += 1;
    inv->ladderLastEnemyId = 0;
    // Marked after the star, count and enemy id are changed and before the stage check, so the
    // early return below leaves them marked too.
    inv->IsDirty(true);

    StageInfo* stage = inv->stageInfoRes ? inv->stageInfoRes->getStage(LADDER_STAGE_ID) : nullptr;
    if (!stage || stage->stageType != StageType::LadderFight) return;  // the try stays booked
    inv->battleStageInfo = engine::Ref<StageInfo>(stage);
    auto set = std::make_shared<LadderFightSetting>();
    // The name is copied here because m_EnemyAttrib is released further down.
    set->m_EnemyName = m_EnemyAttrib ? m_EnemyAttrib->m_PlayerName : std::string();
    set->m_IsPlayerWin = won;
    // These are the very lists that were totalled, helpers included, so the setting holds the
    // characters that decided the result.
    set->m_PlayerCharArray = mine;
    set->m_EnemyCharArray = theirs;
    inv->ladderFightSet = set;
    if (OfflineManager* offline = OfflineManager::Instance()) offline->UpdateAchievement(AchievementTypeEnum::PlayLadder, 1);
    // The characters outlive this release, since the setting's lists hold their own shared
    // pointers to them.
    m_EnemyAttrib.reset();
    m_PlayerAttrib.reset();
    // The stage type is logged by its enum name, the stage id as a number.
    FlurryPluginHelper::LogEvent(
        FlurryEventEnum::StartStage,
        FlurryPluginHelper::ParamMap{
            {FlurryEventParaEnum::StageId, std::to_string(stage->stageId)},
            {FlurryEventParaEnum::StageType, engine::TypeOf<StageType>()->EnumName(static_cast<int64_t>(stage->stageType))}});
    // The load comes last, so that the stage and the fight setting are in the inventory before the
    // next scene starts.
    engine::SceneManager::LoadScene(kLoadingScene);
}

// The unlock panel: the shards, the drop stages, the source slots and both
// unlocks.

#include <memory>

#include "UnlockFixture.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/rewards/AchievementTypeEnum.h"
#include "profile/shop/LuckyDrawDetailData.h"
#include "profile/shop/LuckyDrawItemData.h"

namespace progression_test {
namespace {

// Selects characters on the unlock panel against a made-up profile, stage table and lucky draw
// list, then checks which shard sources it offers and what an unlock costs. Each test sets up
// definitions, stages and items first and calls SetSelectedCharInfo last, because that call
// redraws the panel from the current state. The unlock tests go on to UnlockCharacter and read the
// result back from the inventory. Groups are compared as one comma-joined string in which "-"
// means that no source is shown.
class UnlockPanel : public UnlockFixture {
protected:
    // The server's achievement 77, counting shard unlocks.
    static void ShardUnlockQuest() {
        auto quest = std::make_shared<AchievementQuestData>();
        quest->Id = QUEST;
        quest->Type = std::string("UnitShardUnlock");
        quest->ReqCounter = 5;
        // Starts the list empty, so quest 77 is its single entry. The tests read the counter back
        // through the inventory by this id.
        ConnectionManager::Instance()->NetAchievementDataList.emplace();
        ConnectionManager::Instance()->NetAchievementDataList->push_back(quest);
    }
    static constexpr int32_t QUEST = 77;
};

TEST_F(UnlockPanel, SourceGroupsFillThreeSlotsInTableOrder) {
    // Stage 601 exists in each case. Where the shard must not drop, it drops this item instead, so
    // the panel has a stage to look at and has to reject it by its drop.
    InvItemInfo* other = Item(4300, InvItemClass::MATERIAL, 9999);
    struct Case {
        const char* what;
        int32_t id;
        int32_t shards;       // of 50 needed
        bool drops;           // two passable normal stages and a locked one drop the shard
        bool hideEgg;
        int32_t price;        // goldcoin price
        bool video;           // a free-shard video is ready
        const char* groups;
    };
    // The panel has three slots, and the stage group uses two of them. With a ready video, free
    // shards (1) and stages (2) make 3, so the price of 30 gets no slot; without the video, stages
    // (2) and goldcoin (1) fill the panel. The constellation range is tested on both sides of its
    // ends: 1089 and 1100 are in, 1088 and 1101 are out.
    const Case cases[] = {
        {"drops: stage group takes two slots", 1001, 40, true, true, 0, false, "m_StageGroup"},
        {"nothing anywhere: the shop", 1001, 0, false, true, 0, false, "m_ShopUnlockGroup"},
        {"constellation low end", 1089, 0, false, true, 0, false, "m_ConstellationGroup"},
        {"constellation high end", 1100, 0, false, true, 0, false, "m_ConstellationGroup"},
        {"below the constellation", 1088, 0, false, true, 0, false, "m_ShopUnlockGroup"},
        {"above the constellation", 1101, 0, false, true, 0, false, "m_ShopUnlockGroup"},
        {"50 of 50: no sources", 1001, 50, true, false, 30, false, "-"},
        {"free shards then the stages squeeze the rest out", 1082, 0, true, false, 30, true,
         "m_AdFreeUnlockGroup,m_StageGroup"},
        {"no video: egg draw stays out for a normal target", 1082, 0, true, false, 30, false,
         "m_StageGroup,m_CrystalUnlockGroup"},
        {"ladder and goldcoin", 1048, 0, false, true, 30, false,
         "m_LadderGroup,m_CrystalUnlockGroup"},
        {"three single groups fill the slots", 1068, 0, false, false, 30, false,
         "m_GachaUnlockGroup,m_LimitExchangeGroup,m_CrystalUnlockGroup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stages pile up in the shared table, so without this a case would still see the drops of
        // the case before it.
        m_Stages->stageInfoArray.clear();
        Stage(601, StageType::Normal, c.drops ? m_Shard : other);
        if (c.drops) {
            Stage(602, StageType::Normal, m_Shard);
            Stage(603, StageType::Normal, m_Shard, true);
        }
        CharInfo* d = Def(c.id, 3);
        d->hideDrawEggBtn = c.hideEgg;
        d->crystalUnlockCost = c.price;
        // Shards adds to what is owned, so the inventory is emptied first to make the count
        // exactly that of the case.
        m_Inv->invItemDataArray.clear();
        Shards(c.shards);
        m_Mob->ready = c.video;
        // Comes after all the setup, since the expectations below describe what this one selection
        // drew.
        m_Panel->SetSelectedCharInfo(c.id);
        EXPECT_EQ(Shown(), c.groups);
        // The unlock group appears at the same count that takes the sources away: at 50 of 50 the
        // slots are empty even though stages drop the shard and a price is set.
        EXPECT_EQ(m_Panel->m_ShardUnlockGroup->activeSelf(), c.shards >= 50);
        EXPECT_EQ(Text(m_Panel->m_ShardCount), std::to_string(c.shards) + "/50");
        if (c.drops) {
            // The locked stage 603 is listed with the others, and the list is filled even in the
            // case where 50 shards hide the stage group.
            EXPECT_EQ(StageIds(), (std::vector<int32_t>{601, 602, 603}));
            // Stage 603 comes last but is locked, so it must not replace 602 as the target.
            EXPECT_EQ(Target(), 602);  // the later passable normal stage
        } else {
            EXPECT_TRUE(StageIds().empty());
            EXPECT_EQ(Target(), 0);
        }
    }
}

TEST_F(UnlockPanel, ALuckyDrawRowTakesASlotAndPushesTheStagesOut) {
    Def(1082, 3)->crystalUnlockCost = 30;
    Stage(601, StageType::Normal, m_Shard);
    ConnectionManager* server = ConnectionManager::Instance();
    auto entry = [](int32_t group) {
        auto e = std::make_shared<LuckyDrawDetailData>();
        e->ItemGroupId = group;
        return e;
    };
    auto prize = std::make_shared<LuckyDrawItemData>();
    // The row counts as a source because it is an item prize with id 4207, the shard of the
    // selected character.
    prize->ResourceType = engine::Text("item");
    prize->ItemOrCharInfoId = 4207;
    // The first entry is no key of the prize table and is skipped; the second decides.
    server->LuckyDrawDetail.emplace(std::vector<std::shared_ptr<LuckyDrawDetailData>>{entry(9), entry(5)});
    server->LuckyDrawDataList.emplace();
    (*server->LuckyDrawDataList)[5] = {prize};
    m_Panel->SetSelectedCharInfo(1082);
    // Free shards and the lucky draw take one slot each. The one slot left is too small for the
    // stage group, which needs two, so the goldcoin group moves up into it.
    EXPECT_EQ(Shown(), "m_AdFreeUnlockGroup,m_LuckyDrawGroup,m_CrystalUnlockGroup");
    // The table holds the same shared object, so changing it here changes the row without
    // registering it again. With the lucky draw gone two slots are free after the free shards, the
    // stage group takes both, and goldcoin drops out.
    prize->ItemOrCharInfoId = 4300;  // another item
    m_Panel->SetSelectedCharInfo(1082);
    EXPECT_EQ(Shown(), "m_AdFreeUnlockGroup,m_StageGroup");
}

TEST_F(UnlockPanel, TheTargetPrefersPassableNormalThenPassableChallengeThenTheFirstDrop) {
    Def(1001, 3);
    struct Case {
        const char* what;
        std::vector<std::tuple<int32_t, StageType, bool>> stages;  // id, type, locked
        int32_t target;
    };
    // In the first case a passable challenge beats a normal stage that is locked. In the second
    // nothing is passable, so the first drop in table order wins whatever its type. In the third
    // the stage has the shard as its item but still gives no target, which reads as 0.
    const Case cases[] = {
        {"passable challenge after a locked normal", {{601, StageType::Normal, true}, {602, StageType::BossChallenge, false}}, 602},
        {"all locked: the first drop", {{601, StageType::TimedBossChallenge, true}, {602, StageType::Normal, true}}, 601},
        {"a demonstration stage never drops", {{601, StageType::CharacterDemonstration, false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Stages->stageInfoArray.clear();
        // Stages are added in the order written, and that order decides which drop counts as the
        // first.
        for (const auto& [id, type, locked] : c.stages) Stage(id, type, m_Shard, locked);
        m_Panel->SetSelectedCharInfo(1001);
        EXPECT_EQ(Target(), c.target);
    }
}

TEST_F(UnlockPanel, BadDefinitionsShowAnEmptyPanelOrOnlyTheNotImplementedGroup) {
    // A missing shard item leaves the panel empty without the not-implemented notice, which is
    // kept for the definition switched off below.
    Def(1001, 3, false);  // no shard item
    m_Panel->SetSelectedCharInfo(1001);
    EXPECT_EQ(Shown(), "-");
    EXPECT_FALSE(m_Panel->m_NotImplementedGroup->activeSelf());
    CharInfo* unreleased = Def(1002, 3);
    // An inactive definition object is how a character counts as not released yet.
    unreleased->gameObject()->SetActive(false);
    m_Panel->SetSelectedCharInfo(1002);
    EXPECT_EQ(Shown(), "-");
    // Shown leaves this group out of its string, so it has to be checked on its own.
    EXPECT_TRUE(m_Panel->m_NotImplementedGroup->activeSelf());
    m_Panel->SetSelectedCharInfo(4242);  // no definition
    EXPECT_EQ(Shown(), "-");
}

TEST_F(UnlockPanel, RefreshesInOneFrameKeepOneSetOfStageButtons) {
    Def(1001, 3);
    Stage(601, StageType::Normal, m_Shard);
    Stage(602, StageType::Normal, m_Shard);
    m_Panel->SetSelectedCharInfo(1001);
    // Several refreshes with no frame between them. The old buttons have to be gone from the
    // parent at once and not only at the end of the frame, or the count would grow with each
    // refresh.
    m_Panel->OnAppPause(true);
    m_Panel->OnAppPause(false);
    m_Panel->OnAppPause(false);
    EXPECT_EQ(StageIds(), (std::vector<int32_t>{601, 602}));
    EXPECT_EQ(m_Panel->m_DropStageParent->childCount(), 2u);
    Frame();
    // Counted again after a frame, so that a delayed removal can neither take away the new buttons
    // nor leave old ones behind.
    EXPECT_EQ(m_Panel->m_DropStageParent->childCount(), 2u);
}

TEST_F(UnlockPanel, ShardUnlockSpendsTheCostAndAdvancesTheAchievement) {
    ShardUnlockQuest();
    CharInfo* d = Def(1001, 3);
    d->crystalUnlockCost = 30;
    // Goldcoin would cover the price of 30 as well, so the test shows which payment wins when both
    // are possible.
    m_Inv->goldcoin = 100;
    Shards(60);
    int added = 0;
    m_Inv->charAttribAdded.Add(engine::Delegate<void(std::shared_ptr<CharAttrib>)>([&](std::shared_ptr<CharAttrib>) { ++added; }));
    m_Panel->SetSelectedCharInfo(1001);
    ASSERT_TRUE(m_Panel->m_ShardUnlockGroup->activeSelf());
    m_Panel->UnlockCharacter();
    // 60 shards less the cost of 50 leaves 10.
    EXPECT_EQ(m_Inv->getItemQtyX(4207), 10);
    EXPECT_EQ(m_Inv->goldcoin, 100);  // shards pay, goldcoin stays
    EXPECT_EQ(m_Inv->getAchievementQuest(QUEST)->_counter, 1);
    ASSERT_NE(m_Inv->getCharAttrib(1001), nullptr);
    EXPECT_EQ(m_Inv->getCharAttrib(1001)->charRare, 3);
    EXPECT_EQ(m_Inv->getCharAttrib(1001)->level, 1);
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(m_Group->gameObject()->activeSelf());  // the group closed
    // Goldcoin still exceeds the price at this point, so a lack of means is not what should stop a
    // second unlock.
    m_Panel->UnlockCharacter();  // owned now: nothing more
    EXPECT_EQ(m_Inv->getItemQtyX(4207), 10);
    EXPECT_EQ(m_Inv->getAchievementQuest(QUEST)->_counter, 1);
}

TEST_F(UnlockPanel, GoldcoinUnlockTakesThePriceOnlyWhenItCanBePaid) {
    // The quest is installed here only to show that its counter stays at 0: paying with goldcoin
    // is no shard unlock.
    ShardUnlockQuest();
    struct Case {
        const char* what;
        int32_t price, goldcoin;
        bool unlocked;
    };
    const Case cases[] = {{"no price", 0, 100, false}, {"too little", 30, 29, false}, {"exactly the price", 30, 30, true}};
    // Each case takes a new id, so a character unlocked in one case cannot count as owned in
    // another.
    int32_t id = 1001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharInfo* d = Def(id, 3);
        d->crystalUnlockCost = c.price;
        m_Inv->goldcoin = c.goldcoin;
        // Adds 10 per case, giving 10, 20 and 30. That stays below the 50 needed, so the shard
        // payment is never open and goldcoin has to decide.
        Shards(10);
        m_Panel->SetSelectedCharInfo(id);
        m_Panel->UnlockCharacter();
        EXPECT_EQ(m_Inv->getCharAttrib(id) != nullptr, c.unlocked);
        EXPECT_EQ(m_Inv->goldcoin, c.unlocked ? 0 : c.goldcoin);
        EXPECT_EQ(m_Inv->getAchievementQuest(QUEST)->_counter, 0);
        ++id;
    }
    EXPECT_EQ(m_Inv->getItemQtyX(4207), 30);  // no shard was taken
}

TEST_F(UnlockPanel, GoToStageRaisesTheMenuButtonOfTheTargetsKind) {
    Def(1001, 3);
    int stageClicks = 0, bossClicks = 0;
    // The panel reaches a stage by pressing a button of the menu, so listeners on the two buttons
    // show which way it went.
    m_Panel->m_StageInfoBtn->onClick().AddListener(engine::Delegate<void()>([&] { ++stageClicks; }));
    m_Panel->m_BossChallengeBtn->onClick().AddListener(engine::Delegate<void()>([&] { ++bossClicks; }));
    // Pressed before any selection. The final counts of exactly one each prove that this press
    // raised neither button.
    m_Panel->OnGoStagePressed();  // no target
    Stage(601, StageType::BossChallenge, m_Shard);
    m_Panel->SetSelectedCharInfo(1001);
    m_Panel->OnGoStagePressed();
    // A passable normal stage is preferred to the boss challenge, so the same press now leads to
    // the other button.
    Stage(602, StageType::Normal, m_Shard);
    m_Panel->SetSelectedCharInfo(1001);
    m_Panel->OnGoStagePressed();
    EXPECT_EQ(bossClicks, 1);
    EXPECT_EQ(stageClicks, 1);
}

}  // namespace
}  // namespace progression_test

// Rewards of a won stage (with and without a VIP level), chapter star
// rewards and friend-challenge points.
#include <gtest/gtest.h>

#include "profile/records/ChapterProgress.h"
#include "profile/records/RewardItemRec.h"
#include "profile/records/RewardItemReceived.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

using Q = QuantityResourceEnum;

// Fixture in which cash, goldcoin and exp start at zero, so a balance after a call is exactly what
// the rewards paid.
class StageRewards : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        m_Inv = MakeProfile([](Inventory& inv) { inv.chapterInfoRes = inv.gameObject()->AddComponent<ChapterInfoRes>(); });
        Frame();
        m_Inv->charAttribArray.clear();
        m_Inv->invItemDataArray.clear();
        m_Inv->chapterProgressArray.clear();
        m_Inv->kingLevel = 1;
        m_Inv->exp = 0;
        m_Inv->cash = 0;
        m_Inv->goldcoin = 0;
    }
    // An active VIP level: bought yesterday and good for ten more days, so today lies inside the
    // period with room on both sides.
    void Vip() {
        m_Inv->vipLevelSave = 1;
        m_Inv->buyVipDate = engine::DateTime::Today().AddDays(-1);
        m_Inv->vipLevelAvailableTime = engine::DateTime::Today().AddDays(10);
    }
    // Type NONE goes with an item or a character; the currencies need no object. Stage rewards
    // take their quantity from the pair, chapter rewards from qtyMin.
    static std::shared_ptr<RewardItemRec> Rec(Q type, InvItemInfo* item = nullptr, CharBaseInfo* base = nullptr,
                                              int32_t qtyMin = 0) {
        auto rec = std::make_shared<RewardItemRec>();
        rec->resourceType = type;
        rec->itemInfo = item;
        rec->charBaseInfo = base;
        rec->qtyMin = qtyMin;
        return rec;
    }
};

// With VIP, 500 cash becomes 1000, 3 goldcoin become 6 and 3 shards become 6. The promoted rank
// stays at 2.
TEST_F(StageRewards, AVipLevelDoublesFixedRewardsAndChestsButNotQualities) {
    Vip();
    auto* stage = m_Inv->gameObject()->AddComponent<StageInfo>();
    stage->rewardExp = 1;
    stage->rewardCash = 500;
    stage->rewardGoldcoin = 3;
    stage->rewardPromoteRank = 2;
    InvItemInfo* shard = Item(4500, InvItemClass::CHAR_SHARD, 999);
    CharInfo* hero = Char(1101);
    // The number in a pair has two meanings: a count for stackable items, a quality for characters
    // and equipment. That is why doubling must not touch the second use.
    const std::vector<Inventory::RewardRecQtyPair> pairs = {{Rec(Q::NONE, shard), 3}, {Rec(Q::NONE, nullptr, hero), 2}};
    const auto got = m_Inv->gainStageReward(stage, &pairs);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), 2u);
    EXPECT_EQ(m_Inv->cash, 1000);
    EXPECT_EQ(m_Inv->goldcoin, 6);
    EXPECT_EQ(m_Inv->rank, 2);
    EXPECT_EQ(m_Inv->getItemQtyX(4500), 6);
    EXPECT_EQ((*got)[0]->rewardItemQty, 6);
    ASSERT_NE((*got)[1]->charData, nullptr);
    EXPECT_EQ((*got)[1]->charData->charQuality, 2);  // the rolled quantity
    EXPECT_EQ((*got)[1]->rewardItemQty, 4);         // the doubled count is reported
}

TEST_F(StageRewards, EquipmentBecomesOneRecordOfTheRolledQualityAndANullStageSkipsFixedRewards) {
    // Set to a value other than zero, so a null stage changing the rank would show.
    m_Inv->rank = 3;
    InvItemInfo* sword = Item(4600, InvItemClass::EQUIP);
    const std::vector<Inventory::RewardRecQtyPair> pairs = {{Rec(Q::NONE, sword), 3}, {Rec(Q::CASH), 7}};
    const auto got = m_Inv->gainStageReward(nullptr, &pairs);
    ASSERT_TRUE(got.has_value());
    ASSERT_NE((*got)[0]->itemData, nullptr);
    EXPECT_EQ((*got)[0]->itemData->quality, 3);
    // The rolled 3 went into the quality, so it must not also become a count of three swords.
    EXPECT_EQ((*got)[0]->itemData->qty, 1);
    EXPECT_EQ(m_Inv->cash, 7);
    EXPECT_EQ(m_Inv->rank, 3);
    // With neither a stage nor rolled rewards there is no result at all, as opposed to an empty
    // list.
    EXPECT_FALSE(m_Inv->gainStageReward(nullptr, nullptr).has_value());
}

TEST_F(StageRewards, ChapterRewardsAreTakenOnceAndBadClaimsStoreNothing) {
    auto* chapter = engine::GameObject::Create("Chapter")->AddComponent<ChapterInfo>();
    chapter->chapterId = 401;
    ChapterInfo::ChapterModeGroup hard;
    // This is the only group, at position 0 but with hardMode 1. The lookup must go by hardMode:
    // asking for mode 1 finds it and asking for mode 0 finds nothing.
    hard.hardMode = 1;
    hard.starRewardItems = {Rec(Q::GOLDCOIN, nullptr, nullptr, 5), Rec(Q::CASH, nullptr, nullptr, 9),
                            Rec(Q::GOLDCOIN, nullptr, nullptr, 20)};
    chapter->stageModeArray.push_back(hard);
    Place(m_Inv->chapterInfoRes->chapterInfoArray, m_Inv->chapterInfoRes->firstChapterId, 401, chapter);
    Vip();  // chapter rewards have no multiplier
    std::vector<int32_t> changed;
    m_Inv->chapterProgressChanged.Add(engine::Delegate<void(int32_t)>([&](int32_t id) { changed.push_back(id); }));

    // The valid reward indices are 0 to 2. One past the end and a negative one must be refused
    // before a progress record is made.
    for (int32_t bad : {3, -1}) EXPECT_EQ(m_Inv->gainChapterReward(401, 1, bad), nullptr);
    EXPECT_TRUE(m_Inv->chapterProgressArray.empty());
    const auto got = m_Inv->gainChapterReward(401, 1, 2);
    ASSERT_NE(got, nullptr);
    // The third reward pays its qtyMin of 20; a VIP multiplier would have given 40.
    EXPECT_EQ(got->rewardItemQty, 20);
    EXPECT_EQ(m_Inv->goldcoin, 20);
    EXPECT_EQ(m_Inv->gainChapterReward(401, 1, 2), nullptr);
    EXPECT_EQ(m_Inv->goldcoin, 20);
    // One id for the one successful claim; the refused and repeated ones notified nobody.
    EXPECT_EQ(changed, std::vector<int32_t>{401});
    EXPECT_EQ(m_Inv->gainChapterReward(401, 0, 0), nullptr);  // no normal-mode rewards

    // A chapter without a definition: an empty record, no reward.
    EXPECT_EQ(m_Inv->gainChapterReward(499, 0, 0), nullptr);
    // Record 401 from the successful claim and record 499 from this one.
    ASSERT_EQ(m_Inv->chapterProgressArray.size(), 2u);
    EXPECT_EQ(m_Inv->chapterProgressArray[1]->chapterId, 499);
}

// Each kill is worth 5 points even in a lost battle: 12 x 5 = 60. Time points and the crystal need
// a win.
TEST_F(StageRewards, FriendChallengePoints) {
    struct Case {
        bool win;
        int32_t kills;
        float timeLeft;
        int32_t mob, time, crystal;
    };
    // Time is cut to whole seconds, 47.9 to 47, but a remainder above zero gives at least 1, as
    // 0.4 shows. Exactly 0 gives nothing.
    const Case cases[] = {{true, 12, 0.4f, 60, 1, 1}, {true, 12, 47.9f, 60, 47, 1}, {false, 12, 30.f, 60, 0, 0},
                          {true, 0, 0.f, 0, 0, 1}};
    for (const Case& c : cases) {
        // Cleared on each pass because the profile adds the points up.
        m_Inv->challengePoint = 0;
        m_Inv->challengeCrystal = 0;
        // Started at -1, a value no case expects, so an output left unwritten is noticed.
        int32_t mob = -1, time = -1, crystal = -1;
        m_Inv->gainFriendChallengeStageReward(nullptr, c.win, c.kills, c.timeLeft, mob, time, crystal);
        EXPECT_EQ(mob, c.mob);
        EXPECT_EQ(time, c.time) << c.timeLeft;
        EXPECT_EQ(crystal, c.crystal);
        EXPECT_EQ(m_Inv->challengePoint, c.mob + c.time);
        EXPECT_EQ(m_Inv->challengeCrystal, c.crystal);
    }
}

}  // namespace
}  // namespace profile_test

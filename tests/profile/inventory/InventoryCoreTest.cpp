// The profile's core: VIP expiry and bits, guests, tutorial bits, the first
// run of a day and the account test.
#include <gtest/gtest.h>

#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

using engine::DateTime;

// Drives a live profile through VIP, guest, tutorial, daily and account rules by writing its
// fields directly, then checking what its methods return and what they change. SetUp builds the
// profile, steps one frame so that start-up runs, and clears the dirty flag, so start-up's own
// changes do not count in a later IsDirty() check. Dates are set relative to DateTime::Today(),
// which the fixture's clock puts at 10 March 2027. Reading vipLevel() can itself change the
// profile, so the order of calls and checks matters.
class InventoryCore : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        m_Inv = MakeProfile();
        Frame();  // start-up done
        m_Inv->IsDirty(false);
    }
};

// vipLevel() does more than read: on expiry it zeroes the saved level and the purchase bits, marks
// the profile dirty and raises selectedHelperChanged once. The clock stands at noon, so an end
// date of today, at midnight, has already passed. A purchase date in the future also counts as
// expired, even with five days left.
TEST_F(InventoryCore, TheVipLevelExpiresOnTheDayItEnds) {
    struct Case {
        const char* name;
        int availableInDays;  // vipLevelAvailableTime, days from today
        int boughtInDays;     // buyVipDate, days from today
        int expected;
    };
    const Case cases[] = {
        {"valid", 1, -1, 2},
        {"ends today", 0, -1, 0},
        {"ended", -3, -10, 0},
        {"bought in the future", 5, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one profile, so each one restores the level, bits and dates that an
        // expired case before it has wiped.
        m_Inv->vipLevelSave = 2;
        m_Inv->SetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag, 3);
        m_Inv->vipLevelAvailableTime = DateTime::Today().AddDays(c.availableInDays);
        m_Inv->buyVipDate = DateTime::Today().AddDays(c.boughtInDays);
        m_Inv->IsDirty(false);
        int rebuilt = 0;
        const engine::Delegate<void()> count([&rebuilt] { ++rebuilt; });
        m_Inv->selectedHelperChanged.Add(count);
        EXPECT_EQ(m_Inv->vipLevel(), c.expected);
        const bool expired = c.expected == 0;
        EXPECT_EQ(m_Inv->vipLevelSave, expired ? 0 : 2);
        EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag), expired ? 0 : 3);
        EXPECT_EQ(m_Inv->IsDirty(), expired);
        EXPECT_EQ(rebuilt, expired ? 1 : 0);
        // The delegate refers to this pass's rebuilt, so it must be removed before that variable
        // goes out of scope; the next case would otherwise still call it.
        m_Inv->selectedHelperChanged.Remove(count);
    }
}

TEST_F(InventoryCore, VipBitsAndTheirRepair) {
    m_Inv->vipLevelSave = 3;
    m_Inv->vipLevelAvailableTime = DateTime::Today().AddDays(10);
    m_Inv->buyVipDate = DateTime::Today();
    m_Inv->SetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag, 0);
    // Level n has bit n - 1. With no bit set, the repair fills in the bits up to the saved level:
    // level 3 gives 1 + 2 + 4 = 7.
    m_Inv->FixVipBug();
    EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag), 7);
    EXPECT_TRUE(m_Inv->IsDirty());
    m_Inv->IsDirty(false);
    // 4 is the bit of level 3 alone. As it is not zero, the repair leaves it and the profile stays
    // clean; level 1 is then invalid although the saved level is higher.
    m_Inv->SetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag, 4);
    m_Inv->FixVipBug();
    EXPECT_EQ(m_Inv->GetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag), 4);
    EXPECT_FALSE(m_Inv->IsDirty());
    EXPECT_FALSE(m_Inv->IsVipValid(0));
    EXPECT_FALSE(m_Inv->IsVipValid(5));
    EXPECT_FALSE(m_Inv->IsVipValid(1));
    EXPECT_TRUE(m_Inv->IsVipValid(3));
    EXPECT_EQ(m_Inv->vipStageRewardModifier(), 2);
    // The bit of level 3 is still set here, but it counts for nothing once the saved level is 0.
    m_Inv->vipLevelSave = 0;
    EXPECT_FALSE(m_Inv->IsVipValid(3));
    EXPECT_EQ(m_Inv->vipStageRewardModifier(), 1);
}

TEST_F(InventoryCore, GuestsAreNumberedFromFortyThousand) {
    CharInfo* hero = Char(1003);
    CharInfo* vipHero = Char(1004);
    auto keep = CharAttrib::createCharAttrib(hero);
    keep->exp = 2;
    auto spent = CharAttrib::createCharAttrib(hero);
    spent->exp = 0;
    m_Inv->helperAttribArray = {keep, spent};
    CharHelperInfoRes::HelperInfo vipRow;
    vipRow.m_HelperType = CharHelperInfoRes::HelperType::VIP;
    vipRow.m_TypeIndex = 1;
    vipRow.m_CharInfo = vipHero;
    CharHelperInfoRes::HelperInfo lockedRow = vipRow;
    lockedRow.m_TypeIndex = 2;
    m_Inv->charHelperInfoRes->m_HelperInfoArray = {vipRow, lockedRow};
    m_Inv->vipLevelSave = 1;
    m_Inv->vipLevelAvailableTime = DateTime::Today().AddDays(3);
    m_Inv->buyVipDate = DateTime::Today();
    m_Inv->SetIntFlag(IntFlagEnum::ValidDayVipPurchasedFlag, 1);
    m_Inv->kingLevel = 9;
    // The guest with exp 0 is dropped and the rest are numbered in order: keep becomes 40000, then
    // the row for VIP level 1 becomes 40001. The row for level 2 is left out, as only level 1 is
    // held.
    m_Inv->InitBattleGuestCharArray();
    ASSERT_EQ(m_Inv->helperAttribArray.size(), 1u);
    EXPECT_EQ(m_Inv->helperAttribArray[0]->charUniqueId, "40000");
    ASSERT_EQ(m_Inv->battleGuestCharArray.size(), 2u);
    EXPECT_EQ(m_Inv->battleGuestCharArray[1]->charUniqueId, "40001");
    EXPECT_EQ(m_Inv->battleGuestCharArray[1]->charInfo.Get(), vipHero);
    EXPECT_EQ(m_Inv->battleGuestCharArray[1]->level, 9);  // VIP guests follow the player level
    EXPECT_TRUE(m_Inv->IsDirty());
}

TEST_F(InventoryCore, TutorialFlagsAsBits) {
    m_Inv->tutorFlags.assign(32, 0);
    m_Inv->tutorFlags[0] = 1;
    m_Inv->tutorFlags[31] = 1;
    EXPECT_EQ(m_Inv->TutorBitFlag(), 0x80000001u);
    // The setter replaces the whole set instead of adding to it: 0x6 turns on entries 1 and 2 and
    // turns off entry 31, which was on before.
    m_Inv->TutorBitFlag(0x6u);
    EXPECT_EQ(m_Inv->tutorFlags[1], 1);
    EXPECT_EQ(m_Inv->tutorFlags[2], 1);
    EXPECT_EQ(m_Inv->tutorFlags[31], 0);
    m_Inv->TutorBitFlag(0);
    EXPECT_EQ(m_Inv->TutorBitFlag(), 0u);
}

TEST_F(InventoryCore, TheFirstRunOfADaySetsTheRedDots) {
    m_Inv->dailyPopupGiftFlagArray = {1, 1};
    m_Inv->dailyDrawCount = 4;
    // Start-up may have left values here, so the 14 flags are zeroed to show exactly which ones
    // the call raises: 3, 4, 5, 10 and 12.
    m_Inv->intFlagArray.assign(14, 0);
    m_Inv->dailyEnterGame();
    EXPECT_TRUE(m_Inv->dailyPopupGiftFlagArray.empty());
    EXPECT_EQ(m_Inv->intFlagArray, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(m_Inv->dailyDrawCount, 0);
}

TEST_F(InventoryCore, AnAccountIsADecimalNumberAboveZero) {
    struct Case {
        engine::Text id;
        bool offlineOnly;
    };
    const Case cases[] = {{std::nullopt, true}, {std::string(), true}, {std::string("0"), true},
                          {std::string("123"), false}, {std::string("12a"), true}, {std::string("-"), true}};
    for (const Case& c : cases) {
        // A null id is printed as <null> to tell its case from that of the empty string.
        SCOPED_TRACE(c.id.value_or("<null>"));
        m_Inv->playerUniqueId = c.id;
        EXPECT_EQ(m_Inv->isOnlyOfflineAccount(), c.offlineOnly);
    }
}

TEST_F(InventoryCore, OnlineInfoFollowsItsEventsAndTheSelectedParty) {
    // SetUp clears only the save flag. This one is cleared before each trigger, so that each has
    // to raise it by itself.
    m_Inv->IsOnlineInfoDirty(false);
    m_Inv->kingLevelChanged.Invoke();
    EXPECT_TRUE(m_Inv->IsOnlineInfoDirty());
    m_Inv->IsOnlineInfoDirty(false);
    m_Inv->charAttribChanged.Invoke(1003);
    EXPECT_TRUE(m_Inv->IsOnlineInfoDirty());
    m_Inv->IsOnlineInfoDirty(false);
    m_Inv->selectedPartyIndex(3);  // no range check
    EXPECT_EQ(m_Inv->selectedPartyIndex(), 3);
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_TRUE(m_Inv->IsOnlineInfoDirty());
    EXPECT_EQ(m_Inv->battleStageType(), StageType::Normal);
}

}  // namespace
}  // namespace profile_test

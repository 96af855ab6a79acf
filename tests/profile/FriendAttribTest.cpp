// A friend's snapshot: its party leader is the first character, none for an
// empty party; its battle point sums the party then the helper and
// saturates when the levels a row carries push it past 32 bits.

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"
#include "tests/profile/ProfileFixture.h"

namespace profile_test {
namespace {

TEST(FriendAttribTest, TheLeaderIsTheFirstOfTheParty) {
    FriendAttrib friendAttrib;
    friendAttrib.m_PlayerName = "Rook";
    EXPECT_EQ(friendAttrib.m_LeaderAttrib(), nullptr);
    auto first = std::make_shared<CharAttrib>();
    auto second = std::make_shared<CharAttrib>();
    friendAttrib.m_PartyList = {first, second};
    EXPECT_EQ(friendAttrib.m_LeaderAttrib(), first);
    friendAttrib.m_PartyList.erase(friendAttrib.m_PartyList.begin());
    EXPECT_EQ(friendAttrib.m_LeaderAttrib(), second);
}

class FriendSnapshot : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        m_Info = Char(1003);
        m_Info->initLevel = 1;
        m_Info->initUnitAttrib.hpMax = 1000;
        m_Info->incUnitAttrib.hpMax = 1000;
        m_Info->incUnitAttrib.phyAtk = 1000;
    }
    std::shared_ptr<CharAttrib> Member(int32_t level) {
        auto c = CharAttrib::createCharAttrib(m_Info);
        c->charRare = 1;
        c->level = level;
        return c;
    }
    CharInfo* m_Info = nullptr;
};

TEST_F(FriendSnapshot, BattlePointSumsPartyThenHelperAndSaturates) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    FriendAttrib f;
    f.m_RefBattlePoint = 7;
    f.RecalBattlePoint();
    EXPECT_EQ(f.m_RefBattlePoint, 0);  // an empty snapshot

    f.m_PartyList = {Member(1), Member(11)};
    const int32_t one = f.m_PartyList[0]->GetBattlePoint(), eleven = f.m_PartyList[1]->GetBattlePoint();
    ASSERT_GT(one, 0);
    ASSERT_GT(eleven, one);
    f.RecalBattlePoint();
    EXPECT_EQ(f.m_RefBattlePoint, one + eleven);
    f.m_HelperAttrib = Member(1);
    f.RecalBattlePoint();
    EXPECT_EQ(f.m_RefBattlePoint, one + eleven + one);

    // Two characters at saturated attributes: the sum stays at the maximum.
    f.m_PartyList = {Member(2'000'000'000), Member(2'000'000'000)};
    ASSERT_GT(f.m_PartyList[0]->GetBattlePoint(), kMax / 2);
    f.RecalBattlePoint();
    EXPECT_EQ(f.m_RefBattlePoint, kMax);
}

}  // namespace
}  // namespace profile_test

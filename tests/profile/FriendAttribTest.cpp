// A friend's snapshot: its party leader is the first character, none for an
// empty party.

#include <gtest/gtest.h>

#include <memory>

#include "profile/friends/FriendAttrib.h"
#include "profile/records/CharAttrib.h"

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

}  // namespace

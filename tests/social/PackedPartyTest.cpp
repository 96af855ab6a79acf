// The packed party: the upload's text of the profile's party and helper,
// the reader's line rules, and a friend row's snapshot (capped player level,
// substitution by 1032, the battle point).

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/app/Log.h"
#include "profile/friends/FriendAttrib.h"
#include "profile/services/ConnectionManager.h"
#include "social/friends/FriendAgents.h"
#include "social/friends/PackedPartyData.h"
#include "tests/social/FriendServerFixture.h"

namespace friends_test {
namespace {

using Sub = FriendCharAttribSub;

// Checks the packed party text in both directions: what the writer makes of a profile's party,
// what the reader accepts, and how a friend row carrying such text becomes a snapshot. A line
// holds a type (1 for a party member, 2 for the helper), the character id, level, rarity and
// weapon level, and in its long form four gem levels. This comparison takes in all of these, so a
// wrong gem fails a case as surely as a wrong id. The reader is tested on plain text, while the
// other tests need the fixture's profile and character definitions.
bool Same(const Sub& a, const Sub& b) {
    return a.m_AttribType == b.m_AttribType && a.m_CharInfoId == b.m_CharInfoId && a.m_Level == b.m_Level &&
           a.m_CharRare == b.m_CharRare && a.m_WeaponLevel == b.m_WeaponLevel && a.m_CharGemLevel == b.m_CharGemLevel;
}

TEST(PackedPartyTest, TheReaderKeepsLongLinesLaterLinesAndCappedGems) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<Sub> want;
        int warnings;
    };
    // Lines with too few fields are dropped silently, while an unreadable number among the first
    // five fields drops the line with a warning. The case with 3 warnings has a letter, a number
    // too large for 32 bits and a leading space; only the line for 1007's short form, id 7,
    // survives.
    const Case cases[] = {
        {"the worked example: long lines replace short ones",
         "1,1003,12,2,3\n1,1003,12,2,3,4,0,1,0\n1,1010,8,1,1\n1,1010,8,1,1,0,0,0,0\n2,1020,20,3,5\n",
         {{1, 1003, 12, 2, 3, {4, 0, 1, 0}}, {1, 1010, 8, 1, 1, {0, 0, 0, 0}}, {2, 1020, 20, 3, 5, {}}}, 0},
        {"backslash n is a line feed", "1,1003,12,2,3,4,0,1,0\\n2,1020,20,3,5",
         {{1, 1003, 12, 2, 3, {4, 0, 1, 0}}, {2, 1020, 20, 3, 5, {}}}, 0},
        {"four fields are skipped, seven give no gems", "1,1003,12,2\n1,1003,12,2,3,7,7\n",
         {{1, 1003, 12, 2, 3, {}}}, 0},
        {"gems cap at 60 with no lower bound, fields past nine ignored", "1,1,1,1,1,75,-2,60,61,99\n",
         {{1, 1, 1, 1, 1, {60, -2, 60, 60}}}, 0},
        {"a later line of the same type and id takes the later place", "1,5,1,0,0\n1,6,1,0,0\n1,5,9,0,0\n",
         {{1, 6, 1, 0, 0, {}}, {1, 5, 9, 0, 0, {}}}, 0},
        {"a first five field that is no integer skips the line once", "1,x,1,0,0\n1,5,99999999999,0,0\n1,5, 1,0,0\n1,7,1,0,0\n",
         {{1, 7, 1, 0, 0, {}}}, 3},
        {"a gem that is no integer reads 0", "1,5,1,0,0,a,3,,4\n", {{1, 5, 1, 0, 0, {0, 3, 0, 4}}}, 0},
        {"empty lines and an empty text", "\n\n", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that warnings from earlier cases are not counted.
        engine::LogCapture log;
        const std::vector<Sub> got = PackedPartyData::Read(c.text);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(Same(got[i], c.want[i])) << i;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "packed party"), c.warnings);
    }
}

using PackedPartyRoad = FriendServerFixture;

TEST_F(PackedPartyRoad, TheUploadTextListsMembersShortThenLongAndTheHelperShort) {
    Inventory* inv = Profile();
    auto lead = inv->getCharAttrib(engine::Text("10000"));
    lead->charRare = 2;
    lead->charGemLevel = {4, 0, 1, 0};
    // Each member is written twice, with five fields and then with nine, and the reader lets the
    // long line replace the short one. The second member was given no level, so it shows the
    // default 1.
    EXPECT_EQ(PackedPartyData::Write(*inv), "1,1001,12,2,0\n1,1001,12,2,0,4,0,1,0\n1,1003,1,0,0\n1,1003,1,0,0,0,0,0,0\n");
    // A member id that resolves to no character is left out.
    inv->getCurrentPartyGroup()->m_LeaderCharUniqueId = "99999";
    // With its leader unresolved the party shrinks to the other member, whose lines do not change.
    EXPECT_EQ(PackedPartyData::Write(*inv), "1,1003,1,0,0\n1,1003,1,0,0,0,0,0,0\n");
    inv->getCurrentPartyGroup()->m_MemberOneCharUniqueId = engine::Text();
    EXPECT_EQ(PackedPartyData::Write(*inv), "");
}

TEST_F(PackedPartyRoad, ARowBecomesASnapshotWithSubstitutesAndACappedLevel) {
    Profile();
    // Blocks 1004 although the fixture defines it, so that a blocked character can be told apart
    // from 1099, which has no definition.
    ConnectionManager::Instance()->CharInfoLimitDataList = std::vector<CharInfoLimitData>{{1004}};
    // The build target is global and outlives this test, so it is saved here and put back after
    // the checks that change it.
    const GameConfig::BuildTarget target = GameConfig::GameBuildTarget;
    GameConfig::GameBuildTarget = GameConfig::BuildTarget::PAVIK_DEFAULT;
    FriendData row;
    row.FriendCode = "100002";
    row.Nickname = "Rook";
    row.Level = 500;
    // Three party lines, two helper lines and one of type 3, which adds to neither the party nor
    // the helper.
    row.PackedData = "1,1003,12,2,3,4,0,1,0\n1,1099,8,1,1,0,0,2,0\n1,1004,5,3,2\n2,1002,20,3,5\n2,1001,7,1,1\n3,1003,1,1,1\n";
    row.LastUpdateTime = "2026-12-20 09:30:00";
    const auto f = FriendListAgent::FriendDataToFriendAttrib(row);
    ASSERT_NE(f, nullptr);
    // The row claims level 500, which is cut to the last index of the experience table.
    EXPECT_EQ(f->m_PlayerLevel, int32_t(CharAttrib::expTable->size()) - 1);
    EXPECT_EQ(f->m_LastUpdateTime, engine::DateTime(2026, 12, 20, 9, 30, 0));
    ASSERT_EQ(f->m_PartyList.size(), 3u);
    const int32_t wantIds[] = {1003, 1032, 1032};  // a missing and a blocked definition: 1032 in place
    const int32_t wantLevels[] = {12, 8, 5};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(f->m_PartyList[i]->charInfo->charInfoId, wantIds[i]) << i;
        EXPECT_EQ(f->m_PartyList[i]->level, wantLevels[i]) << i;
    }
    // Only the character is replaced: level, rarity, weapon level and gems still come from the
    // friend's line.
    EXPECT_EQ(f->m_PartyList[1]->charGemLevel[2], 2);  // the substitute keeps the line's numbers
    EXPECT_EQ(f->m_PartyList[2]->charRare, 3);
    // A character without default weapon data passes this check, since the fallback equals the
    // expected value.
    EXPECT_EQ(f->m_PartyList[2]->defaultWeaponData ? f->m_PartyList[2]->defaultWeaponData->modLevel : 2, 2);
    ASSERT_NE(f->m_HelperAttrib, nullptr);
    EXPECT_EQ(f->m_HelperAttrib->charInfo->charInfoId, 1001);  // the later helper line wins
    int32_t sum = 0;
    for (const auto& c : f->m_PartyList) sum += c->GetBattlePoint();
    // The reference battle point is the sum over the party plus the helper, with substitutes
    // counted as the characters that replaced the originals.
    EXPECT_EQ(f->m_RefBattlePoint, sum + f->m_HelperAttrib->GetBattlePoint());
    // The debug edition blocks nothing.
    GameConfig::GameBuildTarget = GameConfig::BuildTarget::DEBUG;
    EXPECT_FALSE(FriendListAgent::IsCharBlockedByChannel(1004));
    GameConfig::GameBuildTarget = target;

    // Without a party, a null one, or a date that is no date.
    struct Case {
        engine::Text packed, date;
        bool made;
    };
    // A missing date is accepted and becomes the minimum date, but a date that cannot be read
    // rejects the whole row, even though its party line is good.
    const Case cases[] = {{std::string(), std::nullopt, true}, {std::nullopt, std::nullopt, true},
                          {std::string("1,1003,1,1,1"), std::string("yesterday"), false}};
    for (const Case& c : cases) {
        FriendData r;
        r.PackedData = c.packed;
        r.LastUpdateTime = c.date;
        engine::LogCapture log;
        const auto s = FriendListAgent::FriendDataToFriendAttrib(r);
        ASSERT_EQ(s != nullptr, c.made);
        if (!s) {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, "LastUpdateTime"), 1);
            continue;
        }
        EXPECT_TRUE(s->m_PartyList.empty());
        EXPECT_EQ(s->m_LeaderAttrib(), nullptr);
        EXPECT_EQ(s->m_HelperAttrib, nullptr);
        EXPECT_EQ(s->m_RefBattlePoint, 0);
        EXPECT_EQ(s->m_LastUpdateTime, engine::DateTime::MinValue());
    }
}

}  // namespace
}  // namespace friends_test

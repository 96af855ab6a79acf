// Party groups, removals, guests and their selection.
#include <gtest/gtest.h>

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "tests/profile/inventory/InventoryFixture.h"

namespace profile_test {
namespace {

// Checks party groups, the removal of characters and supporters, and the guests a player can pick.
// The first tests use a bare PartyGroup record; the InventoryParties tests work on a started
// profile whose arrays they fill directly, so ids and order are known. Guests carry their
// remaining uses in exp, and their ids come from their position, so losing one renumbers those
// behind it. T and Group build the records and keep a null id apart from an empty one, a
// difference that the removal rules depend on.
engine::Text T(const char* s) { return s ? engine::Text(s) : engine::Text(); }

PartyGroup Group(const char* leader, const char* one, const char* two) {
    PartyGroup g;
    g.m_LeaderCharUniqueId = T(leader);
    g.m_MemberOneCharUniqueId = T(one);
    g.m_MemberTwoCharUniqueId = T(two);
    return g;
}

// A removed leader is replaced by member one, and member two then moves into the gap. With an
// empty member one nobody moves up: the leader becomes null and member two stays in place. An id
// that is not in the group gives false and changes nothing.
TEST(PartyGroupRecord, RemovalMovesLaterMembersUp) {
    struct Case {
        PartyGroup before;
        const char* removed;
        bool result;
        PartyGroup after;
    };
    const Case cases[] = {
        {Group("10000", "10001", "10002"), "10000", true, Group("10001", "10002", nullptr)},
        {Group("10000", "10001", "10002"), "10001", true, Group("10000", "10002", nullptr)},
        {Group("10000", "", "10002"), "10000", true, Group(nullptr, "", "10002")},
        {Group("10000", "10001", "10002"), "10002", true, Group("10000", "10001", nullptr)},
        {Group("10000", nullptr, nullptr), "10009", false, Group("10000", nullptr, nullptr)},
    };
    for (const Case& c : cases) {
        PartyGroup g = c.before;
        EXPECT_EQ(g.RemoveCharUniqueId(T(c.removed)), c.result);
        // The groups are compared through their ids, so null and "" in the same place count as a
        // difference.
        EXPECT_EQ(g.GetEnumerator(), c.after.GetEnumerator());
    }
}

TEST(PartyGroupRecord, AddSwapAndSaveText) {
    PartyGroup g = Group("10000", nullptr, "10002");
    EXPECT_FALSE(g.AddCharUniqueId(T("10002")));
    // The new id goes into the free middle place, not to the end, which the swapped order below
    // confirms.
    EXPECT_TRUE(g.AddCharUniqueId(T("10001")));
    EXPECT_FALSE(g.AddCharUniqueId(T("10003")));  // full
    EXPECT_FALSE(g.isExistCharUniqueId(T("")));
    // A swap needs both ids in the group. This one fails and moves nothing, so the next swap still
    // starts from 10000, 10001, 10002.
    EXPECT_FALSE(g.SwapCharUniqueId(T("10000"), T("10009")));
    EXPECT_TRUE(g.SwapCharUniqueId(T("10000"), T("10002")));
    EXPECT_EQ(g.GetEnumerator(), Group("10002", "10001", "10000").GetEnumerator());
    PartyGroup saved = Group("10000", "10001", nullptr);
    SaveSerializer w;
    w.writeClassObject(saved);
    // A null member is written as nil without quotes, so it can be told from an empty id when read
    // back.
    EXPECT_EQ(w.ToString(), "{0,\"10000\",\"10001\",nil}");
    SaveDeserializer r(w.ToString());
    auto back = r.readClassObject(PartyGroup::LoadSaveStringA);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetEnumerator(), saved.GetEnumerator());
}

class InventoryParties : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        m_Inv = MakeProfile();
        Frame();
        m_Inv->IsDirty(false);
    }
    // Char() files the definition in the profile's own table, so m_Inv must be set before this is
    // called. Each call makes a new definition for 1003 and replaces the one in the table.
    std::shared_ptr<CharAttrib> Guest(int uses) {
        auto g = CharAttrib::createCharAttrib(Char(1003));
        g->exp = uses;
        return g;
    }
};

TEST_F(InventoryParties, TheCurrentGroupExistsAndWrapsAround) {
    m_Inv->partyGroupArray.clear();
    int changed = 0;
    m_Inv->selectedPartyChanged.Add(engine::Delegate<void()>([&changed] { ++changed; }));
    // Without any group, moving used to divide by zero: group 0 is made first.
    m_Inv->PartyGroupNext();
    ASSERT_EQ(m_Inv->partyGroupArray.size(), 1u);
    EXPECT_EQ(m_Inv->selectedPartyGroup, 0);
    m_Inv->partyGroupArray.clear();
    m_Inv->PartyGroupPrev();
    EXPECT_EQ(m_Inv->partyGroupArray.size(), 1u);
    EXPECT_EQ(m_Inv->selectedPartyGroup, 0);
    // Both moves ended on group 0, where they began, and still raised the event: it reports the
    // move, not a different index.
    EXPECT_EQ(changed, 2);
    auto second = std::make_shared<PartyGroup>();
    second->m_PartyOrder = 1;
    EXPECT_EQ(m_Inv->updatePartyGroup(second), second);
    // With two groups, going back from 0 wraps to 1, and going on from 1 wraps to 0.
    m_Inv->PartyGroupPrev();
    EXPECT_EQ(m_Inv->selectedPartyGroup, 1);
    m_Inv->PartyGroupNext();
    EXPECT_EQ(m_Inv->selectedPartyGroup, 0);
    // An index past the end is corrected on reading: getCurrentPartyGroup() sets it to 0 and
    // returns that group. getPartyGroup(7) only looks up, and gives null.
    m_Inv->selectedPartyGroup = 3;
    EXPECT_EQ(m_Inv->getCurrentPartyGroup(), m_Inv->partyGroupArray[0]);
    EXPECT_EQ(m_Inv->selectedPartyGroup, 0);
    EXPECT_EQ(m_Inv->getPartyGroup(1), second);
    EXPECT_EQ(m_Inv->getPartyGroup(7), nullptr);
}

// Removals used to leave the profile clean, so the removal was lost at restart.
TEST_F(InventoryParties, RemovalsAreRefusedForWhatFightsAndMarkTheProfile) {
    auto a = CharAttrib::createCharAttrib(Char(1003));
    a->charUniqueId = "10000";
    auto b = CharAttrib::createCharAttrib(Char(1003));
    b->charUniqueId = "10001";
    m_Inv->charAttribArray = {a, b};
    // Character 10001 stands only in this second group, so its refusal shows that removal looks
    // through the other groups too. Character 10000 is in no group and can go.
    auto other = std::make_shared<PartyGroup>(Group("10005", nullptr, "10001"));
    other->m_PartyOrder = 4;
    m_Inv->partyGroupArray = {std::make_shared<PartyGroup>(), other};
    EXPECT_FALSE(m_Inv->removeCharAttrib(b));  // member two of a group that is not selected
    EXPECT_FALSE(m_Inv->IsDirty());
    EXPECT_TRUE(m_Inv->removeCharAttrib(a));
    EXPECT_TRUE(m_Inv->IsDirty());
    m_Inv->IsDirty(false);
    auto s = SupporterAttrib::createSupporterAttrib(Supporter(3001), 0);
    s->charUniqueId = "30000";
    m_Inv->supporterAttribArray = {s};
    m_Inv->battleSupporterUniqueId = "30000";
    EXPECT_FALSE(m_Inv->removeSupporterAttrib(s));
    // The supporter was refused only because its id was the one chosen for battle; with that
    // choice emptied the same call succeeds.
    m_Inv->battleSupporterUniqueId = "";
    EXPECT_TRUE(m_Inv->removeSupporterAttrib(s));
    EXPECT_TRUE(m_Inv->IsDirty());
    EXPECT_TRUE(m_Inv->supporterAttribArray.empty());
}

TEST_F(InventoryParties, TheGuestSelectionFollowsTheVipLevel) {
    m_Inv->helperAttribArray.clear();
    m_Inv->battleGuestCharArray = {Guest(2), Guest(0), Guest(1)};
    m_Inv->helperSelectedIndex = 0;
    // Without a VIP level the guest with exp 0 is passed over, so the step from 0 lands on 2.
    m_Inv->HelperUnitNextAdvance();
    EXPECT_EQ(m_Inv->helperSelectedIndex, 2);
    m_Inv->vipLevelSave = 1;
    m_Inv->vipLevelAvailableTime = engine::DateTime::Today().AddDays(2);
    m_Inv->buyVipDate = engine::DateTime::Today();
    m_Inv->helperSelectedIndex = 0;
    // With VIP level 1 running, the same step stops at 1, although that guest still has exp 0.
    m_Inv->HelperUnitNextAdvance();
    EXPECT_EQ(m_Inv->helperSelectedIndex, 1);
    m_Inv->battleGuestCharArray = {Guest(2), Guest(1), Guest(3)};
    m_Inv->helperSelectedIndex = 1;
    m_Inv->HelperUnitNextAdvance();
    EXPECT_EQ(m_Inv->helperSelectedIndex, 2);
    // From the last of three guests the selection wraps back to 0.
    m_Inv->HelperUnitNextAdvance();
    EXPECT_EQ(m_Inv->helperSelectedIndex, 0);
    m_Inv->battleGuestCharArray.clear();
    EXPECT_EQ(m_Inv->GetCurHelperAttrib(), nullptr);
    EXPECT_EQ(m_Inv->helperSelectedIndex, 0);
}

TEST_F(InventoryParties, GuestUsesRunOutAndRenumber) {
    m_Inv->helperAttribArray = {Guest(2), Guest(1), Guest(3)};
    m_Inv->InitBattleGuestCharArray();
    // Building the guest list marks the profile dirty, so the flag is cleared before the uses are
    // counted.
    m_Inv->IsDirty(false);
    m_Inv->reduceHelperAttribUseCount(engine::Text("40000"));
    EXPECT_EQ(m_Inv->helperAttribArray[0]->exp, 1);
    EXPECT_FALSE(m_Inv->IsDirty());  // on purpose: the caller's grant saves it
    // The last use of 40001 removes that guest. The third one, with 3 uses, moves up and takes
    // over the id 40001, so an id kept from before the call may now mean another guest.
    m_Inv->reduceHelperAttribUseCount(engine::Text("40001"));
    ASSERT_EQ(m_Inv->helperAttribArray.size(), 2u);
    EXPECT_EQ(m_Inv->helperAttribArray[1]->charUniqueId, "40001");
    EXPECT_EQ(m_Inv->helperAttribArray[1]->exp, 3);
    EXPECT_TRUE(m_Inv->IsDirty());

    int rebuilt = 0;
    m_Inv->selectedHelperChanged.Add(engine::Delegate<void()>([&rebuilt] { ++rebuilt; }));
    // Zero uses give no guest, yet the event is still raised. The check allows more than one call,
    // as the number of rebuilds is not fixed.
    EXPECT_EQ(m_Inv->addHelperAttrib(Char(1004), -1, -1, -1, 0), nullptr);
    EXPECT_GE(rebuilt, 1);
    // The last argument is the number of uses. The rarity 9 is cut to 5, the maxRare that Char()
    // sets.
    auto added = m_Inv->addHelperAttrib(Char(1004), 9, 0, 0, 3);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->charRare, 5);  // the definition's highest
    EXPECT_EQ(added->level, 0);
    EXPECT_EQ(added->exp, 3);
}

TEST_F(InventoryParties, AGuestRowMakesItsCharacter) {
    CharInfo* hero = Char(1005);
    hero->initLevel = 4;
    hero->initRare = 2;
    hero->defaultWeaponInfo = Item(4001);
    CharHelperInfoRes::HelperInfo row;
    row.m_CharInfo = hero;
    row.m_WeaponLevel = 1;
    auto c = row.GetCharAttrib();
    // The row leaves level and rarity unset, so both come from the character's initial values, 4
    // and 2.
    EXPECT_EQ(c->level, 4);
    EXPECT_EQ(c->charRare, 2);
    EXPECT_EQ(c->defaultWeaponData->modLevel, 1);
    EXPECT_EQ(c->exp, 0);
    // For this type the row's index is the number of uses, so 3 ends up in exp. The row's own
    // level 8 now wins over the initial 4.
    row.m_HelperType = CharHelperInfoRes::HelperType::USE_COUNT;
    row.m_TypeIndex = 3;
    row.m_WeaponLevel = 6;
    row.m_Level = 8;
    c = row.GetCharAttrib();
    EXPECT_EQ(c->exp, 3);
    EXPECT_EQ(c->level, 8);
    EXPECT_EQ(c->defaultWeaponData->modLevel, 6);
    // The row gives no id; InitBattleGuestCharArray() hands them out by position.
    EXPECT_FALSE(c->charUniqueId);
}

TEST_F(InventoryParties, AnEmptyPartyHasNoStrength) {
    m_Inv->partyGroupArray = {std::make_shared<PartyGroup>()};
    // Starting from -1 shows that the call writes both results even when there is nobody to add
    // up.
    int32_t atk = -1, def = -1;
    m_Inv->calcTeamTotalAtkDef(atk, def);
    EXPECT_EQ(atk, 0);
    EXPECT_EQ(def, 0);
}

}  // namespace
}  // namespace profile_test

// The friend manager's dig-gold operations against the stand-in friend
// world: the start's target reward and its dirty mark, the finish's cash
// from the caller's record and its element draw, and the run rules of the
// cool-down and the current run on hand-made lists.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random/Random.h"
#include "engine/core/random/RandomScript.h"
#include "engine/core/time/Clock.h"
#include "profile/friends/FriendAttrib.h"
#include "tests/social/FriendServerFixture.h"

namespace friends_test {
namespace {

using C = FriendNetCode;

// Drives FriendManager against the fixture's server, so a start or finish travels as a request and
// comes back as a result code and a change to m_DigRecordList. Loaded has to come first in the
// tests that talk to the server, because it registers the profile and fetches the lists that Named
// searches. Results are then read from the record list, the inventory and the server's request
// log. The cool-down test needs no answers and puts hand-made records straight into the list.
class DigGoldManagerTest : public FriendServerFixture {
protected:
    void TearDown() override {
        // The random source is set through a static call and outlives the test object, so a script
        // installed by one test is dropped here before the next test can draw from it.
        engine::Random::SetSource(nullptr);
        FriendServerFixture::TearDown();
    }
    // A registered profile whose lists are loaded.
    FriendManager* Loaded() {
        Profile();
        Registered();
        FriendManager* friends = FriendManager::Instance();
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
        // compile in a function that returns a pointer.
        EXPECT_EQ(Code([&](auto h) { friends->InitFriendList(h); }), C::NET_SUCCESS);
        return friends;
    }
    // Friends are searched before the system's recommendations, so a friend wins when a name is in
    // both lists; null when nobody has it.
    std::shared_ptr<FriendAttrib> Named(const std::string& name) const {
        const FriendManager* friends = FriendManager::Instance();
        for (const auto* list : {&friends->m_FriendList, &friends->m_SystemRecommandList})
            for (const auto& f : *list)
                if (f->m_PlayerName == name) return f;
        return nullptr;
    }
    // The value of the key in the last request of the type.
    std::string LastValue(const std::string& type, const std::string& key) const {
        // The loops run through the whole log without stopping, so a later request overwrites an
        // earlier one. The marker stays when no such request or key was sent, which keeps a
        // missing key apart from an empty value.
        std::string value = "(none)";
        for (const backendpeer::BackendRequest& r : server->Log())
            if (r.type == type)
                for (const auto& [k, v] : r.pairs)
                    if (k == key) value = v;
        return value;
    }
    static std::shared_ptr<FriendDigGoldRecord> Run(std::string id, std::string one, std::string two, double endsIn,
                                                    bool done) {
        auto run = std::make_shared<FriendDigGoldRecord>();
        run->m_DigRecordId = std::move(id);
        run->m_MemberOneCode = std::move(one);
        run->m_MemberTwoCode = std::move(two);
        // Counted from the moment of the call: a negative endsIn makes a run whose end has already
        // passed.
        run->m_EndTime = engine::DateTime::Now().AddSeconds(endsIn);
        run->m_Done = done;
        return run;
    }
};

// Nova's leader is 1004, Ad Min's 1001; the target element is set on the definitions.
TEST_F(DigGoldManagerTest, TheStartSendsTheTargetRewardOfTheLeadersElements) {
    FriendManager* friends = Loaded();
    Inventory* inv = m_Inv;
    inv->digGoldTargetElement = int32_t(DamageElementType::PIERCE);
    auto nova = Named("Nova");
    auto admin = Named("Ad Min");
    // A copy with a party list of its own, so clearing it leaves Nova's leader in place. The
    // friend code is copied too, so the request still carries Nova's code.
    auto noLeader = std::make_shared<FriendAttrib>(*nova);
    noLeader->m_PartyList.clear();
    ASSERT_TRUE(nova && admin && nova->m_LeaderAttrib() && admin->m_LeaderAttrib());
    CharInfo* novaLeader = nova->m_LeaderAttrib()->charInfo.Get();
    CharInfo* adminLeader = admin->m_LeaderAttrib()->charInfo.Get();
    struct Case {
        const char* name;
        DamageElementType one, two;
        std::shared_ptr<FriendAttrib> memberOne, memberTwo;
        // A match of member one counts 1 and a match of member two counts 10, so both give 11.
        // Nova sent as both members is judged in each place, 1 + 10 = 11, and a member without a
        // leader adds nothing, which leaves Ad Min's 10.
        const char* reward;
    } cases[] = {
        {"member one matches", DamageElementType::PIERCE, DamageElementType::BLADE, nova, admin, "1"},
        {"member two matches", DamageElementType::BLADE, DamageElementType::PIERCE, nova, admin, "10"},
        {"both match", DamageElementType::PIERCE, DamageElementType::PIERCE, nova, admin, "11"},
        {"neither matches", DamageElementType::BLADE, DamageElementType::IMPACT, nova, admin, "0"},
        {"one friend sent as both", DamageElementType::PIERCE, DamageElementType::BLADE, nova, nova, "11"},
        {"a member without a leader", DamageElementType::PIERCE, DamageElementType::PIERCE, noLeader, admin, "10"},
    };
    // No case finishes its run, so the list must grow by exactly one record a start, with the new
    // one at the back.
    size_t runs = friends->m_DigRecordList.size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        novaLeader->defaultDamageElementType = c.one;
        adminLeader->defaultDamageElementType = c.two;
        // Cleared in each case, or the mark left by the previous start would satisfy the check
        // below.
        inv->IsOnlineInfoDirty(false);
        EXPECT_EQ(Code([&](auto h) { friends->DigGoldStart(c.memberOne, c.memberTwo, h); }), C::NET_SUCCESS);
        EXPECT_EQ(LastValue("startFriendDigGold", "targetReward"), c.reward);
        EXPECT_EQ(LastValue("startFriendDigGold", "memberOneCode"), c.memberOne->m_PlayerFriendCode);
        EXPECT_EQ(LastValue("startFriendDigGold", "memberTwoCode"), c.memberTwo->m_PlayerFriendCode);
        EXPECT_NE(LastValue("startFriendDigGold", "hash"), "(none)");  // signed
        EXPECT_TRUE(inv->IsOnlineInfoDirty());
        ASSERT_EQ(friends->m_DigRecordList.size(), ++runs);
        EXPECT_EQ(friends->m_DigRecordList.back()->m_MemberOneCode, c.memberOne->m_PlayerFriendCode);
    }
}

TEST_F(DigGoldManagerTest, ARefusedStartAddsNoRunButMarksTheOnlineInfoDirty) {
    FriendManager* friends = Loaded();
    m_Inv->IsOnlineInfoDirty(false);
    world->SetTypeStatus("startFriendDigGold", "MAINTAINANCE");
    EXPECT_EQ(Code([&](auto h) { friends->DigGoldStart(Named("Nova"), Named("Rook"), h); }), C::NET_MAINTENANCE);
    // The mark is expected although the start was refused, so it cannot hang on the result code.
    EXPECT_TRUE(m_Inv->IsOnlineInfoDirty());
    EXPECT_TRUE(friends->m_DigRecordList.empty());
    // A success whose table holds no run started nothing either.
    world->SetTypeStatus("startFriendDigGold", "");
    world->SetHeaderOnly("startFriendDigGold", true);
    // An answer that succeeds without a run row is turned into NET_FAILED, so a caller that looks
    // only at the code does not take it for a started run.
    EXPECT_EQ(Code([&](auto h) { friends->DigGoldStart(Named("Nova"), Named("Rook"), h); }), C::NET_FAILED);
    EXPECT_TRUE(friends->m_DigRecordList.empty());
}

TEST_F(DigGoldManagerTest, TheFinishPaysTheCallersRecordAndDrawsTheNextElement) {
    FriendManager* friends = Loaded();
    ASSERT_EQ(Code([&](auto h) { friends->DigGoldStart(Named("Nova"), Named("Nova"), h); }), C::NET_SUCCESS);
    std::shared_ptr<FriendDigGoldRecord> run = friends->GetLatestDigGoldRecord();
    ASSERT_TRUE(run);
    const int32_t serverGold = run->m_RewardGold;
    // The extra 1234 makes the two amounts differ; with equal ones the cash could not show which
    // record was paid.
    run->m_RewardGold = serverGold + 1234;  // the screen's record, not the server's row, is paid
    const int32_t cash = m_Inv->cash;
    m_Inv->digGoldTargetElement = 1;
    auto script = std::make_shared<engine::RandomScript>();
    // A single draw is scripted. The refused finish must leave it unused, so that the accepted one
    // still gets the 4.
    script->Then(4);
    engine::Random::SetSource(script);

    // Not over on the server yet: refused, nothing changes.
    EXPECT_NE(Code([&](auto h) { friends->DigGoldEnd(run, h); }), C::NET_SUCCESS);
    EXPECT_EQ(m_Inv->cash, cash);
    EXPECT_EQ(m_Inv->digGoldTargetElement, 1);
    EXPECT_EQ(script->Draws(), 0);
    EXPECT_EQ(friends->GetLatestDigGoldRecord(), run);

    // Only the server's time is moved; the same record that was refused at kServerTime is accepted
    // 3601 seconds later.
    server->SetTime(kServerTime + 3601);
    EXPECT_EQ(Code([&](auto h) { friends->DigGoldEnd(run, h); }), C::NET_SUCCESS);
    EXPECT_EQ(m_Inv->cash, cash + serverGold + 1234);
    EXPECT_EQ(m_Inv->digGoldTargetElement, 4);
    EXPECT_EQ(script->Misses(), 0);
    ASSERT_EQ(friends->m_DigRecordList.size(), 1u);
    // The finished row takes the old record's place and the list stays at one entry. The caller's
    // raised amount lives on only in the old object; the new row has the server's gold again.
    EXPECT_NE(friends->m_DigRecordList[0], run);  // replaced by the finished row
    EXPECT_TRUE(friends->m_DigRecordList[0]->m_Done);
    EXPECT_EQ(friends->m_DigRecordList[0]->m_RewardGold, serverGold);
    EXPECT_EQ(friends->GetLatestDigGoldRecord(), nullptr);
}

TEST_F(DigGoldManagerTest, CoolDownAndCurrentRunFollowTheRunsStates) {
    FriendManager* friends = FriendManager::Instance();
    // A friend cools while a run naming them as either member is unfinished or has its end still
    // ahead. The current run is the unfinished one with the latest end: ends of 60, 120 and 90
    // seconds give index 1, and of two equal ends the earlier entry is kept. An unfinished run
    // whose end has passed therefore still cools and is still current.
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<FriendDigGoldRecord>> runs;
        bool oneCooling;  // "1" in cool-down
        int latest;       // index of the current run, -1 for none
    } cases[] = {
        {"no runs", {}, false, -1},
        {"running", {Run("a", "1", "2", 60, false)}, true, 0},
        {"over but not finished", {Run("a", "2", "1", -60, false)}, true, 0},
        {"finished and over", {Run("a", "1", "1", -60, true)}, false, -1},
        {"finished, end still ahead", {Run("a", "1", "2", 60, true)}, true, -1},
        {"latest end wins", {Run("a", "3", "3", 60, false), Run("b", "3", "3", 120, false), Run("c", "3", "3", 90, false)},
         false, 1},
        {"a tie keeps the first", {Run("a", "3", "3", 60, true), Run("b", "3", "3", 90, false), Run("c", "3", "3", 90, false)},
         false, 1},
        {"codes match exactly", {Run("a", "11", " 1", 60, false)}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        friends->m_DigRecordList = c.runs;
        EXPECT_EQ(friends->IsFriendInCoolDown("1"), c.oneCooling);
        // Compares pointers, so the manager has to hand out the listed record itself and not an
        // equal copy.
        EXPECT_EQ(friends->GetLatestDigGoldRecord(), c.latest < 0 ? nullptr : c.runs[size_t(c.latest)]);
    }
}

}  // namespace
}  // namespace friends_test

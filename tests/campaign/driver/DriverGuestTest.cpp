// The allied guests: the helper picked before the battle and guests added
// during the fight.
#include "combat/ai/UnitAI.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/stats/UnitAttribCPN.h"
#include "engine/core/object/GameObject.h"
#include "profile/friends/FriendAttrib.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace campaign_test {
namespace {

using S = BattleLogicController::BattleState;

class DriverGuest : public DriverFixture {
protected:
    // A missing component, record or id gives an empty string, so a wrong unit shows up as a
    // failed comparison instead of a crash.
    static std::string IdOf(Unit* u) {
        auto* stats = u->gameObject()->GetComponent<CharAttribCPN>();
        return stats && stats->charAttrib ? stats->charAttrib->charUniqueId.value_or("") : "";
    }
    // Null means either that the guest has no UnitAI or that it follows nobody.
    static Unit* FollowOf(Unit* guest) {
        auto* ai = guest->gameObject()->GetComponent<UnitAI>();
        return ai ? ai->curFollowUnit : nullptr;
    }
};

// Runs five battles from one table. Each row sets up its own profile and stage, then checks the
// guest count and the helper id, and for rows with a helper also its identity, follow target and
// distance from the start.
TEST_F(DriverGuest, TheSelectedHelperJoinsEveryStageButDemonstrationsAndFriendChallenges) {
    struct Case {
        const char* name;
        StageType type;
        bool selectedInList;  // the selection points into the guest list
        bool helper;          // a helper guest is made
    };
    const Case cases[] = {
        {"normal stage", StageType::Normal, true, true},
        {"boss challenge", StageType::BossChallenge, true, true},
        {"demonstration", StageType::CharacterDemonstration, true, false},
        {"friend challenge", StageType::FriendChallenge, true, false},
        {"no guest list", StageType::Normal, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs a new run, or the guest list and selection of the row before could carry
        // over. Own and Party come after it because it replaces the profile.
        Fresh();
        Own(m_Striker, "101");
        Party("101");
        // The demonstration stage has a character list of its own, filled here with one record
        // besides the party.
        if (c.type == StageType::CharacterDemonstration) {
            auto rec = CharAttrib::createCharAttrib(m_Striker);
            rec->charUniqueId = std::string("120");
            m_Inv->battleDemonstrationCharArray.push_back(rec);
        }
        if (c.selectedInList) {
            auto other = CharAttrib::createCharAttrib(m_Striker);
            other->charUniqueId = std::string("301");
            auto helper = CharAttrib::createCharAttrib(m_Tinker);
            helper->charUniqueId = std::string("302");
            m_Inv->battleGuestCharArray = {other, helper};
            // Index 1 selects "302". The other entry, "301", is there so that taking the first
            // guest instead of the selected one would fail the id checks.
            m_Inv->helperSelectedIndex = 1;
        }
        Stage(c.type);
        BattleLogicController* d = StartBattle();
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->m_GameState, S::RUNNING);
        // The friend challenge row expects no guests at all, because its friend list is left
        // empty; the next test fills that list.
        ASSERT_EQ(d->m_GuestUnits.size(), c.helper ? 1u : 0u);
        EXPECT_EQ(d->m_HelperCharUniqueId, c.helper ? "302" : "");
        if (!c.helper) continue;
        Unit* guest = d->m_GuestUnits[0].Get();
        EXPECT_EQ(IdOf(guest), "302");
        EXPECT_TRUE(guest->gameObject()->activeSelf());  // never benched
        EXPECT_EQ(FollowOf(guest), d->m_ControlUnit.Get());  // given at the first switch
        // In front of the start point, two body radii away.
        const float ahead = (guest->transform()->position() - m_Inv->battleStageInfo->transform()->position()).magnitude();
        // Only the distance is checked, not the direction. A body radius of 0.5 would expect 1.0
        // and accept 0.7 to 1.3.
        EXPECT_NEAR(ahead, m_Tinker->bodyRadius * 2, 0.3f);
    }
}

// Four friends are entered and three guests expected, since the last friend has no party to take a
// leader from.
TEST_F(DriverGuest, AFriendChallengeBringsEachFriendsLeaderInFrontOfTheStart) {
    Own(m_Striker, "101");
    Party("101");
    for (int i = 0; i < 3; ++i) {
        auto f = std::make_shared<FriendAttrib>();
        f->m_PlayerName = "Friend" + std::to_string(i);
        auto leader = CharAttrib::createCharAttrib(m_Tinker);
        // All three leaders are copies of the same character, so the ids "500" to "502" are what
        // tells them apart and proves the order is kept.
        leader->charUniqueId = std::to_string(500 + i);
        f->m_PartyList = {leader};
        m_Inv->battleFriendChallengeCharArray.push_back(f);
    }
    m_Inv->battleFriendChallengeCharArray.push_back(std::make_shared<FriendAttrib>());  // an empty party: skipped
    Stage(StageType::FriendChallenge);
    BattleLogicController* d = StartBattle();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->m_GuestUnits.size(), 3u);
    EXPECT_EQ(d->m_HelperCharUniqueId, "");  // friends are no helper
    const engine::Vector3 first = d->m_GuestUnits[0]->transform()->position();
    for (size_t i = 0; i < 3; ++i) {
        Unit* g = d->m_GuestUnits[i].Get();
        EXPECT_EQ(IdOf(g), std::to_string(500 + i));
        // Positions are compared with the first guest, not with the start point, so this shows
        // that the guests share a spot but not where it is.
        EXPECT_LT((g->transform()->position() - first).magnitude(), 0.5f);  // the same spot, each snapped
        EXPECT_EQ(FollowOf(g), d->m_ControlUnit.Get());
    }
}

// Follows one guest through its whole life in a battle: added mid-fight, handed over when control
// switches, hidden and shown again, killed with the team and revived.
TEST_F(DriverGuest, AGuestAddedDuringTheFightStandsAtTheControlledUnitAndFollowsIt) {
    Own(m_Striker, "101");
    Own(m_Tinker, "102");
    Party("101", "102");
    Stage(StageType::Normal);
    BattleLogicController* d = StartBattle();
    ASSERT_NE(d, nullptr);
    Unit* leader = d->m_ControlUnit.Get();
    ASSERT_NE(leader, nullptr);
    // Moves the leader away from where the battle placed it, so a guest put at the start point
    // instead would fail the distance check below.
    leader->transform()->SetPosition({4, 0, 6});
    std::vector<std::pair<Unit*, Unit*>> changes;
    // Subscribed only once the battle runs, so the switch made during the start is not counted.
    d->controlUnitChangedEvent.Add([&](Unit* o, Unit* n) { changes.emplace_back(o, n); });

    auto added = CharAttrib::createCharAttrib(m_Tinker);
    added->charUniqueId = std::string("401");
    d->ForceAddGuestUnit(added);
    Frames(3);
    ASSERT_EQ(d->m_GuestUnits.size(), 1u);
    Unit* guest = d->m_GuestUnits[0].Get();
    EXPECT_LT((guest->transform()->position() - engine::Vector3(4, 0, 6)).magnitude(), 0.3f);
    EXPECT_EQ(FollowOf(guest), leader);
    ASSERT_EQ(changes.size(), 1u);
    // Adding the guest raises the event once with the leader as both old and new unit: control has
    // not moved, but listeners are told again.
    EXPECT_EQ(changes[0], std::make_pair(leader, leader));
    EXPECT_EQ(d->m_HelperCharUniqueId, "401");  // a win spends one of its uses

    ASSERT_TRUE(d->SwitchControlPlayer(1, false));
    // The guest follows whoever is controlled, so its target moves from the leader to the second
    // member.
    EXPECT_EQ(FollowOf(guest), Member(d, 1));
    // Each call flips the guest between hidden and shown. The second call matters for the rest of
    // the test, which needs the guest back in the fight.
    d->SwitchGuestUnit();
    EXPECT_FALSE(guest->gameObject()->activeSelf());
    d->SwitchGuestUnit();
    EXPECT_TRUE(guest->gameObject()->activeSelf());

    // Guests die and come back with the team.
    Kill(guest);
    Kill(Member(d, 0));
    // With the guest and both party members dead nobody is left standing, which is what leads to
    // the losing state.
    Kill(Member(d, 1));
    // The losing state is checked after 3.1 s of game time, about 155 frames of 0.02 s at normal
    // speed.
    GameSeconds(3.1f);
    ASSERT_EQ(d->m_GameState, S::LOSING);
    ASSERT_TRUE(d->ResAllUnit());
    EXPECT_FALSE(guest->stats()->IsDead());
    // Revival has to restore full hp, not merely clear the dead state.
    EXPECT_EQ(guest->stats()->curHp(), guest->stats()->CurAttrib().hpMax);
}

}  // namespace
}  // namespace campaign_test

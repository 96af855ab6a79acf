// The battle-ready panel: the randomised battle point of each element
// match-up, the sides' totals over four positions (with the 64-bit mend),
// the player's side as the profile gives it and the fight's booking.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/app/Log.h"
#include "profile/defs/StageInfo.h"
#include "profile/friends/LadderFightSetting.h"
#include "tests/social/ladder/LadderFixture.h"

namespace ladder_test {
namespace {

using E = DamageElementType;

// Scripts the random draws so that the panel's randomised battle points become exact numbers. The
// tests climb from one match-up in GetCalBattlePoint, through the sums of SideTotals and the
// player's side built by RefreshPlayerSlot, to OnBtnFightPressed, which compares the sides and
// books the outcome in the inventory. A script must be installed before the call that draws from
// it, and the fixture's TearDown removes it.
class LadderBattlePanelTest : public LadderFixture {};

TEST_F(LadderBattlePanelTest, EachMatchUpDrawsItsFactorTable) {
    UILadderBattlePanel* panel = BattlePanel();
    struct Case {
        E attacker, defender;
        std::array<int32_t, 3> factors;  // by draw 0, 1, 2
    };
    // Percentages indexed by the draw, 15 points either side of 100, 110 or 90. On a base of 1000
    // a countering attacker with draw 2 gets 1000 x 125 / 100 = 1250, which is the 10 x factor
    // expected below.
    const std::array<int32_t, 3> base{85, 100, 115}, counter{95, 110, 125}, countered{75, 90, 105};
    // d is the attacker's element value minus the defender's. The five elements form a ring: a
    // difference of 1, or -4 where the ring closes, counters; -1 or 4 is countered; other
    // distances use the base table. NONE stands outside the ring and gives the base table on
    // either side.
    const Case cases[] = {
        {E::BLADE, E::IMPACT, counter},     // d = 1
        {E::PIERCE, E::BLADE, counter},
        {E::BULLET, E::PIERCE, counter},
        {E::SHIELD, E::BULLET, counter},
        {E::IMPACT, E::SHIELD, counter},    // d = -4
        {E::IMPACT, E::BLADE, countered},   // d = -1
        {E::BLADE, E::PIERCE, countered},
        {E::SHIELD, E::IMPACT, countered},  // d = 4
        {E::BLADE, E::BLADE, base},
        {E::IMPACT, E::PIERCE, base},       // d = -2
        {E::SHIELD, E::BLADE, base},        // d = 3
        {E::NONE, E::BLADE, base},
        {E::IMPACT, E::NONE, base},
        {E::NONE, E::NONE, base},
    };
    // Each side gets a new id, so setting the element of one definition cannot change a character
    // made for another case.
    int id = 2000;
    for (const Case& c : cases) {
        auto a = CharAttrib::createCharAttrib(Element(++id, c.attacker));
        auto d = CharAttrib::createCharAttrib(Element(++id, c.defender));
        for (int draw = 0; draw < 3; ++draw) {
            SCOPED_TRACE(std::to_string(int(c.attacker)) + " v " + std::to_string(int(c.defender)) + " draw " +
                         std::to_string(draw));
            Draws({draw});
            EXPECT_EQ(panel->GetCalBattlePoint(1000, a.get(), d.get()), 10 * c.factors[size_t(draw)]);
        }
    }
}

TEST_F(LadderBattlePanelTest, AMissingSideIsAHundredPercentAndStillDraws) {
    UILadderBattlePanel* panel = BattlePanel();
    auto a = CharAttrib::createCharAttrib(Element(2001, E::BLADE));
    for (int draw = 0; draw < 3; ++draw) {
        // One draw for each of the two calls. The point stays 777 whatever is drawn, yet the draw
        // is used up, so a missing opponent does not shift the draws by skipping one.
        auto script = Draws({draw, draw});
        EXPECT_EQ(panel->GetCalBattlePoint(777, a.get(), nullptr), 777);
        EXPECT_EQ(panel->GetCalBattlePoint(777, nullptr, a.get()), 777);
        EXPECT_EQ(script->Draws(), 2);
        EXPECT_EQ(script->Misses(), 0);
    }
}

// 32-bit products wrapped: a strong rival's point turned negative and lost.
TEST_F(LadderBattlePanelTest, ProductsAreSixtyFourBitAndSaturate) {
    UILadderBattlePanel* panel = BattlePanel();
    auto blade = CharAttrib::createCharAttrib(Element(2001, E::BLADE));
    auto impact = CharAttrib::createCharAttrib(Element(2002, E::IMPACT));
    struct Case {
        int32_t base;
        // Borrowed from the shared pointers above, which have to outlive the table.
        const CharAttrib* attacker;  // against an IMPACT defender
        int draw;
        int32_t want;
    };
    // BLADE against IMPACT uses the counter table and IMPACT against IMPACT the base one, so draw
    // 2 means 125 or 115. 999 x 115 = 114885 gives 1148 after the division. Half of INT32_MAX
    // times 125 no longer fits 32 bits, but the quotient 1342177278 does, so it must come out
    // exact and not clamped.
    const Case cases[] = {
        {999, impact.get(), 2, 1148},                  // 999 x 115 / 100, truncated
        {-999, impact.get(), 2, -1148},                // toward zero
        {INT32_MAX / 2, blade.get(), 2, int32_t(int64_t(INT32_MAX / 2) * 125 / 100)},  // the product passes 32 bits
        {INT32_MAX, blade.get(), 2, INT32_MAX},        // the result too: saturates
        {INT32_MIN, impact.get(), 2, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        Draws({c.draw});
        EXPECT_EQ(panel->GetCalBattlePoint(c.base, c.attacker, impact.get()), c.want);
    }
}

TEST_F(LadderBattlePanelTest, TotalsCountFourPositionsInDrawOrderAndSaturate) {
    UILadderBattlePanel* panel = BattlePanel();
    CharInfo* none = Element(2001, E::NONE, 1000);  // battle point 100 at level 1
    const int32_t bp = CharAttrib::createCharAttrib(none)->GetBattlePoint();
    ASSERT_GT(bp, 0);
    std::vector<std::shared_ptr<CharAttrib>> mine, theirs;
    // Five on one side and two on the other cover the three situations at once: positions with an
    // opponent, positions without one, and a position beyond the fourth.
    for (int i = 0; i < 5; ++i) mine.push_back(CharAttrib::createCharAttrib(none));
    for (int i = 0; i < 2; ++i) theirs.push_back(CharAttrib::createCharAttrib(none));
    // Draws: me 0, them 2, me 2, them 0, then my positions 3 and 4 alone; the fifth is ignored.
    auto script = Draws({0, 2, 2, 0, 0, 0, 1});
    const auto [my, their] = panel->SideTotals(mine, theirs);
    // Each position is divided by 100 on its own before the sum, so the expectation does the same.
    // At a battle point of 100 this is 85 + 115 + 100 + 100 = 400 against 115 + 85 = 200.
    // Positions 3 and 4 draw 0 but count in full, having no opponent.
    EXPECT_EQ(my, bp * 85 / 100 + bp * 115 / 100 + bp + bp);
    EXPECT_EQ(their, bp * 115 / 100 + bp * 85 / 100);
    // Two draws for each of the first two positions and one for each of the next two. The seventh
    // scripted draw stays unused; a counted fifth position would take it.
    EXPECT_EQ(script->Draws(), 6);

    // A rival whose every character saturates: the total stays at the top, never negative.
    CharInfo* giant = Element(2002, E::NONE, INT32_MAX);
    giant->initUnitAttrib.phyAtk = INT32_MAX;
    auto strong = CharAttrib::createCharAttrib(giant);
    // Guards the premise: if the battle point formula changed and four such characters fitted 32
    // bits, the saturation check below would prove nothing.
    ASSERT_GT(int64_t(strong->GetBattlePoint()) * 4, INT32_MAX);  // four of them pass 32 bits
    Draws({2, 2, 2, 2, 2, 2, 2, 2});
    const auto [weak, rival] = panel->SideTotals({mine[0]}, {strong, strong, strong, strong});
    EXPECT_EQ(rival, INT32_MAX);
    EXPECT_LT(weak, rival);
}

TEST_F(LadderBattlePanelTest, ThePlayersSideSkipsMissingMembersAndTakesAHelperOnlyWithVip) {
    Own(Element(2001, E::BLADE), "a");
    Own(Element(2002, E::IMPACT), "c");
    // The middle id belongs to no owned character, so its place is dropped and not left as a null
    // entry.
    Party("a", "gone", "c");
    m_Inv->vipLevelSave = 0;
    UILadderBattlePanel* panel = BattlePanel();
    panel->RefreshPlayerSlot();
    ASSERT_TRUE(panel->m_PlayerAttrib);
    const FriendAttrib& me = *panel->m_PlayerAttrib;
    ASSERT_EQ(me.m_PartyList.size(), 2u);
    EXPECT_EQ(me.m_PartyList[0]->charUniqueId, "a");
    EXPECT_EQ(me.m_PartyList[1]->charUniqueId, "c");  // moved up a position
    EXPECT_FALSE(me.m_HelperAttrib);
    EXPECT_EQ(me.m_PlayerName, "Pilot7");
    // A plain sum without match-up factors, since no rival has been set.
    EXPECT_EQ(me.m_RefBattlePoint, me.m_PartyList[0]->GetBattlePoint() + me.m_PartyList[1]->GetBattlePoint());
    EXPECT_TRUE(panel->m_GuestVIPFlash->activeSelf());
    EXPECT_EQ(panel->m_PlayerSlot->m_BattlePoint->text(), std::to_string(me.m_RefBattlePoint));
    EXPECT_EQ(panel->m_PlayerSlot->m_PlayerName->text(), "Pilot7");

    int helperChanges = 0;
    // Kept in a variable so that the same handler can be removed at the end; it refers to the
    // local counter, while the inventory's event outlives this test body.
    engine::Event<>::Handler count = [&] { ++helperChanges; };
    m_Inv->selectedHelperChanged.Add(count);
    panel->SwitchHelper();  // without VIP: nothing
    EXPECT_EQ(helperChanges, 0);

    m_Inv->vipLevelSave = 1;
    // VIP here takes the level together with an available time that lies ahead.
    m_Inv->vipLevelAvailableTime = engine::DateTime::Today().AddDays(3);
    panel->RefreshPlayerSlot();
    EXPECT_FALSE(panel->m_GuestVIPFlash->activeSelf());
    panel->SwitchHelper();
    EXPECT_EQ(helperChanges, 1);
    m_Inv->selectedHelperChanged.Remove(count);
}

TEST_F(LadderBattlePanelTest, TheFightIsBookedWhetherOrNotTheStageExists) {
    CharInfo* none = PartyOfOne();
    struct Case {
        const char* what;
        int32_t rank;
        bool rivalStronger;
        bool stage;
        // Read only in the case with the stage; without one no fight setting exists, and the star
        // count alone shows the result.
        bool won;
        int32_t stars;
    };
    // Stars start at 1. Equal sides count as a win, so rank 15 goes to 2 while rank 1 stays at 1.
    // The stage case has to stay last, because the stage table it puts into the inventory is not
    // taken out again.
    const Case cases[] = {
        {"a tie wins and adds a star", 15, false, false, true, 2},
        {"at rank 1 a win adds no star", 1, false, false, true, 1},
        {"a loss changes no star", 15, true, false, false, 1},
        {"with the stage the fight is handed over", 15, false, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Inv->ladderRank = c.rank;
        m_Inv->ladderStar = 1;
        m_Inv->ladderFightCount = 2;
        m_Inv->ladderLastEnemyId = 100004;
        m_Inv->ladderFightSet = nullptr;
        // Cleared after the fields are set, so that the mark checked below does not come from this
        // setup.
        m_Inv->IsDirty(false);
        if (c.stage) {
            auto* res = engine::GameObject::Create("Stages")->AddComponent<StageInfoRes>();
            auto* stage = engine::GameObject::Create("Stage871")->AddComponent<StageInfo>();
            stage->stageId = UILadderBattlePanel::LADDER_STAGE_ID;
            stage->stageType = StageType::LadderFight;
            res->firstStageId = 871;
            res->stageInfoArray = {engine::Ref<StageInfo>(stage)};
            m_Inv->stageInfoRes = res;
        }
        UILadderBattlePanel* panel = BattlePanel();
        // The stronger rival has a second character with no opponent, which makes twice the
        // player's battle point; otherwise both sides have one equal character.
        panel->SetInfo(Rival("100004", c.rivalStronger ? std::vector<CharInfo*>{none, none} : std::vector<CharInfo*>{none}));
        // Draw 1 is the middle factor, 100 for characters without an element, so chance cannot tip
        // the comparison. Four draws cover the largest case, which needs three.
        Draws({1, 1, 1, 1});
        engine::LogCapture log;
        panel->OnBtnFightPressed();
        EXPECT_EQ(m_Inv->ladderStar, c.stars);
        EXPECT_EQ(m_Inv->ladderFightCount, 3);
        EXPECT_EQ(m_Inv->ladderLastEnemyId, 0);
        EXPECT_TRUE(m_Inv->IsDirty());
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "My BP: "), 1);
        if (c.stage) {
            ASSERT_TRUE(m_Inv->ladderFightSet);
            EXPECT_EQ(m_Inv->ladderFightSet->m_IsPlayerWin, c.won);
            EXPECT_EQ(m_Inv->ladderFightSet->m_EnemyName, "Rival100004");
            EXPECT_EQ(m_Inv->ladderFightSet->m_PlayerCharArray.size(), 1u);
            EXPECT_EQ(m_Inv->ladderFightSet->m_EnemyCharArray.size(), 1u);
            EXPECT_EQ(m_Inv->battleStageInfo.Get(), m_Inv->stageInfoRes->getStage(871));
            // After the handover the panel holds neither side any more; the fight setting carries
            // both.
            EXPECT_FALSE(panel->m_EnemyAttrib);
            EXPECT_FALSE(panel->m_PlayerAttrib);
        } else {
            // Without the stage there is nothing to hand over, yet the star, count and enemy
            // checks above have already held.
            EXPECT_FALSE(m_Inv->ladderFightSet);
        }
    }
}

}  // namespace
}  // namespace ladder_test

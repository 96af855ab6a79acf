// The computer controller's parameters, searches and target bookkeeping:
// where its parameters come from, the search back-off, the switch other
// subsystems use to stop and restart it, standing orders, leaders and the
// hand-over of a replaced target.
#include "tests/combat/ai/AiFixture.h"

#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/physics/CharacterController.h"
#include "profile/defs/NPCInfo.h"

namespace aitest {
namespace {

// Builds small scenes of units, drives the controller by direct calls or by stepping time, and
// reads back its public fields. Two things recur: searchTargetTime, the moment of the next search,
// and the lists kept by the other units, TargetByList for those that target them and RefererList
// for those that refer to them as target, leader or order target. Setting such a reference enters
// the controller in the matching lists, and replacing or clearing it must take the controller out
// again. Search delays come from scripted random draws, so a test that checks a delay queues its
// draws before the search runs.
class AiTargetTest : public AiFixture {};

TEST_F(AiTargetTest, ParametersComeFromTheNpcDefinitionThenTheOwnObjectThenTheDefaults) {
    // Defaults.
    Unit* plain = MakeAi({.name = "Plain"});
    EXPECT_FLOAT_EQ(Ai(plain)->aiPara.attackInitiative, 0.1f);
    EXPECT_EQ(Ai(plain)->aiPara.comboProbArray, (std::vector<float>{1.0f, 0.4f, 0.3f, 0.2f}));
    EXPECT_EQ(Ai(plain)->backgroundCommandType, CommandEnum::STOP);

    // An NPCAiInfo on the unit's own object.
    engine::GameObject* go = engine::GameObject::Create("Own");
    // The object stays inactive while its parts are filled in, so that the record is complete
    // before the object goes live.
    go->SetActive(false);
    auto* own = go->AddComponent<NPCAiInfo>();
    own->paraRec.attackInitiative = 0.7f;
    own->paraRec.backgroundCommandType = CommandEnum::STAND;
    go->SetActive(true);
    // The definition's record wins over one on the object.
    auto* npc = Template("BossInfo")->AddComponent<NPCInfo>();
    npc->bodyRadius = 1.5f;
    npc->aiPara = Template("BossAi")->AddComponent<NPCAiInfo>();
    npc->aiPara->paraRec.attackInitiative = 0.9f;
    npc->aiPara->paraRec.comboProbArray = {1.0f};

    struct Case {
        const char* what;
        CharInfo* info;
        bool withOwnRecord;
        float initiative;
        CommandEnum order;
    };
    // The definition's record replaces the object's as a whole: npc sets no order, so the second
    // row expects STOP although the object's own record says STAND.
    const Case cases[] = {
        {"own object's record", nullptr, true, 0.7f, CommandEnum::STAND},
        {"definition's record over the object's", npc, true, 0.9f, CommandEnum::STOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* u = engine::GameObject::Create("Unit");
        // Record, stats and definition must be in place before SetActive(true), since the
        // controller takes its parameters from them once the unit is live.
        u->SetActive(false);
        if (c.withOwnRecord) {
            auto* rec = u->AddComponent<NPCAiInfo>();
            rec->paraRec = own->paraRec;
        }
        u->AddComponent<engine::CharacterController>();
        auto* stats = u->AddComponent<unittest::TestStats>();
        // A row without a definition falls back to the fixture's default one, which leaves the
        // object's own record to decide.
        stats->info = c.info ? c.info : m_DefaultInfo;
        stats->base.hpMax = 100;
        auto* ai = u->AddComponent<UnitAI>();
        u->AddComponent<Unit>()->sideId = 2;
        u->SetActive(true);
        Steps(1);
        EXPECT_FLOAT_EQ(ai->aiPara.attackInitiative, c.initiative);
        EXPECT_EQ(ai->backgroundCommandType, c.order);
        if (c.info == npc) {
            EXPECT_FLOAT_EQ(ai->bodyRadius, 1.5f);
            EXPECT_EQ(ai->aiPara.comboProbArray.size(), 1u);
        }
    }
}

TEST_F(AiTargetTest, TheSearchBacksOffAndEveryFourthFruitlessSearchLooksAtAnyDistance) {
    // At x 40 the unit is out of reach of the first three searches, so it takes a search without a
    // distance limit to find it.
    Unit* far = unittest::UnitFixture::MakeUnit({.name = "Far", .side = 1, .at = {40, 0, 0}});
    Unit* ai = MakeAi({.name = "Seeker"}, true);
    // Each fruitless search draws its delay base; the fourth finds the far unit.
    Script().Then(0.25f).Then(0.25f).Then(0.25f).Then(1.75f);
    UnitAI* c = Ai(ai);
    std::vector<float> delays;
    float seen = c->searchTargetTime;
    // The three fruitless waits add up to 1.95 s (0.45 + 0.65 + 0.85). The 200 steps are an upper
    // bound that ends the loop if nothing is ever found.
    for (int i = 0; i < 200 && !c->curTarget; ++i) {
        Steps(1);
        // A search shows itself by moving searchTargetTime, so a changed value marks one search,
        // and its distance from the current fixed time is the delay just chosen.
        if (c->searchTargetTime != seen) {
            delays.push_back(c->searchTargetTime - engine::Time::fixedTime());
            seen = c->searchTargetTime;
        }
    }
    ASSERT_EQ(c->curTarget, static_cast<IAttacked*>(far));
    ASSERT_EQ(delays.size(), 4u);
    // The wait is the draw plus 0.2 s for each fruitless search so far, the current one included.
    EXPECT_NEAR(delays[0], 0.25f + 0.2f * 1, 1e-4);
    EXPECT_NEAR(delays[1], 0.25f + 0.2f * 2, 1e-4);
    EXPECT_NEAR(delays[2], 0.25f + 0.2f * 3, 1e-4);
    EXPECT_NEAR(delays[3], 1.75f, 1e-4);  // found: the next look 1.5-2 s later
    // A find resets the count, so the next fruitless search starts again at the shortest back-off.
    EXPECT_EQ(c->searchTargetCount, 0);
    EXPECT_EQ(m_Script->Misses(), 0);
}

// Nobody else is in the scene, so each findNewTarget call comes up empty and shows the bare delay
// rule. The factor is the new count, held at 16: from 15 it gives 0.2 + 0.2 * 16 = 3.4 s, and from
// 20 the same 3.4 s although the count itself goes on to 21. With a negative initiative the next
// search moves 10000 s away and the count is left as it was.
TEST_F(AiTargetTest, TheBackOffStopsGrowingAfterSixteenAndANegativeInitiativePutsSearchesOff) {
    Unit* ai = MakeAi({.name = "Seeker"});
    UnitAI* c = Ai(ai);
    struct Case {
        int countBefore;
        float initiative;
        float delay;  // from now, with a draw of 0.2
    };
    const Case cases[] = {{0, 0.1f, 0.2f + 0.2f}, {15, 0.1f, 0.2f + 0.2f * 16}, {20, 0.1f, 0.2f + 0.2f * 16},
                          {2, -1.f, 10000}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.countBefore);
        Script().Then(0.2f);
        c->searchTargetCount = k.countBefore;
        c->aiPara.attackInitiative = k.initiative;
        c->findNewTarget();
        EXPECT_NEAR(c->searchTargetTime - engine::Time::time(), k.delay, 1e-3);
        EXPECT_EQ(c->searchTargetCount, k.initiative < 0 ? k.countBefore : k.countBefore + 1);
    }
}

// Null is not a way to clear: the old target stays and one error is logged. Dropping a target is
// the job of aiClearTarget.
TEST_F(AiTargetTest, SetTargetWithoutATargetIsIgnoredAndLogged) {
    Unit* ai = MakeAi({.name = "Ai"});
    Unit* hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 3}});
    Steps(1);
    UnitAI* c = Ai(ai);
    c->setTarget(hero);
    // Capture starts after the valid call, so the single counted error belongs to the null one.
    engine::LogCapture log;
    c->setTarget(nullptr);
    EXPECT_EQ(c->curTarget, static_cast<IAttacked*>(hero));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "without a target"), 1);
}

TEST_F(AiTargetTest, ClearingTheTargetEitherSearchesSoonOrStopsSearching) {
    Unit* ai = MakeAi({.name = "Ai"}, true);
    Unit* hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 3}});
    Steps(1);
    UnitAI* c = Ai(ai);
    c->setTarget(hero);
    ASSERT_EQ(hero->TargetByList().size(), 1u);
    ASSERT_EQ(hero->RefererList().size(), 1u);

    c->aiClearTarget(false);  // a battle's win or lose sequence
    EXPECT_EQ(c->curTarget, nullptr);
    EXPECT_TRUE(hero->TargetByList().empty());
    EXPECT_TRUE(hero->RefererList().empty());
    EXPECT_EQ(c->searchTargetTime, UnitAI::NEVER);
    // NEVER has to hold while time runs: the hero stands 3 units away, where a search would find
    // it, as the end of this test shows.
    Steps(100);
    EXPECT_EQ(c->curTarget, nullptr);  // never looks again

    // A revive of the party: the next search comes 0.1-0.2 s later.
    Script().Then(0.15f);
    // aiClearTarget(true) can bring the next search forward but not push it back. Here it pulls it
    // in from NEVER to the draw of 0.15 s; below, a search due in 0.05 s is earlier than a fresh
    // draw of 0.1-0.2 s and stays.
    c->aiClearTarget(true);
    EXPECT_NEAR(c->searchTargetTime - engine::Time::time(), 0.15f, 1e-4);
    // An earlier search stays as it was.
    c->searchTargetTime = engine::Time::time() + 0.05f;
    c->aiClearTarget(true);
    EXPECT_NEAR(c->searchTargetTime - engine::Time::time(), 0.05f, 1e-4);
    Steps(10);
    EXPECT_EQ(c->curTarget, static_cast<IAttacked*>(hero));
}

// Giving the order enters the controller in the hero's RefererList alone. The entry in
// TargetByList appears when the next step turns the order into a target. The decoy is there to
// show that this step follows the order and does not pick the nearest unit.
TEST_F(AiTargetTest, ANormalAttackOrderIsCarriedOutWithoutOwnSearches) {
    Unit* hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 6}});
    Unit* decoy = unittest::UnitFixture::MakeUnit({.name = "Decoy", .side = 1, .at = {0, 0, -2}});
    Unit* ai = MakeAi({.name = "Ai"});
    UnitAI* c = Ai(ai);
    c->setBackgroundCommand(CommandEnum::NORMAL_ATTACK, hero);
    EXPECT_TRUE(c->hasBackgroundCommand);
    EXPECT_EQ(hero->RefererList().size(), 1u);  // joined as referer only
    EXPECT_TRUE(hero->TargetByList().empty());
    Steps(1);
    EXPECT_EQ(c->curTarget, static_cast<IAttacked*>(hero));  // not the nearer decoy
    EXPECT_EQ(hero->TargetByList().size(), 1u);
    (void)decoy;
}

TEST_F(AiTargetTest, LeadersAndTargetsAreHandedOverWhenAMemberIsReplaced) {
    Unit* first = unittest::UnitFixture::MakeUnit({.name = "First", .side = 1, .at = {0, 0, 3}});
    Unit* second = unittest::UnitFixture::MakeUnit({.name = "Second", .side = 1, .at = {5, 0, 3}});
    Unit* guest = MakeAi({.name = "Guest", .side = 1});
    Unit* enemy = MakeAi({.name = "Enemy", .side = 2});
    UnitAI* g = Ai(guest);
    UnitAI* e = Ai(enemy);

    g->setFollowUnit(first);
    EXPECT_EQ(first->RefererList().size(), 1u);
    // The guest must leave the old leader's list, otherwise a later replacement of that leader
    // would still reach it.
    g->setFollowUnit(second);  // a member switch
    EXPECT_TRUE(first->RefererList().empty());
    ASSERT_EQ(second->RefererList().size(), 1u);
    g->setFollowUnit(first);

    e->setTarget(first);
    // The enemy now refers to the same unit twice, as target and as order target, and one
    // replaceTarget call has to move both.
    e->setBackgroundCommand(CommandEnum::NORMAL_ATTACK, first);
    // The battle replaces the member: every referer hears of it.
    const std::vector<IAttackedReferer*> refs = first->RefererList();
    // The loop runs over a copy because replaceTarget takes the referer out of first's list, which
    // would otherwise change during the iteration.
    for (IAttackedReferer* r : refs) r->replaceTarget(first, second);
    EXPECT_EQ(g->curFollowUnit, second);
    EXPECT_EQ(e->curTarget, static_cast<IAttacked*>(second));
    EXPECT_EQ(e->backgroundCommandTarget, static_cast<IAttacked*>(second));
    EXPECT_TRUE(first->RefererList().empty());
    EXPECT_TRUE(first->TargetByList().empty());
    // The guest follows second but does not target it, so the enemy's entry is the single one
    // here.
    EXPECT_EQ(second->TargetByList().size(), 1u);
}

// The distance to the leader decides, not the distance to the target: the guest is 11 units from
// its leader but only about 1.4 from the enemy, and still lets go.
TEST_F(AiTargetTest, AFollowerFarFromItsLeaderDropsItsTargetAndLooksAgainSoon) {
    Unit* leader = unittest::UnitFixture::MakeUnit({.name = "Leader", .side = 1, .at = {0, 0, 0}});
    Unit* enemy = unittest::UnitFixture::MakeUnit({.name = "Enemy", .side = 2, .at = {12, 0, 1}});
    Unit* guest = MakeAi({.name = "Guest", .side = 1, .at = {11, 0, 0}}, true);
    UnitAI* g = Ai(guest);
    g->setFollowUnit(leader);
    g->setTarget(enemy);
    g->searchTargetTime = 0;
    // The delay that remains is the second draw, 0.12 s, which lies in the range used by
    // aiClearTarget(true), and not the 0.7 s drawn first.
    Script().Then(0.7f).Then(0.12f);
    g->findNewTargetHasFollow();
    EXPECT_EQ(g->curTarget, nullptr);
    EXPECT_NEAR(g->searchTargetTime - engine::Time::time(), 0.12f, 1e-4);
    EXPECT_EQ(g->searchTargetCount, 0);
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

// The AI is tied to others in three ways: the hero is both target and order target, and the leader
// is followed. The referer lists hold plain pointers, so an entry that outlived the controller
// would dangle.
TEST_F(AiTargetTest, ARemovedAiLeavesNoEntryInItsTargetsLeadersAndOrdersLists) {
    Unit* hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 3}});
    Unit* leader = unittest::UnitFixture::MakeUnit({.name = "Leader", .side = 2, .at = {2, 0, 0}});
    Unit* ai = MakeAi({.name = "Ai"});
    UnitAI* c = Ai(ai);
    c->setFollowUnit(leader);
    c->setBackgroundCommand(CommandEnum::NORMAL_ATTACK, hero);
    c->setTarget(hero);
    engine::Object::Destroy(ai->gameObject());
    Steps(1);
    EXPECT_TRUE(hero->TargetByList().empty());
    EXPECT_TRUE(hero->RefererList().empty());
    EXPECT_TRUE(leader->RefererList().empty());
}

// The permission is tied to one guest by its instance id. The first onBeforeHit records that
// guest, and a later call for another one does not overwrite it.
TEST_F(AiTargetTest, AGuestIsLeftAloneUntilItHitsAndThenOnlyThatGuestIsFair) {
    Unit* guest = unittest::UnitFixture::MakeUnit({.name = "Guest", .side = 1, .at = {0, 0, 3}});
    Unit* other = unittest::UnitFixture::MakeUnit({.name = "OtherGuest", .side = 1, .at = {0, 0, 4}});
    guest->guestTarget = true;
    other->guestTarget = true;
    Unit* ai = MakeAi({.name = "Ai"});
    UnitAI* c = Ai(ai);
    EXPECT_FALSE(c->isValidTarget(guest));
    c->onBeforeHit(guest);
    EXPECT_TRUE(c->isValidTarget(guest));
    c->onBeforeHit(other);  // the first guest stays the one
    EXPECT_FALSE(c->isValidTarget(other));
    EXPECT_TRUE(c->isHostileGuest(guest->GetInstanceID()));
}

// The call goes by the name "disable", so the controller must keep answering to that string. With
// a delay of 0.1 s it is still on after 3 steps and off after 8.
TEST_F(AiTargetTest, ASummonsDelayedDisableSwitchesTheControllerOff) {
    Unit* ai = MakeAi({.name = "Summoned"});
    Ai(ai)->Invoke("disable", 0.1f);
    Steps(3);
    EXPECT_TRUE(Ai(ai)->enabled());
    Steps(5);
    EXPECT_FALSE(Ai(ai)->enabled());
}

}  // namespace
}  // namespace aitest

namespace aitest {
namespace {

// Both creation orders are run, with the hero destroyed just before the AI in each, so that the
// clean-up meets a target that is going away in the same step. The hero's lists are gone by then,
// which leaves the leader's list to show whether the AI signed off.
TEST_F(AiTargetTest, AnAiAndItsTargetRemovedTogetherLeaveNothingBehind) {
    for (bool targetFirst : {true, false}) {
        SCOPED_TRACE(targetFirst ? "target made first" : "AI made first");
        Unit* hero = nullptr;
        Unit* ai = nullptr;
        if (targetFirst) hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 3}});
        ai = MakeAi({.name = "Ai"});
        if (!targetFirst) hero = unittest::UnitFixture::MakeUnit({.name = "Hero", .side = 1, .at = {0, 0, 3}});
        Unit* leader = unittest::UnitFixture::MakeUnit({.name = "Leader", .side = 2, .at = {2, 0, 0}});
        Steps(1);
        Ai(ai)->setTarget(hero);
        Ai(ai)->setFollowUnit(leader);
        engine::Object::Destroy(hero->gameObject());
        engine::Object::Destroy(ai->gameObject());
        Steps(2);
        EXPECT_TRUE(leader->RefererList().empty());
        // The leader goes too, so that the second round starts without units from the first.
        engine::Object::Destroy(leader->gameObject());
        Steps(1);
    }
}

}  // namespace
}  // namespace aitest
